#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QString>
#include <map>
#include <vector>

// The drives the volume filter lets through, and where each is mounted now
// (by drive id), as one read of the catalog and the mount table found them.
struct DrivesNow {
    std::vector<DriveRecord> drives;
    std::map<QString, QString> mounts;
};
