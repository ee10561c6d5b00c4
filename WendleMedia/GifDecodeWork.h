#pragma once
#include <QIODevice>

namespace wendle {

// The work decoding a GIF's frames takes, told by walking their codes without
// drawing a pixel. Its reader draws every pixel the codes give, whether or not
// the frame has room for it: a few megabytes of codes that each repeat the
// longest string can hold it for minutes on a frame of ten pixels square.
namespace GifDecodeWork {

// Whether no frame of the GIF on `device` (open for reading; only peeked at,
// so left where it was) gives more than twice the pixels it can show, beside
// a million spare. A GIF cut short is walked as far as it goes; what is no GIF
// is no concern of this.
bool bounded(QIODevice* device);

}  // namespace GifDecodeWork
}  // namespace wendle
