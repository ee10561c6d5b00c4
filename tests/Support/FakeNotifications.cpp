/*
 * Keeps a record of the notifications shown and closed, and sends the signals a user's actions
 * would cause. Calls from the bus arrive on the service's thread and fill the lists under the
 * mutex; shown() and closed() hand out copies. click(), choose() and dismiss() send from the
 * service's thread and wait until it has done so, so they must not be called on that thread, nor
 * while onNotify holds it.
 */
#include "Support/FakeNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

FakeNotifications::FakeNotifications(bool markup, const QString& connection)
    : FakeBusService(connection, kService, kPath), markup_(markup) {}

namespace {
QDBusMessage actionInvoked(uint id, const QString& key = QStringLiteral("default")) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << key;
    return signal;
}
}  // namespace

void FakeNotifications::click(uint id) {
    QMetaObject::invokeMethod(
        this, [this, id] { QDBusConnection(connectionName()).send(actionInvoked(id)); }, Qt::BlockingQueuedConnection);
}

void FakeNotifications::choose(uint id, const QString& key) {
    QMetaObject::invokeMethod(
        this, [this, id, key] { QDBusConnection(connectionName()).send(actionInvoked(id, key)); },
        Qt::BlockingQueuedConnection);
}

void FakeNotifications::dismiss(uint id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
            signal << id << 2u;
            QDBusConnection(connectionName()).send(signal);
        },
        Qt::BlockingQueuedConnection);
}

void FakeNotifications::clickFromElsewhere(uint id) {
    const QString name = QStringLiteral("not-the-server");
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        other.send(actionInvoked(id));
        // A round trip to the bus itself: its reply comes after the bus has taken in the signal
        // sent before it, so closing the connection cannot lose the signal.
        other.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                  QStringLiteral("/org/freedesktop/DBus"),
                                                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(name);
}

std::vector<FakeNotifications::Shown> FakeNotifications::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<uint> FakeNotifications::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

QStringList FakeNotifications::GetCapabilities() {
    QStringList caps{QStringLiteral("body")};
    if (markup_) caps << QStringLiteral("body-markup");
    return caps;
}

uint FakeNotifications::Notify(const QString&, uint replaces, const QString&, const QString& summary,
                               const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
    // Called before the lock is taken, so shown() and closed() still answer while a test holds the
    // call here.
    if (onNotify) onNotify();
    std::lock_guard lock(mutex_);
    // A replacement keeps the id it names and uses up no new one: with next_ at 3, replaces 2
    // answers 2 and the next new notification gets 3. Both are appended to shown_.
    const uint id = replaces != 0 ? replaces : next_++;
    shown_.push_back({id, replaces, summary, body, hints, actions});
    return id;
}

void FakeNotifications::CloseNotification(uint id) {
    std::lock_guard lock(mutex_);
    closed_.push_back(id);
}
