/*
 * Draws a graphics item lifted by a given amount: its scale grows about the centre of its frame,
 * and a LiftShadow child is made, replaced or deleted to match. The shadow is stored nowhere else,
 * so showOn finds it among the item's children at each call. apply only hands the target state to
 * the card's easing, while show draws one amount at once.
 */
#include "WendleUI/Canvas/DragLift.h"

#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LiftEase.h"

#include <QPainter>

namespace wendle {

bool DragLift::lifted(bool inGroup, bool grabbed, QSizeF group) {
    if (!inGroup) return grabbed;
    // Not-a-number compares unequal to zero, so it counts as moved.
    return grabbed || group.width() != 0 || group.height() != 0;
}

LiftShadow* DragLift::shadowOf(const QGraphicsItem& item) {
    for (QGraphicsItem* child : item.childItems())
        if (auto* shadow = dynamic_cast<LiftShadow*>(child)) return shadow;
    return nullptr;
}

void DragLift::apply(CardItem& item, bool lifted) { item.liftEase().lift(lifted); }

void DragLift::show(CardItem& item, double amount) {
    showOn(item, QRectF(0, 0, item.card().width, item.laidOutHeight()), kScale, kShadow, false, amount);
}

void DragLift::showOn(QGraphicsItem& item, const QRectF& frame, double scale, LiftShadow::Look shadowLook, bool aside,
                      double amount) {
    // A scale of 1.025 at amount 0.5 gives 1.0125; amount 0 gives exactly 1.
    const double now = 1 + (scale - 1) * amount;
    item.setTransformOriginPoint(frame.center());
    item.setScale(now);
    LiftShadow* shadow = shadowOf(item);
    if (amount == 0) {
        delete shadow;  // at rest it has no shadow at all
        return;
    }
    // A shadow is built for one frame, so a card whose size changed gets a new one.
    if (shadow && shadow->frame() != frame) {
        delete shadow;
        shadow = nullptr;
    }
    if (!shadow) shadow = new LiftShadow(frame, scale, shadowLook, aside, &item);
    shadow->setAmount(amount, now);
}

void DragLift::paintShadow(QPainter& p, const QRectF& rect, double opacity, double radius, double drop) {
    // Rings of falling opacity around the rectangle moved down: soft without a blur.
    p.setPen(Qt::NoPen);
    constexpr int rings = 8;
    for (int i = rings; i >= 1; --i) {
        const double spread = radius * i / rings;
        QColor c(Qt::black);
        // The rings overlap, so the middle is darkest: opacity 0.24 gives each ring 0.03, and all
        // eight together cover about 0.22.
        c.setAlphaF(float(opacity / rings));
        p.setBrush(c);
        p.drawRoundedRect(rect.translated(0, drop).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), spread / 2,
                          spread / 2);
    }
}

}  // namespace wendle
