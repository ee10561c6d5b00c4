#include "VeskarCore/Folders/MediaNames.h"

namespace MediaNames {

bool namesCameraModel(const QString&) {
    // The camera-name table belongs to the camera-media code; until it is linked
    // in, no folder is recognised by model name (the word rules still apply).
    return false;
}

}  // namespace MediaNames
