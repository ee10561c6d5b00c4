#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/RefusedName.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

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

// The folder at `path` is still the one held open and its file system lists it.
bool folderAnswers(int index, int folder, const QString& path) {
    struct stat held {}, now {};
    if (::fstat(folder, &held) != 0) return false;
    const int fd = Seam::openat(Seam::Call::lookFolder, index, AT_FDCWD, QFile::encodeName(path).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool same = ::fstat(fd, &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
    return RefusedName::listsAndCloses(fd) && same;
}

CopyError nameRefused(int e, const Item& item, const Plan& plan) {
    const QString& drive = plan.target.name;
    return {CopyError::Kind::nameRefused, RefusedName::reason(e, item.name, drive), std::nullopt,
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
        return {K::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.sourceOpens()), std::nullopt,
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
    if (RefusedName::mayBe(e) && folderAnswers(index, folder, folderPath) && !targetGone(plan) && !sourceGone(plan))
        return nameRefused(e, item, plan);
    return errorFromErrno(e, plan);
}

CopyError errorFromCardErrno(int e, const Plan& plan) {
    const Details source{.drive = plan.sourceName(), .errorNumber = e};
    if (sourceWentAway(e) || sourceGone(plan))
        return {CopyError::Kind::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.sourceOpens()), std::nullopt,
                source};
    return {CopyError::Kind::cardUnreadable,
            QStringLiteral("couldn't be read from %1 (%2).").arg(plan.sourceName(), systemText(e)), std::nullopt, source};
}

}  // namespace VerifiedCopy
