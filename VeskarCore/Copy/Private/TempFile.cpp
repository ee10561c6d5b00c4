#include "VeskarCore/Copy/Private/TempFile.h"

#include "Common/SafeFiles.h"

#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/CopyLeftovers.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Platform/MountPlace.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace VerifiedCopy {

namespace {

QByteArray encoded(const QString& name) { return QFile::encodeName(name); }

QByteArray procPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// The file system keeps no unnamed files (or is too old to know the flag).
bool noUnnamedFiles(int e) { return e == EOPNOTSUPP || e == ENOTSUP || e == EISDIR || e == EINVAL; }
// An exclusive create that failed with one of these was refused before any
// name was made: the name is known to be absent. Any other error (an I/O error,
// a drive that stopped answering) proves nothing of the kind.
bool refusedBeforeMaking(int e) {
    switch (e) {
    case EEXIST: case EACCES: case EPERM: case EROFS: case ENOSPC: case EDQUOT: case ENAMETOOLONG:
    case ENOENT: case ENOTDIR: case ELOOP: case EMFILE: case ENFILE: case EINVAL: case EILSEQ: case ENOMEM: return true;
    default: return false;
    }
}
using SafeFiles::cannotDoIt;
using SafeFiles::noHardLinks;

Details about(const Item& item, const Plan& plan) { return {.path = item.destination(), .drive = plan.target.name}; }

CopyError busy(const Item& item, const Plan& plan) {
    return CopyError(CopyError::Kind::nameBusy,
                     nameBusyText(item.name),
                     std::nullopt, about(item, plan));
}

CopyError appeared(const Item& item, const Plan& plan) {
    return CopyError(CopyError::Kind::nameTaken, QStringLiteral("A file called %1 appeared in the folder.").arg(item.name),
                     std::nullopt, about(item, plan));
}

// Something that is not a copy's temporary file (a folder, a link) has the
// hidden name: this file cannot be copied into the folder until it is moved.
CopyError hiddenNameInTheWay(const Item& item, const Plan& plan, const QString& hidden) {
    return CopyError(CopyError::Kind::nameRefused,
                     QStringLiteral("Something called %1 in the folder is in the way of this copy. Move or rename it "
                                    "and copy again.")
                         .arg(hidden),
                     std::nullopt, {.path = item.destination(), .drive = plan.target.name, .errorNumber = EEXIST});
}

void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

std::unique_ptr<TempFile> TempFile::create(int index, const Item& item, const QString& dir, const Plan& plan) {
    const int folder = ::open(encoded(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) throw errorFromErrno(errno, plan);
    std::unique_ptr<TempFile> t(new TempFile(index, folder, dir));

    // The folder must be on the target: not on a volume mounted inside it
    // since the run began, nor on a folder bound over it. Told by the mount,
    // not the device number: a folder in a btrfs subvolume is on the drive.
    const std::optional<MountPlace> here = MountPlace::of(folder), top = MountPlace::of(plan.target.mount);
    if (!here || !top || !here->sameVolume(*top))
        throw CopyError(CopyError::Kind::notOnTarget, QStringLiteral("%1 isn't on %2 any more").arg(item.folder, plan.target.name),
                        std::nullopt, {.path = dir, .drive = plan.target.name});
    t->topDevice_ = top->device;

    // A final name longer than the drive takes fails now, before anything is
    // made or written, not once the whole file was written and read back (an
    // unnamed file and a shortened hidden name fit whatever the final name).
    // The file system's own look-up of the name tells, by its own count: ext4
    // counts bytes, exFAT UTF-16 units, so no single limit read from the
    // folder would do for both.
    struct stat named {};
    if (::fstatat(folder, encoded(item.name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENAMETOOLONG)
        throw errorFromNaming(ENAMETOOLONG, index, item, plan, folder, dir);

    // An unnamed file, where the file system keeps them and /proc/self/fd can reach it.
    int fd = Seam::openat(Seam::Call::create, index, folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (::access(procPath(fd).constData(), F_OK) == 0) {
            t->unnamed_ = true;
            t->write_ = fd;
        } else {
            qCWarning(lcCopy) << "/proc/self/fd is out of reach; the copy of" << item.name << "uses a hidden name";
            ::close(fd);
        }
    } else if (!noUnnamedFiles(errno)) {
        throw errorFromErrno(errno, plan);
    }

    // Else the hidden name, held under an exclusive lock.
    if (!t->unnamed_) {
        t->makeHidden(item, plan);
    } else {
        struct stat st {};
        if (::fstat(t->write_, &st) != 0) throw errorFromErrno(errno, plan);
        t->device_ = st.st_dev;
        t->inode_ = st.st_ino;
        t->identified_ = true;
    }
    // The same open file, kept until the end: it keeps an unnamed file alive and a lock held
    // (closed on exec like every descriptor here: a helper program started meanwhile gets none).
    t->hold_ = ::fcntl(t->write_, F_DUPFD_CLOEXEC, 0);
    if (t->hold_ < 0) throw t->abandon(errorFromErrno(errno, plan));
    return t;
}

void TempFile::makeHidden(const Item& item, const Plan& plan) {
    hidden_ = CopyLeftovers::hiddenName(item.name);
    const QByteArray hidden = encoded(hidden_);
    for (int attempt = 0; attempt < 3 && write_ < 0; ++attempt) {
        // A leftover of an earlier copy goes first; one that a live copy holds is someone else's copy.
        const auto old = CopyLeftovers::removeUnlessHeld(dirPath_ + u'/' + hidden_, plan.target.mount);
        if (old == CopyLeftovers::Outcome::held) throw busy(item, plan);
        const int fd = Seam::openat(Seam::Call::create, index_, dir_, hidden.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int e = errno;
            if (e == EEXIST && old != CopyLeftovers::Outcome::kept) continue;  // made by another copy meanwhile
            // Never removed nor replaced: only this file fails.
            struct stat there {};
            if (e == EEXIST && ::fstatat(dir_, hidden.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode))
                throw hiddenNameInTheWay(item, plan, hidden_);
            CopyError error = errorFromNaming(e, index_, item, plan, dir_, dirPath_);
            // A create whose answer was lost on the drive's side (a FUSE
            // daemon that made the file and died) may have made the name.
            if (!refusedBeforeMaking(e)) error.leftover = hiddenPath();
            throw error;
        }
        // From here the name is this copy's: every failure removes it, or
        // names it as a leftover when it cannot be proven gone.
        write_ = fd;
        struct stat st {};
        if (::fstat(fd, &st) != 0) throw abandon(errorFromErrno(errno, plan));
        device_ = st.st_dev;
        inode_ = st.st_ino;
        identified_ = true;
        lockHidden(item, plan);
        // A scan that found the name before the lock was taken may have
        // removed it (or another copy made its own): make another. A look
        // that fails says nothing of the name: the drive may be gone.
        int e = 0;
        if (!hiddenIsOurs(&e)) {
            if (e != 0 && e != ENOENT) throw abandon(errorFromErrno(e, plan));
            closeQuietly(write_);
            identified_ = false;
        }
    }
    if (write_ < 0) throw busy(item, plan);
}

void TempFile::lockHidden(const Item& item, const Plan& plan) {
    int locked = -1, e = 0;
    for (int wait = 0; wait < 50; ++wait) {
        locked = Seam::flock(index_, write_, LOCK_EX | LOCK_NB);
        e = errno;
        if (locked == 0 || e != EWOULDBLOCK) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (locked != 0 && e == EWOULDBLOCK) throw abandon(busy(item, plan));
    if (locked != 0)
        qCWarning(lcCopy) << "the hidden copy of" << item.name << "could not be locked:" << systemText(e);
}

TempFile::~TempFile() {
    if (!unnamed_ && !named_ && hold_ >= 0)
        qCWarning(lcCopy) << "a hidden copy was let go without being removed:" << hiddenPath();
    closeQuietly(write_);
    closeQuietly(hold_);
    closeQuietly(dir_);
}

QString TempFile::readPath() const {
    return unnamed_ ? QString::fromLatin1(procPath(hold_)) : hiddenPath();
}

QString TempFile::hiddenPath() const { return unnamed_ ? QString() : dirPath_ + u'/' + hidden_; }

bool TempFile::hiddenIsOurs(int* error) const {
    struct stat st {};
    *error = 0;
    if (Seam::fstatat(Seam::Call::lookHidden, index_, dir_, encoded(hidden_).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        return false;
    }
    return st.st_dev == device_ && st.st_ino == inode_;
}

int TempFile::closeWriter() {
    const int fd = write_;
    write_ = -1;
    return Seam::close(index_, fd) == 0 ? 0 : errno;
}

std::optional<QString> TempFile::name(const Item& item, const Plan& plan) {
    const QByteArray to = encoded(item.name);
    if (unnamed_) {
        // Names exactly the inode written and read back, and never replaces a name.
        if (Seam::linkat(index_, AT_FDCWD, procPath(hold_).constData(), dir_, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return std::nullopt;
        }
        const int e = errno;
        if (e == EEXIST) throw appeared(item, plan);
        throw errorFromNaming(e, index_, item, plan, dir_, dirPath_);
    }

    const QByteArray from = encoded(hidden_);
    auto stillOurs = [&] {
        int e = 0;
        if (hiddenIsOurs(&e)) return;
        if (e != 0 && e != ENOENT) throw errorFromErrno(e, plan);
        throw busy(item, plan);  // the hidden name was removed or replaced: not what was read back
    };
    stillOurs();
    if (Seam::renameat2(index_, dir_, from.constData(), dir_, to.constData(), RENAME_NOREPLACE) == 0) {
        named_ = true;
        return std::nullopt;
    }
    int e = errno;
    if (e == EEXIST) throw appeared(item, plan);
    if (!cannotDoIt(e)) throw errorFromNaming(e, index_, item, plan, dir_, dirPath_);

    // A hard link to the final name, then the hidden name goes.
    if (Seam::linkat(index_, dir_, from.constData(), dir_, to.constData(), 0) == 0) {
        named_ = true;
        if (Seam::unlinkat(index_, dir_, from.constData(), 0) != 0 && errno != ENOENT) return hiddenPath();
        removeCompanion(hidden_);
        return std::nullopt;
    }
    e = errno;
    if (e == EEXIST) throw appeared(item, plan);
    if (!noHardLinks(e)) throw errorFromNaming(e, index_, item, plan, dir_, dirPath_);

    // No hard links either: a plain rename, once the final name was seen free twice.
    for (int look = 0; look < 2; ++look) {
        struct stat st {};
        if (::fstatat(dir_, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) throw appeared(item, plan);
        if (errno != ENOENT) throw errorFromNaming(errno, index_, item, plan, dir_, dirPath_);
    }
    stillOurs();
    if (Seam::renameat2(index_, dir_, from.constData(), dir_, to.constData(), 0) != 0) {
        e = errno;
        if (e == EEXIST) throw appeared(item, plan);
        throw errorFromNaming(e, index_, item, plan, dir_, dirPath_);
    }
    named_ = true;
    // A look that fails (the drive stopped answering) is the drive's failure;
    // only a look that finds another file under the name is a wrong file.
    struct stat st {};
    if (Seam::fstatat(Seam::Call::lookNamed, index_, dir_, to.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        throw errorFromErrno(errno, plan);
    if (st.st_dev != device_ || st.st_ino != inode_)
        throw CopyError(CopyError::Kind::other,
                        QStringLiteral("what got the name %1 isn't the copy that was checked").arg(item.name), std::nullopt,
                        about(item, plan));
    return std::nullopt;
}

std::optional<QString> TempFile::discard() {
    std::optional<QString> left;
    if (!unnamed_ && !named_ && (write_ >= 0 || hold_ >= 0)) left = removeHidden();
    // Closed only now: the lock is held until the name is gone.
    closeQuietly(write_);
    closeQuietly(hold_);
    return left;
}

CopyError TempFile::abandon(CopyError error) {
    if (auto left = discard()) error.leftover = left;
    return error;
}

std::optional<QString> TempFile::removeHidden() {
    // A file whose identity was never read cannot be told from another's: it may still be there.
    std::optional<QString> left = hiddenPath();
    int e = 0;
    if (identified_) {
        // Removed only when the name is still this file.
        if (hiddenIsOurs(&e)) {
            if (Seam::unlinkat(index_, dir_, encoded(hidden_).constData(), 0) == 0) {
                removeCompanion(hidden_);
                left.reset();
            } else if (errno == ENOENT) {
                left.reset();
            }
        } else if (e == 0 || e == ENOENT) {
            left.reset();  // gone, or the name is another copy's now
        }  // else it could not be checked: it may still be there
    }
    if (left) qCWarning(lcCopy) << "the hidden copy" << *left << "could not be removed";
    return left;
}

void TempFile::removeCompanion(const QString& name) {
    const QByteArray companion = encoded(QStringLiteral("._") + name);
    struct stat st {};
    if (::fstatat(dir_, companion.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_size <= 1048576)
        ::unlinkat(dir_, companion.constData(), 0);
}

bool TempFile::stillMountedAt(const QString& mount) const {
    const QByteArray top = encoded(mount);
    // Where the system tells no mount ids, the top's device number alone.
    const std::optional<MountPlace> now = MountPlace::of(mount), file = MountPlace::of(hold_);
    if (!now || !file || now->device != topDevice_) return false;
    if (!now->sameVolume(*file)) return false;
    // A FUSE volume whose daemon died keeps its place; its own statfs tells.
    struct statvfs fs {};
    return ::statvfs(top.constData(), &fs) == 0 || errno != ENOTCONN;
}

int TempFile::syncFolder() { return VerifiedCopy::syncFolder(dir_, dirPath_, index_); }

std::optional<int64_t> TempFile::changeTime() const {
    struct stat st {};
    if (hold_ < 0 || ::fstat(hold_, &st) != 0) return std::nullopt;
    const int64_t ns = ReadOnlyFile::nanosSince1970(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    if (ns == 0) return std::nullopt;
    return ns;
}

}  // namespace VerifiedCopy
