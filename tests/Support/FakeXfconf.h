#pragma once
#include "Support/FakeBusService.h"

#include <QDBusContext>
#include <QDBusVariant>
#include <QVariant>
#include <map>
#include <utility>

// A stand-in for XFCE's settings service (xfconfd, org.xfce.Xfconf) on the
// tests' private session bus: GetProperty answers the values it was given, and
// the service's own error for any other property. It sends the service's
// PropertyChanged signal when told a property changed.
class FakeXfconf : public FakeBusService, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")

public:
    using Key = std::pair<QString, QString>;  // channel, property
    explicit FakeXfconf(std::map<Key, QVariant> values);
    ~FakeXfconf() override { stop(); }
    // Tells the bus that a property now holds `value`, as xfconfd does when
    // the user changes it (later GetProperty calls still answer the values given).
    void announce(const QString& channel, const QString& property, const QVariant& value);

public slots:
    QDBusVariant GetProperty(const QString& channel, const QString& property);

private:
    const std::map<Key, QVariant> values_;
};
