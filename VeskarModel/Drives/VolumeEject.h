#pragma once
#include "Platform/Volumes.h"

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <optional>

// Ejecting a volume on Linux: through udisks2 when it runs (the file system
// is unmounted, then its drive powered off, or its medium ejected, where the
// drive offers either), else with umount2(2) without lazy detach (a busy
// volume is refused, never hidden). Blocking: call it off the GUI thread.
namespace VolumeEject {

// How an unmount refused as busy is tried again. Whatever looks at a volume
// holds it for that moment (a stat, a listing, a file manager's look, this
// program's own read of the drives and mounts running beside the eject), and
// the kernel refuses to unmount it meanwhile: only a volume still busy once
// `seconds` have passed is refused.
struct BusyRetry {
    double seconds = 1;
    // Told on the ejecting thread each time the volume was found busy, before it is tried again.
    std::function<void()> refused;
};

// Nothing when the volume is gone; else why it stayed (udisks2's error
// message or the system's error text).
std::optional<QString> eject(const QString& mountPoint, const QDBusConnection& bus = QDBusConnection::systemBus(),
                             const Platform::VolumeSources& sources = {}, const BusyRetry& retry = {});

// The kernel's name of the block device a mount stands on ("sdb1", "dm-0"),
// found by its device number, since a source such as /dev/mapper/vg-card or a
// by-uuid link names it otherwise; the source's own name when sysfs does not
// know the number.
QString blockDeviceName(const Platform::MountEntry& entry, const Platform::VolumeSources& sources = {});

// The udisks2 object path of a block device name ("sdb1", "dm-0").
QString blockObjectPath(const QString& device);

}  // namespace VolumeEject
