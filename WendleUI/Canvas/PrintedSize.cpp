/*
 * Shrinks a picture to the pixels its printed spot needs and never enlarges one; a null picture or
 * an empty spot gets the picture back as it came.
 */
#include "WendleUI/Canvas/PrintedSize.h"

#include <cmath>

namespace wendle {
namespace PrintedSize {

QImage capped(const QImage& image, QSizeF points) {
    if (image.isNull() || points.isEmpty()) return image;
    // Filling the spot: the picture's shorter fit decides.
    const QSizeF filled = QSizeF(image.size()).scaled(points * kDotsPerPoint, Qt::KeepAspectRatioByExpanding);
    if (filled.width() >= image.width() || filled.height() >= image.height()) return image;
    // Rounded up, so a fraction of a pixel never leaves it short of the spot.
    return image.scaled(QSize(int(std::ceil(filled.width())), int(std::ceil(filled.height()))), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

}  // namespace PrintedSize
}  // namespace wendle
