#include "WendleUI/Canvas/LiftShadow.h"

#include "WendleUI/Canvas/DragLift.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace wendle {

LiftShadow::LiftShadow(const QRectF& frame, double grown, Look full, bool aside, QGraphicsItem* parent)
    : QGraphicsItem(parent), frame_(frame), full_(full), aside_(aside) {
    grown_ = QRectF(0, 0, frame.width() * grown, frame.height() * grown);
    grown_.moveCenter(frame.center());
    setTransformOriginPoint(frame.center());
    setFlag(ItemStacksBehindParent);
    setAcceptedMouseButtons(Qt::NoButton);
    setEnabled(false);
    // Drawn once into a picture that each drag step only moves: its soft rings
    // are many large translucent fills, too dear to lay down at every step.
    setCacheMode(DeviceCoordinateCache);
}

// Only moves, fades and undoes the item's scale: the picture in device pixels
// stays as it was drawn (the two scales meet in a plain shift).
void LiftShadow::setAmount(double amount, double scale) {
    amount_ = std::clamp(amount, 0.0, 1.0);
    setScale(1 / scale);
    setOpacity(amount_);
    setPos(0, full_.drop * (amount_ - 1));
}

LiftShadow::Look LiftShadow::look() const { return {full_.opacity * amount_, full_.radius, full_.drop * amount_}; }

QRectF LiftShadow::boundingRect() const {
    const double r = full_.radius;
    return grown_.translated(0, full_.drop).adjusted(-r, -r, r, r);
}

void LiftShadow::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    if (aside_) {
        QPainterPath outside;
        outside.addRect(boundingRect());
        QPainterPath own;
        own.addRect(grown_);
        painter->setClipPath(outside.subtracted(own));
    }
    DragLift::paintShadow(*painter, grown_, full_.opacity, full_.radius, full_.drop);
}

}  // namespace wendle
