#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QSet>
#include <QString>

// Reading the folders already on a working drive to find its project folders
// and learn its folder layout. Never writes.
namespace FolderScan {

// Folder names never visited at the top of a drive (compared exactly).
const QSet<QString>& reservedTopNames();

}  // namespace FolderScan
