#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "Platform/MountPlace.h"
#include "Platform/Volumes.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ReadOnlyFile {

namespace {

std::mutex hookLock;

FolderVolumeHook& hook() {
    static FolderVolumeHook* h = new FolderVolumeHook;
    return *h;
}

// Whether the table's entry is what the path shows now, not a stale mount or
// one covered since. Told by the mount's id where the system gives the path's
// (a btrfs volume's top has a device number other than the table's, and a
// folder of the same volume bound over its place has the same); else by the
// device number, which a file system without a device of its own (major 0)
// does not tell.
bool showsNow(const Platform::MountEntry& mount, const MountPlace& place) {
    if (place.mount) return *place.mount == mount.id;
    return mount.major == 0 || makedev(mount.major, mount.minor) == place.device;
}

}  // namespace

void setFolderVolumeHook(FolderVolumeHook h) {
    std::lock_guard l(hookLock);
    hook() = std::move(h);
}

FolderVolumeHook folderVolumeHook() {
    std::lock_guard l(hookLock);
    return hook();
}

VolumeInfo volumeInfo(const QString& path) {
    const QString top = standardizedPath(path);
    const FolderVolumeHook folders = folderVolumeHook();
    if (folders) {
        if (std::optional<VolumeInfo> facts = folders(top)) return *facts;
    }

    struct stat st {};
    if (::stat(QFile::encodeName(top).constData(), &st) != 0) throw ReadError::cannotOpen(path, errno);
    if (!S_ISDIR(st.st_mode)) throw ReadError::notAVolume(path);
    const std::optional<MountPlace> place = MountPlace::of(top, MountPlace::Last::followed);
    const std::optional<Platform::MountEntry> mount = Platform::mountAt(top);
    if (!place || !mount || !showsNow(*mount, *place)) throw ReadError::notAVolume(path);
    const Platform::VolumeIdentity identity = Platform::volumeIdentity(*mount);
    if (identity.uuid.isEmpty()) throw ReadError::noVolumeUUID(path);

    VolumeInfo facts;
    facts.mountPoint = top;
    facts.uuid = identity.uuid;
    facts.name = identity.label.trimmed().isEmpty() ? top.section(u'/', -1) : identity.label;
    if (const std::optional<Platform::VolumeSpace> space = Platform::volumeSpace(top)) {
        facts.capacity = space->capacity;
        facts.free = space->available;
        facts.isReadOnly = space->readOnly;
    }  // else unknown: the caller decides what a volume that does not answer means
    facts.fileSystem = Platform::fileSystemName(mount->type, identity.type);
    const VolumeHardware hardware = VolumeHardware::lookup(top);
    facts.isRemovable = hardware.removable;
    facts.isInternal = hardware.isInternal;
    facts.isLocal = !hardware.isNetwork;
    return facts;
}

}  // namespace ReadOnlyFile
