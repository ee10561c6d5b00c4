#pragma once
#include "Platform/VolumeProbeLine.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pollfd;

// Mounted volumes on Linux: the mount table, capacities, volume identities,
// the block device behind a mount, and a notice when the mount table changes.
namespace Platform {

// Where the volume layer reads the system's answers. Tests point these at
// recorded files and trees.
struct VolumeSources {
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString sysfs = QStringLiteral("/sys");
    QString devDisk = QStringLiteral("/dev/disk");  // by-uuid and by-label links made by udev
    bool probeDevices = true;                       // probe the device when /dev/disk has no answer
    // The helper that probes a device's superblock (empty: the media reader),
    // and how long one probe may take.
    QString prober;
    double probeSeconds = VolumeProbeLine::kTimeLimitSeconds;
};

// One line of the mount table.
struct MountEntry {
    QString mountPoint;    // unescaped (\040 is a space)
    QString root;          // the folder of the file system mounted there ("/" unless a bind mount)
    QString type;          // "ext4", "tmpfs", "fuseblk"…
    QString source;        // "/dev/sdb1", "tmpfs"…
    uint32_t major = 0;    // the device number st_dev gives for files on it
    uint32_t minor = 0;
    uint32_t id = 0;       // the mount's own number, and the number of the mount it sits on
    uint32_t parent = 0;
    bool operator==(const MountEntry&) const = default;
};

// Undoes the octal escapes of the mount table ("\040" → " ", "\134" → "\").
QString unescapeMountField(const QByteArray& field);
// The entries of mountinfo text, in table order; malformed lines are skipped.
std::vector<MountEntry> parseMountInfo(const QByteArray& text);
// The current mount table, or nothing when it cannot be read (logged): told
// apart from a table without volumes.
std::optional<std::vector<MountEntry>> readMounts(const VolumeSources& sources = {});
// The same, empty when it cannot be read.
std::vector<MountEntry> mounts(const VolumeSources& sources = {});
// The volume mounted exactly at this path (the topmost when several are
// stacked there: the one no other mount there sits on, wherever the table
// lists it), or nothing when the path is no mount point.
std::optional<MountEntry> mountAt(const QString& mountPoint, const VolumeSources& sources = {});
// The same, in a table already read.
std::optional<MountEntry> mountAt(const QString& mountPoint, std::vector<MountEntry> table);

// Size and room of the file system holding a path (statvfs): total bytes,
// bytes available to ordinary users, and whether it is mounted read-only.
// Nothing on failure, with errno set.
struct VolumeSpace {
    int64_t capacity = 0;
    int64_t available = 0;
    bool readOnly = false;
};
std::optional<VolumeSpace> volumeSpace(const QString& path);

// What the file system says of itself. Fields are empty when unknown.
struct VolumeIdentity {
    QString uuid;   // as blkid prints it: "1a2b…" for ext4, "1234-ABCD" for FAT and exFAT
    QString label;
    QString type;   // blkid's name: "ext4", "exfat", "vfat", "ntfs"…
};
// From the /dev/disk/by-uuid and by-label links first, then a probe of the
// device's superblock by a helper process (libblkid, under the helper's time
// limit and memory cap), or, when the device cannot be opened or the helper
// gives no answer, blkid's cache, only for the label and type of a volume
// whose UUID udev's link gives (the cache is keyed by the device node, which
// the next volume put in the same reader reuses). File systems
// without a device (tmpfs, network and most FUSE ones) have none, and neither
// has a folder of a volume bound elsewhere (a mount whose root is not "/").
VolumeIdentity volumeIdentity(const MountEntry& mount, const VolumeSources& sources = {});

// nfs, cifs, sshfs and the like.
bool isNetworkFileSystem(const QString& type);
// The file system's name as users know it ("exFAT", "FAT", "NTFS", "ext4",
// "tmpfs"…). A FUSE block mount ("fuseblk") is named from the identity's type.
QString fileSystemName(const QString& mountType, const QString& identityType);

// What sysfs tells of the whole disk behind a device number.
struct BlockDeviceFacts {
    QString disk;                     // "sdb", "mmcblk0", "loop3", "nvme0n1"
    QString bus;                      // "usb", "mmc", "loop", "nvme", "ata", "virtio", "scsi", or empty
    std::optional<bool> removable;    // the disk's "removable" flag
    std::optional<bool> rotational;   // queue/rotational
    std::optional<QString> vendor;    // trimmed, without control characters; nothing when empty
    std::optional<QString> model;
    // A device above the disk sits behind a port the kernel marks removable
    // (its "removable" says so): a Thunderbolt or USB4 enclosure plugged in
    // from outside, however internal its bus looks.
    bool behindRemovablePort = false;
    bool operator==(const BlockDeviceFacts&) const = default;
};
// Nothing when sysfs has no such block device (tmpfs, FUSE without a device).
std::optional<BlockDeviceFacts> blockDeviceFacts(uint32_t major, uint32_t minor, const VolumeSources& sources = {});

// Calls `changed` on its own thread whenever the mount table changes (a volume
// mounts or unmounts), by poll() on the mount table. `started`, when given, is
// called once on that thread before anything is watched for: a caller's first
// look at the table is taken there too, never on the caller's thread. When the
// table cannot be opened nothing is called. A wait that fails is logged and
// the table opened and watched again after a pause, with a call of `changed`
// for whatever changed meanwhile. Stops when destroyed.
class MountWatcher {
public:
    // How the thread waits for the table: poll() on the one descriptor by
    // default. Tests give one that fails.
    using Wait = std::function<int(pollfd& table, int timeoutMs)>;

    explicit MountWatcher(std::function<void()> changed, const VolumeSources& sources = {},
                          std::function<void()> started = {}, Wait wait = {});
    ~MountWatcher();
    MountWatcher(const MountWatcher&) = delete;
    MountWatcher& operator=(const MountWatcher&) = delete;

    // Whether the table is watched (false: it could not be opened).
    bool watching() const;

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace Platform
