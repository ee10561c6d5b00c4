#pragma once
#include "VeskarModel/Drives/DrivesNow.h"

#include <QString>
#include <cstdint>
#include <optional>

// What a read looks at before and after its scan and check, read off the GUI
// thread: the volume mounted at the mount point, and, when asked for, the
// drives and mounts of now with the count of their read (DriveRefresh::ask),
// which publishing them goes by.
struct VolumeLook {
    std::optional<QString> there;
    std::optional<DrivesNow> drives;
    int64_t readAt = 0;
};
