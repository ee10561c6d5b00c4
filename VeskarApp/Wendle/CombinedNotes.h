#pragma once
#include "VeskarCore/Status/ReleaseNotes.h"

// The what's-new notes the planning area adds to the offload area's own, by
// the version the program reports itself as.
const UpdateNotes::Table& combinedUpdateNotes();
