#include "WendleUI/Canvas/LiftShadow.h"

#include "WendleUI/Canvas/DragLift.h"

#include <QPainter>

namespace wendle {

LiftShadow::LiftShadow(const QRectF& frame, QGraphicsItem* card) : QGraphicsItem(card), frame_(frame) {
    setFlag(ItemStacksBehindParent);
    setAcceptedMouseButtons(Qt::NoButton);
    setEnabled(false);
    // Drawn once into a picture that each drag step only moves: its soft rings
    // are many large translucent fills, too dear to lay down at every step.
    setCacheMode(DeviceCoordinateCache);
}

QRectF LiftShadow::boundingRect() const {
    const double r = DragLift::kShadowRadius;
    return frame_.translated(DragLift::kShadowOffset).adjusted(-r, -r, r, r);
}

void LiftShadow::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    DragLift::paintShadow(*painter, frame_, DragLift::kShadowOpacity, DragLift::kShadowRadius, DragLift::kShadowOffset.y());
}

}  // namespace wendle
