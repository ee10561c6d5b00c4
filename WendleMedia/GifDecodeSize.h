#pragma once
#include <QIODevice>
#include <QSize>
#include <optional>

namespace wendle {

// The size a GIF's first picture is decoded at, told by its blocks alone: the
// GIF's screen, whatever size its frames are, or, on a side the screen says
// is 0, the first frame's reach on that side. A few dozen bytes can name a
// screen of 65535 pixels square that way.
namespace GifDecodeSize {

// The size for the GIF on `device` (open for reading; only peeked at, so left
// where it was); none when its blocks cannot be followed up to its first frame.
std::optional<QSize> decodedSize(QIODevice* device);

}  // namespace GifDecodeSize
}  // namespace wendle
