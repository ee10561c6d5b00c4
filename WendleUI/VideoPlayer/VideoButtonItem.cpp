/*
 * Draws a round or rounded button and runs a callback when it is clicked. One path serves both
 * looks and touch: paint() fills the outline from shape(), and a release is tested against it.
 */
#include "WendleUI/VideoPlayer/VideoButtonItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace wendle {

VideoButtonItem::VideoButtonItem(QGraphicsItem* parent, Shape shape, QSizeF size)
    : QGraphicsItem(parent), shape_(shape), size_(size) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    // Drawn once, not with every picture of the video beneath.
    setCacheMode(DeviceCoordinateCache);
    setCursor(Qt::PointingHandCursor);
}

void VideoButtonItem::setGlyph(Glyph glyph) {
    // Because the drawing is cached, the old glyph would stay on screen without the update() that
    // follows.
    glyph_ = std::move(glyph);
    update();
}

QRectF VideoButtonItem::boundingRect() const { return QRectF(QPointF(0, 0), size_); }

QPainterPath VideoButtonItem::shape() const {
    QPainterPath path;
    if (shape_ == Shape::circle) path.addEllipse(boundingRect());
    else path.addRoundedRect(boundingRect(), 6, 6);
    return path;
}

void VideoButtonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape(), QColor(0, 0, 0, 128));
    if (glyph_) glyph_(*painter, boundingRect().center());
    painter->restore();
}

// Accepting the press makes this item the mouse grabber, so the release comes here even from
// outside the shape.
void VideoButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void VideoButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    event->accept();
    // A press dragged off the shape before release does nothing.
    if (shape().contains(event->pos()) && action_) action_();
}

}  // namespace wendle
