#include "Support/FakeFileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMetaObject>

namespace {
const QString kConnection = QStringLiteral("fake-file-manager");
}

bool FakeFileManager::start() {
    if (!QCoreApplication::instance()) return false;
    thread_.start();
    moveToThread(&thread_);
    bool ok = false;
    QMetaObject::invokeMethod(
        this,
        [this, &ok] {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
            ok = bus.isConnected() &&
                 bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                                    QDBusConnection::ExportAllSlots) &&
                 bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
        },
        Qt::BlockingQueuedConnection);
    started_ = true;
    return ok;
}

void FakeFileManager::stop() {
    if (!started_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            QDBusConnection bus(kConnection);
            bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
            bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
            QDBusConnection::disconnectFromBus(kConnection);
            moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    started_ = false;
}

std::vector<FakeFileManager::Call> FakeFileManager::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeFileManager::record(const QString& method, const QStringList& uris, const QString& startupId) {
    const Call c{method, uris, startupId};
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(c);
    }
    if (onCall) onCall(c);
}

void FakeFileManager::ShowFolders(const QStringList& uris, const QString& startupId) {
    record(QStringLiteral("ShowFolders"), uris, startupId);
}
void FakeFileManager::ShowItems(const QStringList& uris, const QString& startupId) {
    record(QStringLiteral("ShowItems"), uris, startupId);
}
void FakeFileManager::ShowItemProperties(const QStringList& uris, const QString& startupId) {
    record(QStringLiteral("ShowItemProperties"), uris, startupId);
}
