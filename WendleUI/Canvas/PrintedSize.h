#pragma once
#include <QImage>
#include <QSizeF>

namespace wendle {

// Pictures on paper carry at most 300 dots an inch of the size they are
// printed at: an 1800-pixel photo in a 200-point tile keeps 833 pixels.
namespace PrintedSize {

inline constexpr double kDotsPerPoint = 300.0 / 72.0;

// The picture scaled down to fill `points` at that density, its aspect kept;
// a picture that is smaller already, unchanged.
QImage capped(const QImage& image, QSizeF points);

}  // namespace PrintedSize
}  // namespace wendle
