#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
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

CopyError errorFromCardErrno(int e, const Plan& plan) {
    const Details source{.drive = plan.sourceName(), .errorNumber = e};
    if (sourceWentAway(e) || sourceGone(plan))
        return {CopyError::Kind::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.sourceName()), std::nullopt, source};
    return {CopyError::Kind::cardUnreadable,
            QStringLiteral("couldn't be read from %1 (%2).").arg(plan.sourceName(), systemText(e)), std::nullopt, source};
}

}  // namespace VerifiedCopy
