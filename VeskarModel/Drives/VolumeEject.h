#pragma once
#include "Platform/Volumes.h"

#include <QDBusConnection>
#include <QString>
#include <optional>

// Ejecting a volume on Linux: through udisks2 when it runs (the file system
// is unmounted, then its drive powered off, or its medium ejected, where the
// drive offers either), else with umount2(2) without lazy detach (a busy
// volume is refused, never hidden). Blocking: call it off the GUI thread.
namespace VolumeEject {

// Nothing when the volume is gone; else why it stayed (udisks2's error
// message or the system's error text).
std::optional<QString> eject(const QString& mountPoint, const QDBusConnection& bus = QDBusConnection::systemBus(),
                             const Platform::VolumeSources& sources = {});

// The kernel's name of the block device a mount stands on ("sdb1", "dm-0"),
// found by its device number, since a source such as /dev/mapper/vg-card or a
// by-uuid link names it otherwise; the source's own name when sysfs does not
// know the number.
QString blockDeviceName(const Platform::MountEntry& entry, const Platform::VolumeSources& sources = {});

// The udisks2 object path of a block device name ("sdb1", "dm-0").
QString blockObjectPath(const QString& device);

}  // namespace VolumeEject
