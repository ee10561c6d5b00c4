#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QImage>
#include <optional>

namespace wendle {

// Draws a picture with the user's edits: quarter turns clockwise, then the
// left-right mirror, then the crop (fractions of the turned and mirrored
// picture). Stored pictures are never changed; every rendering goes through
// here. Keeps no state; any thread.
namespace PictureLook {

// Never fails: a step that cannot be done leaves the picture as it was before
// that step. No edits, or edits that change nothing, give the very same picture.
QImage apply(const QImage& picture, const std::optional<PictureEdits>& edits);

}  // namespace PictureLook
}  // namespace wendle
