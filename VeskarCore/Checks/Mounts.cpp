#include "VeskarCore/Checks/Mounts.h"

#include "Common/Log.h"
#include "Platform/Folders.h"
#include "VeskarCore/Checks/ChecksLog.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <exception>
#include <memory>
#include <mutex>

namespace Mounts {
namespace {

// The filter is set on the main thread and read from scans and checks on
// worker threads; callers get a shared copy so the call runs outside the lock.
std::mutex filterLock;
std::shared_ptr<const std::function<bool(const QString&)>> filter;

QString lastComponent(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path.section(u'/', -1);
}

// The volume's own mount point when the usable path is the top of a volume
// with this uuid; nothing otherwise (any failure to read its facts included).
std::optional<QString> mountOf(const QString& path, const QString& uuid) {
    if (path.isEmpty() || !usable(path)) return std::nullopt;
    try {
        const ReadOnlyFile::VolumeInfo facts = ReadOnlyFile::volumeInfo(path);
        if (facts.uuid == uuid) return facts.mountPoint;
    } catch (const std::exception&) {
        Log::missed(checksLog(), QStringLiteral("reading the volume facts of ") + path);
    }
    return std::nullopt;
}

// root + "/" + name for every entry of every volume root, in listing order; a
// root that cannot be listed adds nothing.
QStringList entries() {
    QStringList paths;
    for (const QString& root : Platform::volumeRoots()) {
        QStringList names;
        try {
            names = ReadOnlyFile::list(root);
        } catch (const std::exception&) {
            Log::missed(checksLog(), QStringLiteral("listing the volume root ") + root);
            continue;
        }
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        for (const QString& name : names) paths << prefix + name;
    }
    return paths;
}

}  // namespace

bool allow(const QString& mountPoint) {
    std::shared_ptr<const std::function<bool(const QString&)>> current;
    {
        std::lock_guard lock(filterLock);
        current = filter;
    }
    return !current || (*current)(mountPoint);
}

void setAllow(std::function<bool(const QString&)> newFilter) {
    auto next = newFilter ? std::make_shared<const std::function<bool(const QString&)>>(std::move(newFilter)) : nullptr;
    std::lock_guard lock(filterLock);
    filter = std::move(next);
}

std::function<bool(const QString&)> allowFilter() {
    std::lock_guard lock(filterLock);
    return filter ? *filter : std::function<bool(const QString&)>();
}

QSet<QString> unplugged() { return WorkContext::threadUnplugged(); }

bool usable(const QString& mountPoint) {
    if (!allow(mountPoint)) return false;
    const QSet<QString> names = WorkContext::threadUnplugged();
    return names.isEmpty() || !names.contains(lastComponent(mountPoint));
}

bool allowsDrive(const DriveRecord& drive) {
    if (drive.isComputerFolder()) return true;
    // The folder the volume was last mounted at, as its volume was judged when
    // it was plugged in; the name only for a drive never seen mounted.
    return allow(drive.lastMount.isEmpty() ? drive.name : drive.lastMount);
}

std::optional<QString> currentMount(const DriveRecord& drive) {
    if (drive.isComputerFolder()) {
        const std::optional<ComputerFolders::Root> root = ComputerFolders::rootId(drive.uuid);
        const QSet<QString> names = WorkContext::threadUnplugged();
        if (!root || names.contains(lastComponent(root->path))) {
            return std::nullopt;
        }
        try {
            const ReadOnlyFile::VolumeInfo facts = ReadOnlyFile::volumeInfo(root->path);
            if (facts.uuid == drive.uuid) return facts.mountPoint;
        } catch (const std::exception&) {
            Log::missed(checksLog(), QStringLiteral("reading the volume facts of the folder ") + root->path);
        }
        return std::nullopt;
    }
    if (std::optional<QString> mount = mountOf(drive.lastMount, drive.uuid)) return mount;
    for (const QString& path : entries()) {
        if (std::optional<QString> mount = mountOf(path, drive.uuid)) return mount;
    }
    return std::nullopt;
}

QStringList allMounts(const QString& uuid) {
    QStringList found;
    for (const QString& path : entries()) {
        if (std::optional<QString> mount = mountOf(path, uuid); mount && !found.contains(*mount)) found << *mount;
    }
    return found;
}

}  // namespace Mounts
