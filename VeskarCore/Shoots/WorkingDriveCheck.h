#pragma once
#include <QString>
#include <optional>

class Catalog;

// Whether folders may be made on a drive: it is mounted now and the working-drive
// rules let Veskar write to it. False on any catalog or volume failure; never throws.
namespace ShootDrive {
bool isWorking(const QString& driveUUID, const std::optional<QString>& mountPoint, Catalog& catalog);
}
