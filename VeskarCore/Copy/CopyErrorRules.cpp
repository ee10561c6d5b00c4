#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <cerrno>

namespace VerifiedCopy {

namespace {
bool volumeGone(const QString& mount, const QString& uuid) {
    if (!ReadOnlyFile::info(mount)) return true;
    const auto volume = Volumes::at(mount);
    return !volume || volume->uuid != uuid;
}
}  // namespace

bool targetGone(const Plan& plan) { return volumeGone(plan.workingMount, plan.workingUUID); }

bool sourceGone(const Plan& plan) {
    if (plan.cardUUID.isEmpty()) return !ReadOnlyFile::info(plan.cardMount);
    return volumeGone(plan.cardMount, plan.cardUUID);
}

CopyError errorFromErrno(int e, const Plan& plan) {
    using K = CopyError::Kind;
    if (targetGone(plan)) return {K::driveGone, QStringLiteral("%1 was unplugged.").arg(plan.working)};
    if (sourceGone(plan)) return {K::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.card)};
    switch (e) {
    case ENOENT:
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOTCONN:  // a FUSE volume whose daemon went away
        return {K::driveGone, QStringLiteral("%1 stopped responding (unplugged?).").arg(plan.working)};
    case ENOSPC:
    case EDQUOT: return {K::driveFull, QStringLiteral("%1 is full.").arg(plan.working)};
    default: return {K::other, systemText(e)};
    }
}

CopyError errorFromCardErrno(int e, const Plan& plan) {
    if (sourceGone(plan)) return {CopyError::Kind::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.card)};
    return {CopyError::Kind::cardUnreadable,
            QStringLiteral("couldn't be read from %1 (%2).").arg(plan.card, systemText(e))};
}

}  // namespace VerifiedCopy
