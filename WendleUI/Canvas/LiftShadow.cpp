#include "WendleUI/Canvas/LiftShadow.h"

#include "WendleUI/Canvas/DragLift.h"

#include <QPainter>

namespace wendle {

LiftShadow::LiftShadow(const QRectF& frame, QGraphicsItem* card) : QGraphicsItem(card), frame_(frame) {
    setFlag(ItemStacksBehindParent);
    setAcceptedMouseButtons(Qt::NoButton);
    setEnabled(false);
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
