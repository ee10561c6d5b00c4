#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/ReadOnlyFile.h"
#include "VeskarCore/Shoots/ShootListing.h"

namespace ShootDrive {

bool isWorking(const QString& driveUUID, const std::optional<QString>& mountPoint, Catalog& catalog) {
    if (driveUUID.isEmpty() || !mountPoint || mountPoint->isEmpty()) return false;
    try {
        const auto record = catalog.drive(driveUUID);
        if (!record || record->role != DriveRole::working) return false;
        const QString mount = ReadOnlyFile::standardizedPath(*mountPoint);
        if (record->isMacFolder())
            return mount == ReadOnlyFile::standardizedPath(record->lastMount) && ShootListing::isDirectory(mount);
        return ReadOnlyFile::volumeInfo(mount).uuid == driveUUID;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace ShootDrive
