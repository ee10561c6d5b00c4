#include "VeskarModel/Hooks.h"

#include "VeskarCore/Browse/FileManagerOpen.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/FileManager.h"

#include <QThreadPool>
#include <mutex>

// The file manager is asked on a thread of its own, one request after another in
// the order they were made: how a location is shown is read off the disk, and the
// bus call waits for the file manager's answer, and neither may hold up the
// model's thread. The queue lives as long as the process.
QThreadPool& ModelHooks::fileManagerQueue() {
    static QThreadPool* const queue = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *queue;
}

ModelHooks::Desktop::Desktop() : bin(Tidy::realBin()) {}

namespace {

std::mutex notOpenedLock;
const void* notOpenedOwner = nullptr;
std::function<void(const QString&)> notOpenedListener;

// Held while it is told, so that its owner cannot go meanwhile.
void tellNotOpened(const QUrl& folder) {
    std::lock_guard lock(notOpenedLock);
    if (notOpenedListener) notOpenedListener(FileManager::folderName(folder));
}

}  // namespace

void ModelHooks::setNotOpenedListener(const void* owner, std::function<void(const QString& folder)> listener) {
    std::lock_guard lock(notOpenedLock);
    if (!listener && owner != notOpenedOwner) return;
    notOpenedOwner = listener ? owner : nullptr;
    notOpenedListener = std::move(listener);
}

void ModelHooks::showFolder(const QUrl& location) {
    askFileManager([location] {
        if (FileManager::show(location)) return;
        // What did not open: a folder's own window, else the folder it was revealed in.
        const bool window = FileManagerOpen::action(location) == FileManagerOpen::Action::window;
        tellNotOpened(window ? location : FileManager::parentFolder(location));
    });
}

void ModelHooks::showItems(const QList<QUrl>& items) {
    askFileManager([items] {
        if (!FileManager::showItems(items) && !items.isEmpty()) tellNotOpened(FileManager::parentFolder(items.first()));
    });
}

void ModelHooks::askFileManager(std::function<void()> call) { fileManagerQueue().start(std::move(call)); }

void ModelHooks::openIfWebPage(const QUrl& url) {
    if (FileManagerOpen::isWebPage(url)) FileManager::open(url);
}
