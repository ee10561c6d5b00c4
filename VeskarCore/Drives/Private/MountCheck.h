#pragma once
// Private to the drive scanner: whether a volume is still where a scan found it.

#include <QString>

namespace DriveScanning {

bool isFolder(const QString& path);

// Whether the volume is still mounted where the scan found it. On Linux the
// mount point stays behind as an empty folder when a volume is unmounted, so a
// folder alone proves nothing: the same volume must still be mounted there.
bool stillMounted(const QString& mountPoint, const QString& uuid);

// Whether a volume other than the drive is mounted at its mount point (another
// drive put in its place); false when the facts cannot be read there, which
// reading the drive's files finds out for itself.
bool anotherVolumeAt(const QString& mountPoint, const QString& uuid);

}  // namespace DriveScanning
