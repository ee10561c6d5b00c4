#pragma once
#include <QString>
#include <system_error>

// Making one empty folder on a drive: the folder alone (its parent must be
// there), default attributes, never over anything that is already at the path.
namespace ShootFolderMaking {
// Makes the folder on `drive` (the name sentences give the drive). Throws
// NewShoot::ShootError (nameRefused) when the drive's file system can't hold
// the folder's name while its parent still answers (exFAT through FUSE says
// "no such file" for a character it forbids); else FolderSystemError (a
// std::system_error) with the system's error when the folder cannot be made,
// as for no room or a drive gone.
// `madeBefore` is how many folders the same call already made: either refusal
// then says they stay, as every other stop part-way through does.
void makeOne(const QString& absolutePath, const QString& drive, qsizetype madeBefore = 0);

// " Made so far: N empty folder(s)." for the end of a refusal after N folders
// were made; empty when none were.
QString madeSoFar(qsizetype madeBefore);
}  // namespace ShootFolderMaking
