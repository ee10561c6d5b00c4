#pragma once
#include <QString>

class Catalog;

// The folder inside a project on the working drive that sorted downloads go into.
namespace AssetsFolder {

// Finds the project's downloads folder (its name in any letter case) or makes
// it. `shoot` is the project folder relative to the drive's top. Returns the
// folder's absolute path. Throws NewShoot::ShootError with the sentence for the
// user when it may not, or the system's error when making the folder fails.
QString make(const QString& shoot, const QString& mountPoint, const QString& driveUUID, Catalog& catalog,
             bool userConfirmed);

}  // namespace AssetsFolder
