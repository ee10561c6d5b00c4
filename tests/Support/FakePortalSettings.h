#pragma once
#include "Support/FakeBusService.h"

#include <QDBusMessage>
#include <QList>
#include <QVariant>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

// A stand-in for the desktop portal's settings (org.freedesktop.portal.Desktop,
// interface org.freedesktop.portal.Settings) on the tests' private session
// bus: Read answers the values it was given, wrapped in a variant as the
// portal does, and the portal's NotFound error for any other key; it counts
// the questions. Held, it keeps its answers back until answerHeld(). It sends
// the portal's SettingChanged signal when told a setting changed.
class FakePortalSettings : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    using Key = std::pair<QString, QString>;  // namespace, key
    FakePortalSettings(std::map<Key, QVariant> values, bool held = false);
    ~FakePortalSettings() override { stop(); }
    int asked() const { return asked_; }
    // Sends the answers kept back so far.
    void answerHeld();
    // Tells the bus that a setting now holds `value`, as the portal does when
    // the user changes it (later Reads still answer the values given).
    void announce(const QString& group, const QString& key, const QVariant& value);

public slots:
    void Read(const QString& group, const QString& key, const QDBusMessage& message);

private:
    QDBusMessage answer(const QDBusMessage& question) const;

    const std::map<Key, QVariant> values_;
    const bool held_;
    std::atomic<int> asked_ = 0;
    std::mutex heldLock_;
    QList<QDBusMessage> heldQuestions_;
};
