/*
 * Notes each file manager call in a list guarded by a mutex, as calls arrive on the service's
 * thread while a test may read them from another.
 */
#include "Support/FakeFileManager.h"

FakeFileManager::FakeFileManager()
    : FakeBusService(QStringLiteral("fake-file-manager"), QStringLiteral("org.freedesktop.FileManager1"),
                     QStringLiteral("/org/freedesktop/FileManager1")) {}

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
    // Runs after the lock is released, so the callback may use calls() without deadlock and finds
    // this call already listed.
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
