#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/WorkingDrive.h"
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

}  // namespace ShootDrive
