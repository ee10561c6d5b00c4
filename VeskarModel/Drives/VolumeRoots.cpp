/*
 * Builds one flat list of paths from the platform's volume roots, running a replaceable hook
 * before it reads them. The hook is the only state shared between calls: a mutex guards the
 * pointer to it, while listing and sorting work on locals.
 */
#include "VeskarModel/Drives/VolumeRoots.h"

#include "Platform/Folders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/ModelFailure.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace {

std::mutex listingHookLock;
std::shared_ptr<const std::function<void()>> listingHook;

}  // namespace

QStringList VolumeRoots::entries() {
    std::shared_ptr<const std::function<void()>> hook;
    {
        // Only the pointer is copied under the lock. The hook then runs outside it, so one that
        // blocks does not hold up setOnListing, and one replaced meanwhile lives until its call
        // returns.
        std::lock_guard lock(listingHookLock);
        hook = listingHook;
    }
    if (hook) (*hook)();
    QStringList paths;
    for (QString root : Platform::volumeRoots()) {
        while (root.size() > 1 && root.endsWith(u'/')) root.chop(1);
        QStringList names;
        try {
            names = ReadOnlyFile::list(root);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("listing the volumes in ") + root);
            continue;
        }
        std::sort(names.begin(), names.end());
        for (const QString& name : names) paths << root + u'/' + name;
    }
    return paths;
}

void VolumeRoots::setOnListing(std::function<void()> hook) {
    auto next = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
    std::lock_guard lock(listingHookLock);
    listingHook = std::move(next);
}
