/*
 * Asks the system afresh at each call what is at a path, and takes a failed read of the volume's
 * facts to mean that the drive is not there.
 */
#include "VeskarCore/Drives/Private/MountCheck.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

namespace DriveScanning {

bool isFolder(const QString& path) {
    const auto info = ReadOnlyFile::info(path);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

bool stillMounted(const QString& mountPoint, const QString& uuid) {
    if (!isFolder(mountPoint)) return false;
    try {
        const auto now = ReadOnlyFile::volumeInfo(mountPoint);
        // For a folder left behind, the facts may be those of the disk it lies on, so the mount
        // point is compared as well as the ID.
        return now.mountPoint == mountPoint && now.uuid == uuid;
    } catch (...) {
        Log::missed(drivesLog(), QStringLiteral("reading the volume facts of ") + mountPoint);
        return false;
    }
}

bool anotherVolumeAt(const QString& mountPoint, const QString& uuid) {
    try {
        return ReadOnlyFile::volumeInfo(mountPoint).uuid != uuid;
    } catch (...) {
        Log::missed(drivesLog(), QStringLiteral("reading the volume facts of ") + mountPoint);
        return true;
    }
}

}  // namespace DriveScanning
