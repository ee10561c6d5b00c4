#pragma once
#include "WendleUI/Canvas/LiftShadow.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace wendle {

class CardItem;

// The lifted look of a free card while it is dragged: a little larger about
// its centre, with a soft shadow falling below it; at rest, as it is. A card
// moved alone is lifted while it is held; a card of a dragged group while the
// group stands away from where it started. The look eases in and out on a
// spring; the card itself follows the pointer without lag.
class DragLift {
public:
    static constexpr double kScale = 1.025;
    static constexpr double kShadowOpacity = 0.24;
    static constexpr double kShadowRadius = 22;
    static constexpr QPointF kShadowOffset{0, 14};
    static constexpr LiftShadow::Look kShadow{kShadowOpacity, kShadowRadius, kShadowOffset.y()};

    // Whether a card is drawn lifted: `grabbed` when it is held itself, `group`
    // the translation of the group it belongs to when `inGroup` (a part that
    // is not a number counts as moved).
    static bool lifted(bool inGroup, bool grabbed, QSizeF group);
    // Eases the card towards the lifted look, or back to rest.
    static void apply(CardItem& item, bool lifted);
    // Draws the card this far lifted (0 at rest, 1 lifted): its scale grown and
    // its shadow strengthened by that share; at 0 it has no shadow.
    static void show(CardItem& item, double amount);
    // The same for any item with this frame (in its own points): grown up to
    // `scale`, its shadow up to `shadow`, drawn only outside the frame when `aside`.
    static void showOn(QGraphicsItem& item, const QRectF& frame, double scale, LiftShadow::Look shadow, bool aside,
                       double amount);
    // The shadow of a lifted card; none at rest.
    static LiftShadow* shadowOf(const QGraphicsItem& item);
    // A soft shadow of the rectangle, `drop` below it, reaching `radius` around.
    static void paintShadow(QPainter& p, const QRectF& rect, double opacity, double radius, double drop);
};

}  // namespace wendle
