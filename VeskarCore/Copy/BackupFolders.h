#pragma once
#include <QStringList>

class Catalog;
namespace BackupTo { struct Plan; }

// The folders a backup needs on its backup drive, made before anything is copied.
namespace BackupFolders {

// Makes the plan's missing folders on the backup drive, parents first, one at a
// time; folders already there are passed over. The folders above the projects
// are made only when the user said so (`aboveConfirmed`). Returns the folders
// made (relative to the drive's top), in order. Throws NewShoot::ShootError
// with the sentence for the user, or the system's error when making a folder
// fails; folders made before a refusal stay.
QStringList make(const BackupTo::Plan& plan, Catalog& catalog, bool userConfirmed, bool aboveConfirmed);

}  // namespace BackupFolders
