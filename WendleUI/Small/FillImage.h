#pragma once
#include <QImage>
#include <QRectF>

class QPainter;

namespace wendle {

// Draws `image` filling `box` (cut to it), keeping its proportions.
void drawFilling(QPainter* p, const QImage& image, const QRectF& box);

}  // namespace wendle
