#include "VeskarModel/Hooks.h"

#include "VeskarCore/Browse/FileManagerOpen.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/FileManager.h"

ModelHooks::Desktop::Desktop() : bin(Tidy::realBin()) {}

void ModelHooks::showFolder(const QUrl& location) { FileManager::show(location); }

void ModelHooks::showItems(const QList<QUrl>& items) { FileManager::showItems(items); }

void ModelHooks::openIfWebPage(const QUrl& url) {
    if (FileManagerOpen::isWebPage(url)) FileManager::open(url);
}
