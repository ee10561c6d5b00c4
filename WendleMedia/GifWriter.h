#pragma once
#include <QByteArray>
#include <QImage>
#include <vector>

namespace wendle {

// Animated GIFs of a few small pictures (the loops taken from a board's
// videos): one palette of 252 colours spread evenly over the colour cube,
// ordered dithering, each picture shown for the same time, and the whole
// played again for ever.
namespace GifWriter {

// Empty without pictures. The picture is as large as the largest picture;
// `delay` seconds go in hundredths, at least one.
QByteArray write(const std::vector<QImage>& pictures, double delay);

}  // namespace GifWriter

}  // namespace wendle
