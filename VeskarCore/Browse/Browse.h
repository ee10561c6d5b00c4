#pragma once
#include "VeskarCore/Browse/BrowseRecords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"

#include <QString>
#include <optional>
#include <vector>

// Folder listings and folder trees of catalogued drives, read from the catalog alone,
// so they serve drives that are not plugged in as well. Each entry says which other
// drives (working, backup and unassigned ones) hold every one of its files.
namespace Browse {

// One folder of a drive ("" is the top): its sub-folders, then its counted files.
// Throws Check1::CheckError for a drive the catalog does not know, and the catalog's
// errors unchanged.
BrowseResult list(Catalog& catalog, const QString& drive, const QString& path);

// The header of a drive alone, with no entries. Without a free figure the catalogued one.
BrowseResult summary(const DriveRecord& record, bool pluggedIn, std::optional<int64_t> free = std::nullopt);

// The whole folder tree of a drive; the notes of where else the files are only when
// `alsoOn` is set. An unknown drive gives an empty tree. Throws the catalog's errors.
std::vector<BrowseNode> tree(Catalog& catalog, const QString& drive, bool alsoOn);

}  // namespace Browse
