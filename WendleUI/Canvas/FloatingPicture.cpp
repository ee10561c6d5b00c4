/*
 * Paints a picture enlarged about the centre of its rectangle, over a shadow. grown() gives the
 * enlarged rectangle to both boundingRect() and paint(), so the two agree. The item is cached in
 * device coordinates, so a changed look shows only after update().
 */
#include "WendleUI/Canvas/FloatingPicture.h"

#include "WendleUI/Canvas/DragLift.h"

#include <QPainter>

namespace wendle {

FloatingPicture::FloatingPicture(const MediaItem& item, const QRectF& rect, Lift lift, PictureTile::Pictures pictures,
                                 const CanvasLook& look, QGraphicsItem* parent)
    : QGraphicsItem(parent), item_(item), rect_(rect), lift_(lift), pictures_(std::move(pictures)), look_(look) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setEnabled(false);
    // Drawn once into a picture that each drag step only moves.
    setCacheMode(DeviceCoordinateCache);
}

void FloatingPicture::setLook(const CanvasLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

QRectF FloatingPicture::grown() const {
    // A 100 by 80 rectangle at scale 1.1 becomes 110 by 88, 5 wider on each side and 4 taller
    // above and below.
    QRectF out(0, 0, rect_.width() * lift_.scale, rect_.height() * lift_.scale);
    out.moveCenter(rect_.center());
    return out;
}

QRectF FloatingPicture::boundingRect() const {
    const double r = lift_.shadowRadius;
    // The shadow is shifted down, so the room below is larger: a radius of 20 needs 20 on three
    // sides and 34 underneath.
    return grown().adjusted(-r, -r, r, r + kShadowDrop);
}

void FloatingPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRectF rect = grown();
    DragLift::paintShadow(p, rect, lift_.shadowOpacity, lift_.shadowRadius, kShadowDrop);
    PictureTile::paintPicture(p, pictures_ ? pictures_(item_, mapRectToScene(rect), dpr) : QImage(), rect, look_);
}

}  // namespace wendle
