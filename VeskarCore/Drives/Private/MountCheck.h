#pragma once
// Private to the drive scanner: whether a volume is still where a scan found it.

#include <QString>

namespace DriveScanning {

bool isFolder(const QString& path);

// Whether the volume is still mounted where the scan found it. On Linux the
// mount point stays behind as an empty folder when a volume is unmounted, so a
// folder alone proves nothing: the same volume must still be mounted there.
bool stillMounted(const QString& mountPoint, const QString& uuid);

// Whether what is at the drive's mount point is not the drive: another volume
// put in its place, or facts that cannot be read there (no volume at all, the
// folder the drive left behind, or one with no ID), which prove nothing of
// what its files are.
bool anotherVolumeAt(const QString& mountPoint, const QString& uuid);

}  // namespace DriveScanning
