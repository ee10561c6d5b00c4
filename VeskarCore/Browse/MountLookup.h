#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QString>
#include <optional>

namespace Browse {

// Where the drive is mounted now: its remembered mount path first, then every
// entry of the volume roots; a path counts only when the volume filter lets it
// through and the volume there carries the drive's uuid. Failures to read a
// volume's facts count as not mounted.
std::optional<QString> currentMount(const DriveRecord& record);

}  // namespace Browse
