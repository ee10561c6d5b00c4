/*
 * Answers property reads from a map fixed at construction and sends change signals without
 * touching it, so an announced value and a later read can differ.
 */
#include "Support/FakeXfconf.h"

#include <QDBusConnection>
#include <QDBusMessage>

FakeXfconf::FakeXfconf(std::map<Key, QVariant> values)
    : FakeBusService(QStringLiteral("fake-xfconf"), QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf")),
      values_(std::move(values)) {}

QDBusVariant FakeXfconf::GetProperty(const QString& channel, const QString& property) {
    const auto found = values_.find({channel, property});
    if (found == values_.end()) {
        sendErrorReply(QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound"),
                       QStringLiteral("Property \"") + property + QStringLiteral("\" does not exist on channel \"") +
                           channel + QStringLiteral("\""));
        // sendErrorReply() has already answered the call, so this empty variant only satisfies the
        // return type and is not sent.
        return QDBusVariant();
    }
    return QDBusVariant(found->second);
}

void FakeXfconf::announce(const QString& channel, const QString& property, const QVariant& value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(servicePath(), QStringLiteral("org.xfce.Xfconf"), QStringLiteral("PropertyChanged"));
    // The inner QDBusVariant makes the third argument travel as a D-Bus variant; a bare QVariant
    // would be sent as the type it holds.
    signal << channel << property << QVariant::fromValue(QDBusVariant(value));
    QDBusConnection(connectionName()).send(signal);
}
