#pragma once
#include "VeskarCore/Drives/ComputerFolders.h"

#include <QString>

class Catalog;

namespace ComputerFolders {

// Makes a new, empty folder directly in Pictures or Desktop and starts using it
// as a folder on this computer that stands in for a drive. Throws
// NewShoot::ShootError with the sentence for the user, the system's error when
// making the folder fails, or the catalog's error when keeping the root fails
// (the folder stays then, and the error's message says what was made). In a
// home without that folder it is made first, and a refusal after that says it
// was made (it stays).
Root create(const QString& name, Place place, Catalog& catalog, bool userConfirmed);

}  // namespace ComputerFolders
