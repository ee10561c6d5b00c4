#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/SortDownloads.h"

// Where a sort copies to: the working drive, the project on it, and whether the
// project already has its Assets folder.
struct SortTarget {
    DriveRecord drive;
    SortDownloads::Shoot shoot;
    bool assetsExists = false;
    bool operator==(const SortTarget&) const = default;
};
