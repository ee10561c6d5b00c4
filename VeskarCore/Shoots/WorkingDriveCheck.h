#pragma once
#include <QString>
#include <optional>

class Catalog;

// Whether folders may be made on a drive: it is mounted now and the working-drive
// rules let Veskar write to it. False on any catalog or volume failure; never throws.
namespace ShootDrive {
bool isWorking(const QString& driveUUID, const std::optional<QString>& mountPoint, Catalog& catalog);
// Why nothing may be made on the working drive mounted there, when that is
// because it is mounted read-only; nothing for any other refusal or failure.
std::optional<QString> readOnlyRefusal(const QString& driveUUID, const QString& mountPoint, Catalog& catalog);
// Throws the ShootError (wrongDrive) of a drive folders may not be made on:
// the working drive mounted read-only is told as that, any other drive by
// `otherwise` (by default, that folders are made only on the working drive).
void requireWorking(const QString& driveUUID, const QString& mountPoint, Catalog& catalog,
                    const std::optional<QString>& otherwise = std::nullopt);
}
