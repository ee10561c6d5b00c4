/*
 * Geometry for drawing lines and for arranging cards. A line's end is turned onto the nearest
 * eighth of a circle, and a connector runs straight between two cards that share enough of a band,
 * else along the line between their centres. Card rows are filled in reading order, with results
 * stored by list index so callers can match them to their input.
 */
#include "WendleCore/Layout/Tidy.h"

#include <algorithm>
#include <cmath>

namespace wendle {
namespace LineSnap {

Snapped snap(Point from, Point to, bool force, double tolerance) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negated test so that a NaN length also leaves the end alone.
    if (!(length > 4)) return {to, false};
    const double step = 0.7853981633974483;
    const double angle = std::atan2(dy, dx);
    const double snapped = std::round(angle / step) * step;
    // An angle of 0.87 rounds to one step, 0.785, so it snaps when the tolerance is above about
    // 0.085.
    if (force || std::abs(angle - snapped) < tolerance)
        return {{from.x + std::cos(snapped) * length, from.y + std::sin(snapped) * length}, true};
    return {to, false};
}

namespace {

Point exitPoint(const Rect& r, Point target, double pad) {
    const Point c{r.midX(), r.midY()};
    double dx = target.x - c.x, dy = target.y - c.y;
    // Coinciding centres give no direction, so the centre itself is returned.
    if (dx == 0 && dy == 0) return c;
    // A tiny value avoids dividing by zero and makes this axis's factor huge, so the other axis
    // decides.
    if (dx == 0) dx = 0.000000001;
    if (dy == 0) dy = 0.000000001;
    // The smaller factor is the padded side met first. For a 100 by 60 card, pad 10 and a target
    // 120 right and 40 down: min(60 / 120, 40 / 40) = 0.5, so the line leaves 60 right and 20
    // down.
    const double s = std::min(std::abs((pad + r.w() / 2) / dx), std::abs((pad + r.h() / 2) / dy));
    return {c.x + s * dx, c.y + s * dy};
}

}  // namespace

std::pair<Point, Point> connect(const Rect& a, const Rect& b, double pad) {
    const double bandTop = std::max(a.minY(), b.minY()), bandBottom = std::min(a.maxY(), b.maxY());
    // Cards spanning 0 to 100 and 60 to 200 share 40 points, so the connector runs level at 80.
    if (bandBottom - bandTop > 16) {
        const double y = (bandBottom + bandTop) / 2;
        if (a.minX() < b.minX()) return {{a.maxX() + pad, y}, {b.minX() - pad, y}};
        return {{a.minX() - pad, y}, {b.maxX() + pad, y}};
    }
    const double bandLeft = std::max(a.minX(), b.minX()), bandRight = std::min(a.maxX(), b.maxX());
    if (bandRight - bandLeft > 16) {
        const double x = (bandRight + bandLeft) / 2;
        if (a.minY() < b.minY()) return {{x, a.maxY() + pad}, {x, b.minY() - pad}};
        return {{x, a.minY() - pad}, {x, b.maxY() + pad}};
    }
    return {exitPoint(a, {b.midX(), b.midY()}, pad), exitPoint(b, {a.midX(), a.midY()}, pad)};
}

}  // namespace LineSnap

namespace Tidy {

namespace {
bool comesBefore(const Rect& a, const Rect& b) {
    // Tops at 0, 30 and 60 with lefts 200, 100 and 0 form a circle: the second precedes the first,
    // the third the second, yet the first the third.
    if (std::abs(a.minY() - b.minY()) > 40) return a.minY() < b.minY();
    return a.minX() < b.minX();
}
}  // namespace

namespace {

// The cards' positions in the list, in reading order.
std::vector<std::size_t> readingOrderOf(const std::vector<Card>& cards) {
    // Hand-written on purpose: a library sort with a test that is not a strict
    // weak order is undefined behaviour.
    std::vector<std::size_t> order(cards.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = 1; i < order.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && comesBefore(cards[order[i]].frame, cards[order[j - 1]].frame)) --j;
        if (j != i) std::rotate(order.begin() + static_cast<std::ptrdiff_t>(j),
                                order.begin() + static_cast<std::ptrdiff_t>(i),
                                order.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return order;
}

}  // namespace

std::vector<Card> readingOrder(std::vector<Card> cards) {
    std::vector<Card> out;
    out.reserve(cards.size());
    for (const std::size_t i : readingOrderOf(cards)) out.push_back(std::move(cards[i]));
    return out;
}

std::vector<Point> rows(const std::vector<Card>& cards, Point origin, double maxWidth, double gap, double rowGap) {
    std::vector<Point> out(cards.size());
    double x = origin.x, y = origin.y, rowHeight = 0;
    for (const std::size_t i : readingOrderOf(cards)) {
        const double w = cards[i].frame.w(), h = cards[i].frame.h();
        // With width 900 and gap 28, 400-wide cards go at 0 and 428; a third would end at 1256 and
        // wraps. A card wider than the limit stands alone in its row.
        if (x > origin.x && x + w > origin.x + maxWidth) {
            y += rowHeight + rowGap;
            x = origin.x;
            rowHeight = 0;
        }
        out[i] = {x, y};
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    return out;
}

}  // namespace Tidy
}  // namespace wendle
