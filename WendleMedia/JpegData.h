#pragma once
#include <QByteArray>
#include <QImage>

namespace wendle {

// The planning area's one JPEG encoder: stills, edited pictures and web copies
// all come out of here. Quality 0 to 1 (round(quality × 100) for the writer);
// empty when no JPEG can be made. Keeps no state; any thread.
QByteArray jpegData(const QImage& picture, double quality);

}  // namespace wendle
