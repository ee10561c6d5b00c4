/*
 * Measures how far a board's content reaches left of or above 0, then moves everything by that one
 * distance. Section frames are worked out once, before any change, and serve both the measuring
 * and the storing of default places. All parts get the same shift, which keeps their places
 * relative to each other.
 */
#include "WendleCore/Layout/CanvasShift.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSize.h"

#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// The least finite coordinates met, starting from (0, 0).
struct Least {
    // Starting at 0 means the result is never positive, so content already on the canvas asks for
    // no shift.
    double x = 0, y = 0;
    void take(double px, double py) {
        if (std::isfinite(px)) x = std::min(x, px);
        if (std::isfinite(py)) y = std::min(y, py);
    }
};

Least leastOf(const Board& board, const SectionFrameMap& frames) {
    Least least;
    for (const BoardSection& s : board.sections) {
        const auto frame = frames.constFind(s.id);
        if (frame == frames.constEnd()) continue;
        least.take(frame->minX(), frame->minY());
        // Boxes can stick out of their section, so they are measured too. Their coordinates are
        // relative to the section, so they need no shift of their own later.
        if (s.boxes)
            for (const auto& [key, box] : *s.boxes)
                least.take(frame->minX() + box.x, frame->minY() + SectionSize::titleStrip + box.y);
    }
    // A card with a parent is skipped here and in the move below.
    for (const FreeCard& c : board.free)
        if (!c.parent) least.take(c.x, c.y);
    const Point title = board.titlePoint();
    least.take(title.x, title.y);
    for (const Line& l : board.lines) {
        least.take(l.x1, l.y1);
        least.take(l.x2, l.y2);
    }
    return least;
}

}  // namespace

Point shiftOntoCanvas(Board& board) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    const Least least = leastOf(board, frames);
    // Rounded up to whole points: a least x of -12.3 gives a shift of 13, which puts that edge at
    // 0.7.
    const double dx = std::max(std::ceil(-least.x), 0.0), dy = std::max(std::ceil(-least.y), 0.0);
    // Too large a shift on either axis cancels both, before anything has been written.
    if (!(dx > 0 || dy > 0) || dx > CanvasShift::largest || dy > CanvasShift::largest) return {};
    for (BoardSection& s : board.sections) {
        const auto frame = frames.constFind(s.id);
        // A default place that overflowed to infinity (after sections of absurd
        // widths) stays a default: a board holding it could not be written.
        if ((!s.x || !s.y) && frame != frames.constEnd() && std::isfinite(frame->minX()) &&
            std::isfinite(frame->minY())) {
            // A section without a full stored place has nothing to add the shift to, so its frame
            // from before the shift is stored first. Both coordinates are written even if only one
            // was absent.
            s.x = frame->minX();
            s.y = frame->minY();
        }
        if (s.x) *s.x += dx;
        if (s.y) *s.y += dy;
    }
    for (FreeCard& c : board.free) {
        if (c.parent) continue;
        c.x += dx;
        c.y += dy;
    }
    const auto shiftLine = [&](Line& l) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    };
    for (Line& l : board.lines) shiftLine(l);
    // What the trash holds comes back beside what stayed: it moves with it.
    if (board.trash)
        for (TrashItem& item : *board.trash) {
            if (item.card && !item.card->parent) {
                item.card->x += dx;
                item.card->y += dy;
            }
            // These lines move whether or not the item's card does.
            for (Line& l : item.lines) shiftLine(l);
        }
    const Point title = board.titlePoint();
    board.setTitlePoint({title.x + dx, title.y + dy});
    return {dx, dy};
}

}  // namespace wendle
