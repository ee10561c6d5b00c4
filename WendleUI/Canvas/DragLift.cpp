#include "WendleUI/Canvas/DragLift.h"

#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LiftShadow.h"

#include <QPainter>

namespace wendle {

bool DragLift::lifted(bool inGroup, bool grabbed, QSizeF group) {
    if (!inGroup) return grabbed;
    // Not-a-number compares unequal to zero, so it counts as moved.
    return grabbed || group.width() != 0 || group.height() != 0;
}

LiftShadow* DragLift::shadowOf(const CardItem& item) {
    for (QGraphicsItem* child : item.childItems())
        if (auto* shadow = dynamic_cast<LiftShadow*>(child)) return shadow;
    return nullptr;
}

void DragLift::apply(CardItem& item, bool lifted) {
    LiftShadow* shadow = shadowOf(item);
    if (lifted == (shadow != nullptr)) return;
    const QRectF frame(0, 0, item.card().width, item.laidOutHeight());
    item.setTransformOriginPoint(frame.center());
    item.setScale(lifted ? kScale : 1.0);
    if (lifted) new LiftShadow(frame, &item);
    else delete shadow;
}

void DragLift::paintShadow(QPainter& p, const QRectF& rect, double opacity, double radius, double drop) {
    // Rings of falling opacity around the rectangle moved down: soft without a blur.
    p.setPen(Qt::NoPen);
    constexpr int rings = 8;
    for (int i = rings; i >= 1; --i) {
        const double spread = radius * i / rings;
        QColor c(Qt::black);
        c.setAlphaF(float(opacity / rings));
        p.setBrush(c);
        p.drawRoundedRect(rect.translated(0, drop).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), spread / 2,
                          spread / 2);
    }
}

}  // namespace wendle
