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
    bool uniqueMount = false;       // `mount` is the never-reused id (Ids::unique), not /proc's
    uint64_t device = 0;            // the full Linux dev_t of the file system holding it
    uint32_t mode = 0;              // the file's type bits (S_IFMT), from the same look

    // The place of the file open as `fd`: statx's mount id, else the one
    // /proc/self/fdinfo gives. Where statx itself is refused (a sandbox), fstat
    // tells the device and /proc the mount. None when its facts can't be read.
    static std::optional<MountPlace> of(int fd);
    // Whether a path's last component, a symbolic link, is followed.
    enum class Last { notFollowed, followed };
    // Which mount id: the one /proc/self/mountinfo lists (given to another
    // mount once this one is gone), or the one never given again (kernels 6.8
    // and later; elsewhere the place has no mount).
    enum class Ids { reusable, unique };
    // The same for a path, its last component not followed unless asked; an
    // automount point is not triggered. It holds nothing open where statx tells
    // the mount, so an unmount meanwhile is not refused as busy; a caller that
    // must keep the mount holds a descriptor.
    static std::optional<MountPlace> of(const QString& path, Last last = Last::notFollowed,
                                        Ids ids = Ids::reusable);

    // On one volume: on the same mount where both tell theirs (kernels before
    // 5.8 without /proc tell none), else on the same device. Ids of the two
    // kinds are never taken for one mount.
    bool sameVolume(const MountPlace& other) const;
};
