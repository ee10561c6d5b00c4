#pragma once
#include <QString>
#include <optional>

class Catalog;

// Whether folders may be made on a drive: its UUID is not empty, its catalog
// record has the working role, and the volume at the mount point carries that
// UUID (a folder on this computer used as a drive is recognised by its path).
// False on any catalog or volume failure; never throws.
namespace ShootDrive {
bool isWorking(const QString& driveUUID, const std::optional<QString>& mountPoint, Catalog& catalog);
}
