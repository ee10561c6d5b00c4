#pragma once
#include <optional>

// Whether the desktop empties the user's trash by itself.
namespace Platform {

// The days after which the desktop removes items from the trash by itself, or
// nothing when it keeps them: GNOME's privacy settings ("remove-old-trash-files",
// "old-files-age"), read each time. Nothing too when those settings are not
// installed (another desktop) or cannot be read.
std::optional<int> trashEmptiesAfterDays();

}  // namespace Platform
