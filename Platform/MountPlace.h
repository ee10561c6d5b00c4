#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// Where a file is: the mount it is reached through, and its device number.
//
// The mount tells one volume from another where device numbers cannot: a
// folder in a btrfs subvolume has a device number of its own but is on its
// volume's mount, while a folder of the same file system bound over another
// has the volume's device number but a mount of its own. The device number
// still tells the file system itself (what a rename or a link can cross).
struct MountPlace {
    std::optional<uint64_t> mount;  // the mount's id; none where the system tells none
    uint64_t device = 0;            // the full Linux dev_t of the file system holding it

    // The place of the file open as `fd`: statx's mount id, else the one
    // /proc/self/fdinfo gives. None when its facts can't be read.
    static std::optional<MountPlace> of(int fd);
    // Whether a path's last component, a symbolic link, is followed.
    enum class Last { notFollowed, followed };
    // The same for a path, its last component not followed unless asked. It
    // holds nothing open where statx tells the mount, so an unmount meanwhile
    // is not refused as busy; a caller that must keep the mount holds a descriptor.
    static std::optional<MountPlace> of(const QString& path, Last last = Last::notFollowed);

    // On one volume: on the same mount where both tell theirs (kernels before
    // 5.8 without /proc tell none), else on the same device.
    bool sameVolume(const MountPlace& other) const;
};
