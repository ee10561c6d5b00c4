#include "VeskarCore/Files/HeldVolume.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcHeldVolume, "veskar.files.walk")

// As opendir opens a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

// How many entries' facts are taken between two looks at the stop.
constexpr qsizetype kStopEvery = 64;

// Folders are read without moving their access times, where the system allows it.
int openBeneath(int top, const char* rel) {
    return SafeFiles::openKeepingAccessTime(kFolderFlags, [top, rel](int flags) {
        open_how how{};
        how.flags = static_cast<uint64_t>(flags);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
        return static_cast<int>(::syscall(SYS_openat2, top, rel, &how, sizeof how));
    });
}

}  // namespace

HeldVolume::HeldVolume(const QString& mountPoint, Opener opener)
    : mountPoint_(mountPoint), hold_(mountPoint), opener_(opener ? std::move(opener) : Opener(openBeneath)) {
    const QByteArray top = QFile::encodeName(mountPoint);
    top_ = SafeFiles::Fd(SafeFiles::openKeepingAccessTime(
        kFolderFlags, [&top](int flags) { return ::open(top.constData(), flags); }));
    if (!top_.ok()) throw ReadOnlyFile::ReadError::cannotOpen(mountPoint, errno);
}

SafeFiles::Fd HeldVolume::openBelow(const QString& rel) const {
    const QByteArray name = QFile::encodeName(rel);
    if (!stepwise_) {
        SafeFiles::Fd fd(opener_(top_.get(), name.constData()));
        // No openat2: the kernel has none (ENOSYS), or a sandbox's system call
        // filter refuses it outright (EPERM, which opening a folder for
        // reading gives for nothing else).
        if (fd.ok() || (errno != ENOSYS && errno != EPERM)) return fd;
        const int refused = errno;
        stepwise_ = true;
        qCWarning(lcHeldVolume).noquote()
            << QStringLiteral("no openat2 (%1): the folders of").arg(refused == ENOSYS ? "ENOSYS" : "EPERM")
            << mountPoint_ << "are opened one name at a time from its top";
    }
    return openStepwise(name);
}

SafeFiles::Fd HeldVolume::openStepwise(const QByteArray& rel) const {
    // Another mount is told by its id (a bind mount of the same file system
    // included), so a btrfs subvolume, a device of its own but no mount, is
    // walked; where the system tells no mount, by the device.
    const std::optional<MountPlace> top = MountPlace::of(top_.get());
    if (!top) return {};
    SafeFiles::Fd here;
    for (const QByteArray& name : rel.split('/')) {
        if (name.isEmpty() || name == "." || name == "..") {
            errno = EXDEV;  // no name the walk gives leads above the folder it is in
            return {};
        }
        const int folder = here.ok() ? here.get() : top_.get();
        SafeFiles::Fd next(SafeFiles::openKeepingAccessTime(
            kFolderFlags | O_NOFOLLOW, [folder, &name](int flags) { return ::openat(folder, name.constData(), flags); }));
        if (!next.ok()) {
            // A link refused as not a folder is told as openat2 tells it.
            const int error = errno;
            struct stat link {};
            const bool isLink = error == ENOTDIR &&
                                ::fstatat(folder, name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISLNK(link.st_mode);
            errno = isLink ? ELOOP : error;
            return {};
        }
        const std::optional<MountPlace> place = MountPlace::of(next.get());
        if (!place) return {};
        if (!place->sameVolume(*top)) {
            errno = EXDEV;
            return {};
        }
        here = std::move(next);  // the folder it replaces is closed: errno is looked at only on failure
    }
    return here;
}

void HeldVolume::throwIfLetGo(const QString& path) const {
    if (hold_.leaving()) throw ReadOnlyFile::ReadError::volumeLeaving(path);
}

HeldVolume::Folder HeldVolume::read(const QString& rel, const std::function<bool(const QString& name)>& wanted,
                                    const WorkContext& work) const {
    const QString path = rel.isEmpty() ? mountPoint_ : mountPoint_ + QLatin1Char('/') + rel;
    throwIfLetGo(path);
    SafeFiles::Fd below;
    if (!rel.isEmpty()) {
        below = openBelow(rel);
        if (!below.ok()) throw ReadOnlyFile::ReadError::cannotOpen(path, errno);
    }
    const int folder = rel.isEmpty() ? top_.get() : below.get();
    Folder out;
    out.names = ReadOnlyFile::list(folder, path, &out.notText);
    out.facts.reserve(static_cast<size_t>(out.names.size()));
    const qsizetype pathBytes = QFile::encodeName(path).size() + 1;
    for (qsizetype k = 0; k < out.names.size(); ++k) {
        const QString& name = out.names[k];
        // A folder of many thousands of entries takes a while: a stop, or the
        // volume let go (an eject waits for the walk), is heeded within it.
        if (k % kStopEvery == 0) {
            work.throwIfStopped();
            throwIfLetGo(path);
        }
        // The path walk's limit: an entry whose path the system would refuse is
        // not looked at, as ReadOnlyFile::info on that path would see nothing.
        if (!wanted(name) || pathBytes + QFile::encodeName(name).size() >= PATH_MAX) out.facts.emplace_back();
        else out.facts.push_back(ReadOnlyFile::info(folder, name));
    }
    return out;
}
