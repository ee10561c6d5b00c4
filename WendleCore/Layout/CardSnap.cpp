/*
 * Holds the geometry of free cards: their frames, hit testing and starting places, and the
 * arithmetic for snapping, aligning and spacing rectangles. Nothing here changes a board; the
 * functions return places, offsets or guides for the caller to apply. Snapping searches each axis
 * on its own and then builds the guides from the rectangle as moved on both. Aligning and spacing
 * give every rectangle a new top-left corner.
 */
#include "WendleCore/Layout/CardSnap.h"

#include <algorithm>
#include <cmath>

namespace wendle {
namespace FreeLayout {

Rect frame(const FreeCard& card, std::optional<double> height) {
    return Rect(card.x, card.y, card.width, height.value_or(estimatedHeight(card.kind)));
}

// A card without a measured height falls back to the estimate for its kind.
Rect frame(const FreeCard& card, const CardHeights& heights) {
    const auto it = heights.constFind(card.id);
    return frame(card, it == heights.constEnd() ? std::nullopt : std::optional<double>(*it));
}

// Searches from the end of the list, so of overlapping cards the later one wins. Without `kinds`
// any kind matches; an empty set matches none.
std::optional<QUuid> cardAt(Point p, const SharedList<FreeCard>& cards, const CardHeights& heights,
                            std::optional<QUuid> excluding, const std::optional<std::set<FreeKind>>& kinds) {
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (it->parent) continue;
        if (excluding && it->id == *excluding) continue;
        if (kinds && !kinds->contains(it->kind)) continue;
        if (frame(*it, heights).contains(p)) return it->id;
    }
    return std::nullopt;
}

Rect bounds(const SharedList<FreeCard>& cards, const CardHeights& heights) {
    Rect out = Rect::null();
    for (const FreeCard& c : cards)
        if (!c.parent) out = out.united(frame(c, heights));
    return out;
}

Point spot(Point near, std::int64_t index, FreeKind kind) {
    // Successive cards step 26 right and down, and every sixth starts over: index 5 is offset by
    // 130, index 6 by 0 again.
    const double s = 26.0 * static_cast<double>(index % 6);
    return {near.x - defaultWidth(kind) / 2 + s, near.y - 60 + s};
}

// `top` is the middle of the grid's upper edge, not a corner. A single picture gets a larger frame
// of its own: an aspect of 2 gives 300 × 150.
std::vector<Rect> grid(const std::vector<double>& aspects, Point top, double gap) {
    std::vector<Rect> out;
    if (aspects.empty()) return out;
    if (aspects.size() == 1) {
        const double a = MediaItem::shownAspect(aspects[0]);
        const double w = a >= 1 ? 300 : 200;
        out.emplace_back(top.x - w / 2, top.y, w, w / a);
        return out;
    }
    const auto n = static_cast<double>(aspects.size());
    // Six pictures give √9 = 3 columns, and six columns is the most. With a gap of 20, three
    // columns span 760, so the grid starts 380 left of `top`.
    const auto columns = static_cast<std::size_t>(std::min(std::ceil(std::sqrt(1.5 * n)), 6.0));
    const double cell = 240;
    const double left = top.x - (static_cast<double>(columns) * cell + static_cast<double>(columns - 1) * gap) / 2;
    double y = top.y, tallest = 0;
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        const std::size_t column = i % columns;
        if (column == 0 && i > 0) {
            // Heights differ within a row, so the next row starts below the tallest picture of
            // this one.
            y += tallest + gap;
            tallest = 0;
        }
        const double h = cell / MediaItem::shownAspect(aspects[i]);
        out.emplace_back(left + static_cast<double>(column) * (cell + gap), y, cell, h);
        tallest = std::max(tallest, h);
    }
    return out;
}

}  // namespace FreeLayout

