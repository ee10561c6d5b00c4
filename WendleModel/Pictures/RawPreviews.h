#pragma once
#include <QImage>
#include <QString>
#include <optional>

class HelperPool;

namespace wendle {

// Camera raws' pictures for the planning area, read by the media reader
// (veskar-media-reader), so the picture and raw libraries never run in this
// process: the raw's own preview when it is at least 1200 pixels long (its
// camera's JPEG decoded by the reader too, see HelperPictures), else the raw
// decoded whole there. Blocks; any thread but the GUI thread.
namespace RawPreviews {

inline constexpr int kLeastPreview = 1200;

// True for a file whose extension names a camera raw format.
bool isRaw(const QString& path);
// The picture of the raw open as `fd` (a regular file the caller opened at
// `path`), upright, at most `side` pixels on its longest side; none when the
// reader gives none (no preview, no raw data it can decode, no reader, the
// name leading to another file by now). The camera's own preview is decoded
// by a reader of pictures too; only a reader's JPEG, within a picture's worth
// of decoding memory, is decoded here.
std::optional<QImage> read(const QString& path, int fd, int side);
// The same, through the readers of raws `raws` and of pictures `pictures`.
std::optional<QImage> read(HelperPool& raws, HelperPool& pictures, const QString& path, int fd, int side);

}  // namespace RawPreviews

}  // namespace wendle
