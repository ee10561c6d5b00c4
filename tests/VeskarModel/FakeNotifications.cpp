/*
 * Stands in for the desktop notification service on the session bus, serving its D-Bus calls on a
 * thread of its own. start must come before click, and stop ends the thread. Notify and
 * CloseNotification record calls on that thread, while shown and closed hand copies to other
 * threads, so both lists are kept under mutex_.
 */
#include "FakeNotifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>

namespace {
const QString kConnection = QStringLiteral("fake-notifications");
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

bool FakeNotifications::start() {
    // The thread must be running before the blocking call below, which would otherwise wait
    // forever; the wait also keeps the captured ok alive.
    thread_.start();
    moveToThread(&thread_);
    bool ok = false;
    QMetaObject::invokeMethod(
        this,
        [this, &ok] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
            ok = bus.isConnected() && bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                 bus.registerService(kService);
        },
        Qt::BlockingQueuedConnection);
    // Set even when the bus or the name was refused, because the thread runs either way and stop
    // has to end it.
    started_ = true;
    return ok;
}

void FakeNotifications::stop() {
    if (!started_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QDBusConnection bus(kConnection);
            bus.unregisterService(kService);
            bus.unregisterObject(kPath);
            QDBusConnection::disconnectFromBus(kConnection);
            // An object can only be moved away by the thread it lives in, so this runs here,
            // before quit ends the event loop.
            moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    started_ = false;
}

namespace {
QDBusMessage actionInvoked(uint id) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << QStringLiteral("default");
    return signal;
}
}  // namespace

void FakeNotifications::click(uint id) {
    QMetaObject::invokeMethod(
        this, [id] { QDBusConnection(kConnection).send(actionInvoked(id)); }, Qt::BlockingQueuedConnection);
}

void FakeNotifications::clickFromElsewhere(uint id) {
    const QString name = QStringLiteral("not-the-server");
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        other.send(actionInvoked(id));
        // The daemon handles one connection's messages in order, so a reply to this blocking call
        // means the signal sent before it has been handled.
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
                               const QString& body, const QStringList&, const QVariantMap& hints, int) {
    std::lock_guard lock(mutex_);
    // Replacing 7 returns 7 and leaves next_ alone; 0 takes a fresh id. Either way an entry is
    // appended, so a replaced notification stays listed.
    const uint id = replaces != 0 ? replaces : next_++;
    shown_.push_back({id, replaces, summary, body, hints});
    return id;
}

void FakeNotifications::CloseNotification(uint id) {
    std::lock_guard lock(mutex_);
    closed_.push_back(id);
}
