#include "Platform/MountPlace.h"

#include "Common/SafeFiles.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The "mnt_id:" line of the descriptor's /proc/self/fdinfo entry.
std::optional<uint64_t> fdinfoMount(int fd) {
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (!info.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (!line.startsWith("mnt_id:")) continue;
        bool ok = false;
        const uint64_t id = line.mid(7).trimmed().toULongLong(&ok);
        if (ok) return id;
    }
    return std::nullopt;
}

// Asks statx for the never-reused mount id; headers older than the kernels
// that give it lack the name.
#ifndef STATX_MNT_ID_UNIQUE
constexpr unsigned int STATX_MNT_ID_UNIQUE = 0x00004000U;
#endif

MountPlace placeOf(const struct statx& facts) {
    MountPlace place;
    place.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
    place.mode = facts.stx_mode & S_IFMT;
    if ((facts.stx_mask & STATX_MNT_ID_UNIQUE) != 0) {
        place.mount = facts.stx_mnt_id;
        place.uniqueMount = true;
    } else if ((facts.stx_mask & STATX_MNT_ID) != 0) {
        place.mount = facts.stx_mnt_id;
    }
    return place;
}

// Where statx is refused (a seccomp filter answering EPERM; the C library
// stands in for it only where the kernel lacks it): the device and kind from
// stat, the mount left to the caller.
MountPlace placeOf(const struct stat& facts) {
    MountPlace place;
    place.device = facts.st_dev;
    place.mode = facts.st_mode & S_IFMT;
    return place;
}

}  // namespace

std::optional<MountPlace> MountPlace::of(int fd) {
    struct statx facts {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_MNT_ID, &facts) == 0) {
        MountPlace place = placeOf(facts);
        if (!place.mount) place.mount = fdinfoMount(fd);
        return place;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    MountPlace place = placeOf(st);
    place.mount = fdinfoMount(fd);
    return place;
}

std::optional<MountPlace> MountPlace::of(const QString& path, Last last, Ids ids) {
    const QByteArray name = QFile::encodeName(path);
    // Looked up by its path, so nothing holds the mount (an unmount at that
    // moment is not refused as busy)...
    struct statx facts {};
    const int flags = (last == Last::followed ? 0 : AT_SYMLINK_NOFOLLOW) | AT_NO_AUTOMOUNT;
    const unsigned int wanted = STATX_BASIC_STATS | (ids == Ids::unique ? STATX_MNT_ID_UNIQUE : STATX_MNT_ID);
    std::optional<MountPlace> place;
    if (::statx(AT_FDCWD, name.constData(), flags, wanted, &facts) == 0) {
        place = placeOf(facts);
    } else if (struct stat st {}; ::fstatat(AT_FDCWD, name.constData(), &st, flags) == 0) {
        place = placeOf(st);
    } else {
        return std::nullopt;
    }
    if (ids == Ids::unique) {
        if (!place->uniqueMount) place->mount.reset();
        return place;
    }
    if (place->mount) return place;
    // ...unless only /proc tells the mount: through a descriptor, for a moment.
    const SafeFiles::Fd fd(::open(name.constData(), O_PATH | (last == Last::followed ? 0 : O_NOFOLLOW) | O_CLOEXEC));
    if (fd.ok()) place->mount = fdinfoMount(fd.get());
    return place;
}

bool MountPlace::sameVolume(const MountPlace& other) const {
    if (mount && other.mount) return uniqueMount == other.uniqueMount && *mount == *other.mount;
    // One side's mount could not be told (its facts failed to read, a
    // descriptor short): nothing says they are one mount.
    if (mount || other.mount) return false;
    return device == other.device;
}
