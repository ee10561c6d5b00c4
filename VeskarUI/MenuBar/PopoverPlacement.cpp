/*
 * Works out on which screen and at which corner the popover opens, from rectangles alone.
 * anchorSpot() first settles which screen the icon belongs to and may answer with a strip, through
 * spot() when another screen is the target; that strip, or the icon itself, is then the anchor for
 * place().
 */
#include "VeskarUI/MenuBar/PopoverPlacement.h"

#include <algorithm>

namespace PopoverPlacement {

namespace {

// Exclusive right and bottom edges, so widths add up.
int rightEdge(const QRect& r) { return r.x() + r.width(); }
int bottomEdge(const QRect& r) { return r.y() + r.height(); }

bool inLowerHalf(const QRect& button, const QRect& screen) {
    return button.center().y() >= screen.y() + screen.height() / 2;
}

}  // namespace

QRect spot(const QRect& button, const QRect& from, const QRect& to, int thickness) {
    // Icon at x 1800 on a screen from 0 to 1920: 120 from the right edge. On a screen ending at
    // 4480 the strip starts at 4360.
    const int x = rightEdge(to) - (rightEdge(from) - button.x());
    const int y = inLowerHalf(button, from) ? bottomEdge(to) - thickness : to.y();
    return {x, y, button.width(), thickness};
}

std::optional<QRect> anchorSpot(const std::optional<QRect>& own, const QList<QRect>& screens,
                                const std::optional<QRect>& target, const QRect& button, int thickness) {
    std::optional<QRect> source;
    if (own && own->contains(button)) {
        source = own;
    } else {
        // A screen that holds the icon; else, of the screens under it, the highest.
        const int midX = button.x() + button.width() / 2;
        for (const QRect& s : screens) {
            // A screen that holds the icon ends the search and replaces a candidate found earlier.
            if (s.contains(button)) {
                source = s;
                break;
            }
            if (s.x() > midX || midX >= rightEdge(s)) continue;
            if (s.y() < button.y() - 1) continue;  // its top edge is above the icon
            // Smaller y is higher; of screens equally high the first listed stays.
            if (!source || s.y() < source->y()) source = s;
        }
    }
    if (!source) return std::nullopt;
    if (target && *target != *source) return spot(button, *source, *target, thickness);
    if (source->contains(button)) return std::nullopt;
    return QRect(button.x(), source->y(), button.width(), thickness);
}

QPoint place(const QRect& anchor, const QRect& available, const QSize& size) {
    int x = anchor.x() + anchor.width() / 2 - size.width() / 2;
    // The left edge is applied last, so it wins when the popover is wider than the area. Area 0 to
    // 1000, width 300, anchor centred at 960: 810 is pulled back to 700.
    x = std::max(available.x(), std::min(x, rightEdge(available) - size.width()));
    const bool fromBottom = inLowerHalf(anchor, available);
    int y = fromBottom ? anchor.y() - gap - size.height() : bottomEdge(anchor) + gap;
    y = std::max(available.y(), std::min(y, bottomEdge(available) - size.height()));
    return {x, y};
}

QPoint topRight(const QRect& available, const QSize& size) {
    return {std::max(available.x(), rightEdge(available) - gap - size.width()), available.y() + gap};
}

std::optional<int> builtInPick(const QStringList& names, const QString& builtIn, int primary) {
    if (names.isEmpty()) return std::nullopt;
    if (!builtIn.isEmpty()) {
        const qsizetype at = names.indexOf(builtIn);
        if (at >= 0) return int(at);
    }
    // The empty list has returned above, as clamp needs an upper bound not below 0. With two
    // screens, -1 gives 0 and 5 gives 1.
    return std::clamp(primary, 0, int(names.size()) - 1);
}

}  // namespace PopoverPlacement
