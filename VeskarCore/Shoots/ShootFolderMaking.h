#pragma once
#include <QString>
#include <system_error>

// Making one empty folder on a drive: the folder alone (its parent must be
// there), default attributes, never over anything that is already at the path.
namespace ShootFolderMaking {
// Throws std::system_error with the system's error when the folder cannot be made.
void makeOne(const QString& absolutePath);
}  // namespace ShootFolderMaking
