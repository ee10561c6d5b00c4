/*
 * Decides whether folders may be made on a drive and words the refusal. isWorking and
 * readOnlyRefusal turn exceptions into a plain "no" or "nothing" and log them, so requireWorking
 * throws only its own ShootError for a failed catalog or volume query. It asks for the read-only
 * reason only after isWorking has said no.
 */
#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include "Common/Log.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/ShootsLog.h"

namespace ShootDrive {

bool isWorking(const QString& driveUUID, const std::optional<QString>& mountPoint, Catalog& catalog) {
    // Folders are only ever made on a drive that is mounted now.
    if (driveUUID.isEmpty() || !mountPoint || mountPoint->isEmpty()) return false;
    try {
        return WorkingDrive::isWritable(driveUUID, mountPoint, catalog);
    } catch (const std::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("asking whether ") + *mountPoint + QStringLiteral(" is the working drive"));
        return false;
    }
}

std::optional<QString> readOnlyRefusal(const QString& driveUUID, const QString& mountPoint, Catalog& catalog) {
    try {
        // The drive's name is taken from the last part of its mount point, so "/Volumes/Work" is
        // called "Work" in the sentence.
        const WorkingDrive::Refusal refusal =
            WorkingDrive::refusal(driveUUID, ShootListing::lastComponent(mountPoint), mountPoint, catalog);
        if (refusal.kind == WorkingDrive::RefusalKind::readOnly) return refusal.sentence;
    } catch (const std::exception&) {
        Log::passedOver(shootsLog(), QStringLiteral("asking why ") + mountPoint + QStringLiteral(" can't be written to"));
    }
    // Reached for other refusals and for failures alike, which leaves the caller to supply its own
    // words.
    return std::nullopt;
}

void requireWorking(const QString& driveUUID, const QString& mountPoint, Catalog& catalog,
                    const std::optional<QString>& otherwise) {
    if (isWorking(driveUUID, mountPoint, catalog)) return;
    const std::optional<QString> readOnly = readOnlyRefusal(driveUUID, mountPoint, catalog);
    // The read-only sentence wins over the caller's text, and the default text is used only when
    // both are absent.
    throw NewShoot::ShootError(NewShoot::ShootError::Kind::wrongDrive,
                               readOnly ? *readOnly : otherwise.value_or(NewShoot::onlyOnWorkingDriveText()), mountPoint);
}

}  // namespace ShootDrive