namespace CardSnap {

std::optional<Edge> edgeFromName(const QString& name) {
    for (const auto& [e, n] : edgeNames)
        if (name == QLatin1String(n)) return e;
    return std::nullopt;
}

namespace {

struct Best {
    bool found = false;
    // The signed distance to move; `at` is the other rectangle's line that it reaches.
    double d = 0;
    double at = 0;
};

// The three lines of a rectangle across one axis.
std::array<double, 3> linesOf(const Rect& r, bool vertical) {
    // `vertical` refers to the lines, not the movement: vertical lines have x coordinates.
    return vertical ? std::array<double, 3>{r.minX(), r.midX(), r.maxX()}
                    : std::array<double, 3>{r.minY(), r.midY(), r.maxY()};
}

// Compares the three lines of the moving rectangle with the three of each other one and keeps the
// shortest move. With a threshold of 6, a rectangle from 100 to 200 beside one from 205 to 305
// gets a distance of 5, its right edge meeting the other's left.
Best search(const Rect& moving, const std::vector<Rect>& others, double threshold, bool vertical) {
    Best best;
    const auto own = linesOf(moving, vertical);
    for (const Rect& o : others) {
        for (double theirs : linesOf(o, vertical)) {
            for (double mine : own) {
                const double d = theirs - mine;
                // Written as a negation so that a distance that is not a number is skipped as
                // well.
                if (!(std::abs(d) <= threshold)) continue;
                // Strictly shorter, so on a tie the first match found stays.
                if (!best.found || std::abs(d) < std::abs(best.d)) best = {true, d, theirs};
            }
        }
    }
    return best;
}

// The guide runs along the snapped line far enough to cover the moved rectangle and every other
// one with a line there. The tolerance of 0.5 counts lines that coincide only nearly.
Guide guideAt(double at, bool vertical, const Rect& moved, const std::vector<Rect>& others) {
    double from = vertical ? moved.minY() : moved.minX();
    double to = vertical ? moved.maxY() : moved.maxX();
    for (const Rect& o : others) {
        const auto lines = linesOf(o, vertical);
        if (std::none_of(lines.begin(), lines.end(), [&](double l) { return std::abs(l - at) < 0.5; })) continue;
        from = std::min(from, vertical ? o.minY() : o.minX());
        to = std::max(to, vertical ? o.maxY() : o.maxX());
    }
    return Guide{vertical, at, from, to};
}

}  // namespace

Snap snap(const Rect& moving, const std::vector<Rect>& others, double threshold) {
    // Moving horizontally means meeting vertical lines, hence `true` for the x axis.
    const Best horizontal = search(moving, others, threshold, true);
    const Best vertical = search(moving, others, threshold, false);
    Snap out;
    out.dx = horizontal.found ? horizontal.d : 0;
    out.dy = vertical.found ? vertical.d : 0;
    const Rect moved = moving.offset(out.dx, out.dy);
    if (horizontal.found) out.guides.push_back(guideAt(horizontal.at, true, moved, others));
    if (vertical.found) out.guides.push_back(guideAt(vertical.at, false, moved, others));
    return out;
}

// Lines the rectangles up on their common bounds, changing one axis only. Centring spans 0 to 100
// and 50 to 250 uses the middle of 0 to 250, so their left edges become 75 and 25. Rectangles
// already in line are in the result too.
Moves align(const Placed& rects, Edge edge) {
    Moves out;
    if (rects.size() < kFewestAligned) return out;
    double left = rects[0].second.minX(), right = rects[0].second.maxX();
    double top = rects[0].second.minY(), bottom = rects[0].second.maxY();
    for (const auto& [id, r] : rects) {
        left = std::min(left, r.minX());
        right = std::max(right, r.maxX());
        top = std::min(top, r.minY());
        bottom = std::max(bottom, r.maxY());
    }
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    for (const auto& [id, r] : rects) {
        Point p{r.minX(), r.minY()};
        switch (edge) {
        case Edge::left: p.x = left; break;
        case Edge::centre: p.x = cx - r.w() / 2; break;
        case Edge::right: p.x = right - r.w(); break;
        case Edge::top: p.y = top; break;
        case Edge::middle: p.y = cy - r.h() / 2; break;
        case Edge::bottom: p.y = bottom - r.h(); break;
        }
        out[id] = p;
    }
    return out;
}

// Evens out the gaps between the first and last rectangle, which stay where they are apart from
// rounding. Three of width 100 at 0, 150 and 400 span 500, leaving 200 for two gaps, so they go to
// 0, 200 and 400.
Moves distribute(const Placed& rects, bool across) {
    Moves out;
    if (rects.size() < kFewestSpaced) return out;
    std::vector<std::size_t> order(rects.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto key = [&](std::size_t i) { return across ? rects[i].second.minX() : rects[i].second.minY(); };
    const auto size = [&](std::size_t i) { return across ? rects[i].second.w() : rects[i].second.h(); };
    const auto end = [&](std::size_t i) { return across ? rects[i].second.maxX() : rects[i].second.maxY(); };
    // Sorts indices, not the rectangles; those with equal starts keep the order they came in.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    double total = 0;
    for (std::size_t i : order) total += size(i);
    const double start = key(order.front());
    // Measured to the end of the rectangle that starts last, even if another reaches farther. The
    // gap is negative when the sizes add up to more than the span, and the rectangles then overlap
    // evenly.
    const double gap = (end(order.back()) - start - total) / static_cast<double>(order.size() - 1);
    double cursor = start;
    for (std::size_t i : order) {
        const Rect& r = rects[i].second;
        out[rects[i].first] = across ? Point{cursor, r.minY()} : Point{r.minX(), cursor};
        cursor += size(i) + gap;
    }
    return out;
}

}  // namespace CardSnap
}  // namespace wendle
