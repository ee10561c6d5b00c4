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

}  // namespace

std::optional<MountPlace> MountPlace::of(int fd) {
    struct statx facts {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_MNT_ID, &facts) != 0) return std::nullopt;
    MountPlace place;
    place.device = makedev(facts.stx_dev_major, facts.stx_dev_minor);
    place.mount = (facts.stx_mask & STATX_MNT_ID) != 0 ? std::optional<uint64_t>(facts.stx_mnt_id) : fdinfoMount(fd);
    return place;
}

std::optional<MountPlace> MountPlace::of(const QString& path, Last last) {
    const QByteArray name = QFile::encodeName(path);
    // Looked up by its path, so nothing holds the mount (an unmount at that
    // moment is not refused as busy)...
    struct statx facts {};
    const int flags = last == Last::followed ? 0 : AT_SYMLINK_NOFOLLOW;
    if (::statx(AT_FDCWD, name.constData(), flags, STATX_BASIC_STATS | STATX_MNT_ID, &facts) != 0) return std::nullopt;
    if ((facts.stx_mask & STATX_MNT_ID) != 0)
        return MountPlace{facts.stx_mnt_id, makedev(facts.stx_dev_major, facts.stx_dev_minor)};
    // ...unless only /proc tells the mount: through a descriptor, for a moment.
    const SafeFiles::Fd fd(::open(name.constData(), O_PATH | (last == Last::followed ? 0 : O_NOFOLLOW) | O_CLOEXEC));
    if (!fd.ok()) return std::nullopt;
    return of(fd.get());
}

bool MountPlace::sameVolume(const MountPlace& other) const {
    if (mount && other.mount) return *mount == *other.mount;
    // One side's mount could not be told (its facts failed to read, a
    // descriptor short): nothing says they are one mount.
    if (mount || other.mount) return false;
    return device == other.device;
}
