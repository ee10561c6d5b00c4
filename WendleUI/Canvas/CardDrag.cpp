/*
 * Works out where a dragged card goes, without writing to the board. The constructor records the
 * card's frame and its snap targets once, so board changes during the drag are not seen; follow()
 * then updates the pointer and the snap, and offset() adds the two.
 */
#include "WendleUI/Canvas/CardDrag.h"

#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <cmath>

namespace wendle {

CardDrag::CardDrag(const Board& board, const QUuid& card, const CardHeights& heights, Mode mode, Point start)
    : card_(card), mode_(mode), start_(start), at_(start) {
    for (const FreeCard& c : board.free) {
        if (c.id == card) {
            inColumn_ = c.parent.has_value();
            frame_ = FreeLayout::frame(c, heights);
        } else if (!c.parent) {
            targets_.push_back(FreeLayout::frame(c, heights));
        }
    }
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections)
        if (frames.contains(section.id)) targets_.push_back(frames.value(section.id));
}

bool CardDrag::follow(Point at, std::optional<double> reach) {
    at_ = at;
    // A move of (2, 3) is about 3.6 points and still a click; (3, 3) is about 4.2 and starts the
    // drag. Once started, coming back near the start does not undo it.
    if (!started_ && std::hypot(at.x - start_.x, at.y - start_.y) < kStart) return false;
    started_ = true;
    if (mode_ == Mode::group || inColumn_ || !reach) {
        // Clears the last snap, whose shift and guides would otherwise linger.
        snap_ = {};
    } else {
        const Point t = raw();
        // Snaps from the original frame plus the raw movement, so earlier snaps do not add up.
        snap_ = CardSnap::snap(frame_.offset(t.x, t.y), targets_, *reach);
    }
    return true;
}

Point CardDrag::offset() const {
    const Point t = raw();
    return {t.x + snap_.dx, t.y + snap_.dy};
}

}  // namespace wendle
