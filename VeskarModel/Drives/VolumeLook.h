#pragma once
#include "VeskarModel/Drives/DrivesNow.h"

#include <QString>
#include <optional>

// What a read looks at before and after its scan and check, read off the GUI
// thread: the volume mounted at the mount point, and, when asked for, the
// drives and mounts of now (none when a refresh since has read them later).
struct VolumeLook {
    std::optional<QString> there;
    std::optional<DrivesNow> drives;
};
