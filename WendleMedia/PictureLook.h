#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QByteArray>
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

// The quality of edited pictures and web copies as JPEG.
inline constexpr double kJpegQuality = 0.82;

// Encoded picture bytes (any format Qt reads, within the process's allocation
// limit) read upright (the file's own orientation applied) and at most
// `longest` pixels on their longest side (never enlarged), then `apply`, as a
// JPEG at kJpegQuality. The size is set before decoding, so a large photo is
// never decoded whole when the reader can shrink it on the way. Empty when the
// bytes are no picture, are too large to decode, or no JPEG can be made.
QByteArray jpeg(const QByteArray& bytes, const std::optional<PictureEdits>& edits, int longest);

}  // namespace PictureLook
}  // namespace wendle
