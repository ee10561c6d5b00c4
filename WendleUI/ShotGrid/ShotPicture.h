#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace wendle {

// A shot's frame picture in its place. The picture handed out for a cropped
// frame is the crop already: it is drawn whole on black, with bands where its
// shape differs from the place. An uncropped frame fills the place, what
// overflows cut off.
namespace ShotPicture {

// Where the picture of `imageSize` lands in `area`.
QRectF placed(const QRectF& area, QSizeF imageSize, const MediaItem& media);
void paint(QPainter& painter, const QRectF& area, const QImage& image, const MediaItem& media);

}  // namespace ShotPicture
}  // namespace wendle
