/*
 * Scales the image until it covers the box, centres it and clips the rest: a 200 by 100 image in a
 * 100 by 100 box loses 50 on the left and right.
 */
#include "WendleUI/Small/FillImage.h"

#include <QPainter>

namespace wendle {

void drawFilling(QPainter* p, const QImage& image, const QRectF& box) {
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
    p->save();
    p->setClipRect(box);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(target, image);
    p->restore();
}

}  // namespace wendle
