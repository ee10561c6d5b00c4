#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace wendle {

class CardItem;
class LiftShadow;

// The lifted look of a free card while it is dragged: a little larger about
// its centre, with a soft shadow falling below it; at rest, as it is. A card
// moved alone is lifted while it is held; a card of a dragged group while the
// group stands away from where it started.
class DragLift {
public:
    static constexpr double kScale = 1.025;
    static constexpr double kShadowOpacity = 0.24;
    static constexpr double kShadowRadius = 22;
    static constexpr QPointF kShadowOffset{0, 14};

    // Whether a card is drawn lifted: `grabbed` when it is held itself, `group`
    // the translation of the group it belongs to when `inGroup` (a part that
    // is not a number counts as moved).
    static bool lifted(bool inGroup, bool grabbed, QSizeF group);
    // Gives the card the lifted look, or takes it away.
    static void apply(CardItem& item, bool lifted);
    // The shadow of a lifted card; none at rest.
    static LiftShadow* shadowOf(const CardItem& item);
    // A soft shadow of the rectangle, `drop` below it, reaching `radius` around.
    static void paintShadow(QPainter& p, const QRectF& rect, double opacity, double radius, double drop);
};

}  // namespace wendle
