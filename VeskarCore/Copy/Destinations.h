#pragma once
#include <QString>
#include <QStringList>

class Catalog;

// Where copies may land on a working drive, and which folders of this
// computer copies may come from.
namespace VerifiedCopy {

// The folder lies inside a project of the drive's folder layout (never at the
// top, in a level folder or in a hidden folder).
bool canCopy(const QString& folder, const QString& drive, Catalog& catalog);
// The folder is a project's Assets folder (the layout's downloads folder name).
bool isAssetsFolder(const QString& folder, const QString& drive, Catalog& catalog);
// The path is on a drive rather than on this computer's own disk: under a
// place where drives are mounted, or on another file system than the home folder's.
bool liesOnDrive(const QString& path);
// The standardized folder is one of the allowed ones, exists, and is not on a drive.
bool isAllowedComputerFolder(const QString& folder, const QStringList& allowed);

}  // namespace VerifiedCopy
