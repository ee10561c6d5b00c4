#pragma once
#include "Support/FakeBusService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>
#include <array>
#include <atomic>
#include <optional>

// A stand-in for the desktop portal's colour picker
// (org.freedesktop.portal.Desktop, interface org.freedesktop.portal.Screenshot)
// on the tests' private session bus. PickColor answers with its request
// object's path at once, then sends that request's Response signal as the real
// portal does: the colour given (three fractions) as "color", or a cancel
// (response 1) without one.
class FakeColourPicker : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    static inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");

    explicit FakeColourPicker(std::optional<std::array<double, 3>> colour);
    ~FakeColourPicker() override { stop(); }
    int asked() const { return asked_; }

public slots:
    QDBusObjectPath PickColor(const QString& parentWindow, const QVariantMap& options, const QDBusMessage& message);

private:
    const std::optional<std::array<double, 3>> colour_;
    std::atomic<int> asked_ = 0;
};
