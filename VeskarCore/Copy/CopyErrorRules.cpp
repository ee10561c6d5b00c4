#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace VerifiedCopy {

namespace {
// A FUSE volume whose daemon died stays in the mount table, and its top
// folder's facts may still come from memory for a while; asking the file
// system itself (statfs always reaches the daemon) tells.
bool answers(const QString& mount) {
    struct statvfs st {};
    return ::statvfs(QFile::encodeName(mount).constData(), &st) == 0 || errno != ENOTCONN;
}

bool volumeGone(const QString& mount, const QString& uuid) {
    if (!ReadOnlyFile::info(mount) || !answers(mount)) return true;
    const auto volume = Volumes::at(mount);
    return !volume || volume->uuid != uuid;
}

// Error numbers that mean the source's volume went away, not that a file is unreadable.
bool sourceWentAway(int e) { return e == ENOTCONN || e == ENODEV || e == ENXIO; }

// What a file system answers when asked for a name it cannot hold: exFAT
// through FUSE says "no such file" for a character it forbids, the kernel's
// FAT and exFAT say "invalid argument", some say "illegal byte sequence".
// Each may also mean a folder or drive that went away: the folder is asked.
bool mayBeTheName(int e) { return e == ENOENT || e == EINVAL || e == EILSEQ || e == ENAMETOOLONG; }

// The folder at `path` is still the one held open and its file system lists
// it: the open and the listing reach the file system itself (a FUSE daemon
// included), not what the system remembers of it.
bool folderAnswers(int index, int folder, const QString& path) {
    struct stat held {}, now {};
    if (::fstat(folder, &held) != 0) return false;
    const int fd = Seam::openat(Seam::Call::lookFolder, index, AT_FDCWD, QFile::encodeName(path).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return false;
    }
    errno = 0;
    const bool listed = ::readdir(listing) != nullptr || errno == 0;
    const bool same = ::fstat(fd, &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
    ::closedir(listing);
    return listed && same;
}

// The characters FAT and exFAT never allow in a name, that the name has.
QString forbiddenIn(const QString& name) {
    static const QString forbidden = QStringLiteral("\"*:<>?\\|");
    QStringList found;
    bool control = false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20) control = true;
        else if (forbidden.contains(c) && !found.contains(QString(c))) found << QString(c);
    }
    for (QString& c : found) c = QStringLiteral("\u201c") + c + QStringLiteral("\u201d");
    if (control) found << QStringLiteral("control characters");
    if (found.size() < 2) return found.value(0);
    const QString last = found.takeLast();
    return found.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

CopyError nameRefused(int e, const Item& item, const Plan& plan) {
    const QString& drive = plan.target.name;
    QString reason;
    if (e == ENAMETOOLONG) reason = QStringLiteral("has a name too long for %1.").arg(drive);
    else if (const QString chars = forbiddenIn(item.name); !chars.isEmpty())
        reason = QStringLiteral("has a name %1 can't hold: it doesn't allow %2 in names.").arg(drive, chars);
    else
        reason = QStringLiteral("has a name %1 can't hold.").arg(drive);
    return {CopyError::Kind::nameRefused, reason, std::nullopt,
            {.path = item.destination(), .drive = drive, .errorNumber = e}};
}
}  // namespace

bool targetGone(const Plan& plan) { return volumeGone(plan.target.mount, plan.target.uuid); }

bool sourceGone(const Plan& plan) {
    if (const auto* folder = plan.from<FolderSource>()) return !ReadOnlyFile::info(folder->folder);
    return volumeGone(plan.sourceMount(), plan.sourceUUID());
}

CopyError errorFromErrno(int e, const Plan& plan) {
    using K = CopyError::Kind;
    const Details target{.drive = plan.target.name, .errorNumber = e};
    if (targetGone(plan)) return {K::driveGone, QStringLiteral("%1 was unplugged.").arg(plan.target.name), std::nullopt, target};
    if (sourceGone(plan))
        return {K::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.sourceName()), std::nullopt,
                {.drive = plan.sourceName(), .errorNumber = e}};
    switch (e) {
    case ENOENT:
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOTCONN:  // a FUSE volume whose daemon went away
        return {K::driveGone, QStringLiteral("%1 stopped responding (unplugged?).").arg(plan.target.name), std::nullopt,
                target};
    case ENOSPC:
    case EDQUOT: return {K::driveFull, QStringLiteral("%1 is full.").arg(plan.target.name), std::nullopt, target};
    default: return {K::other, systemText(e), std::nullopt, target};
    }
}

CopyError errorFromNaming(int e, int index, const Item& item, const Plan& plan, int folder, const QString& folderPath) {
    if (mayBeTheName(e) && folderAnswers(index, folder, folderPath) && !targetGone(plan) && !sourceGone(plan))
        return nameRefused(e, item, plan);
    return errorFromErrno(e, plan);
}

CopyError errorFromCardErrno(int e, const Plan& plan) {
    const Details source{.drive = plan.sourceName(), .errorNumber = e};
    if (sourceWentAway(e) || sourceGone(plan))
        return {CopyError::Kind::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.sourceName()), std::nullopt, source};
    return {CopyError::Kind::cardUnreadable,
            QStringLiteral("couldn't be read from %1 (%2).").arg(plan.sourceName(), systemText(e)), std::nullopt, source};
}

}  // namespace VerifiedCopy
