/*
 * Runs a bus object on a thread of its own. start() moves the object there, then opens the named
 * connection, exports the object and claims the service name from that thread. stop() undoes this
 * on the same thread, and both block until it has answered.
 */
#include "Support/FakeBusService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMetaObject>

FakeBusService::FakeBusService(QString connection, QString service, QString path,
                               QDBusConnection::RegisterOptions exports)
    : connection_(std::move(connection)), service_(std::move(service)), path_(std::move(path)), exports_(exports) {}

FakeBusService::~FakeBusService() { stop(); }

bool FakeBusService::registerOn(QDBusConnection& bus) { return bus.registerObject(path_, this, exports_); }

bool FakeBusService::start() {
    if (!QCoreApplication::instance()) return false;
    thread_.start();
    moveToThread(&thread_);
    bool ok = false;
    QMetaObject::invokeMethod(
        this,
        [this, &ok] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_);
            ok = bus.isConnected() && registerOn(bus) && bus.registerService(service_);
        },
        Qt::BlockingQueuedConnection);
    // Set even when the bus or the name failed, since the thread runs by now and stop() must still
    // end it.
    started_ = true;
    return ok;
}

void FakeBusService::giveUpName() {
    if (started_) QDBusConnection(connection_).unregisterService(service_);
}

void FakeBusService::stop() {
    if (!started_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QDBusConnection bus(connection_);
            bus.unregisterService(service_);
            bus.unregisterObject(path_);
            QDBusConnection::disconnectFromBus(connection_);
            // Only the thread an object lives on can move it away, so this comes before quit().
            moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    started_ = false;
}
