#include "VeskarModel/Hooks.h"

#include "VeskarCore/Browse/FileManagerOpen.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/FileManager.h"

#include <QThreadPool>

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

void ModelHooks::showFolder(const QUrl& location) {
    askFileManager([location] { FileManager::show(location); });
}

void ModelHooks::showItems(const QList<QUrl>& items) {
    askFileManager([items] { FileManager::showItems(items); });
}

void ModelHooks::askFileManager(std::function<void()> call) { fileManagerQueue().start(std::move(call)); }

void ModelHooks::openIfWebPage(const QUrl& url) {
    if (FileManagerOpen::isWebPage(url)) FileManager::open(url);
}
