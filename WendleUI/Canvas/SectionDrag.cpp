/*
 * Turns pointer positions into the frame a dragged section would have. The constructor reads the
 * board once, follow() updates the live frame at each pointer move, and result() tells at the end
 * whether there is anything to write.
 */
#include "WendleUI/Canvas/SectionDrag.h"

#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"

#include <cmath>

namespace wendle {

bool SectionDrag::onHandle(const Rect& frame, Point at) {
    // For a frame whose corner is at (400, 300) the handle runs from (382, 282) to (406, 306).
    const double right = frame.maxX() + kHandleOut, bottom = frame.maxY() + kHandleOut;
    return Rect(right - kHandle, bottom - kHandle, kHandle, kHandle).contains(at);
}

SectionDrag::SectionDrag(const Board& board, const QUuid& section, bool resizing, Point start)
    : section_(section), resizing_(resizing), start_(start) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    frame_ = frames.value(section);
    for (const BoardSection& s : board.sections)
        if (s.id != section && frames.contains(s.id)) others_.push_back(frames.value(s.id));
}

std::optional<Rect> SectionDrag::follow(Point at, double reach) {
    // Measured from the start of the drag and applied to the starting frame, so snaps never add up
    // from one call to the next.
    const double dx = at.x - start_.x, dy = at.y - start_.y;
    if (resizing_) {
        live_ = SectionSnap::resized(frame_, dx, dy, others_, reach);
    } else if (live_ || std::hypot(dx, dy) >= SectionSnap::kMoveStart) {
        live_ = SectionSnap::moved(frame_, dx, dy, others_, reach);
    }
    return live_;
}

// A drag brought back to where it began gives none: sizing compares only width and height, moving
// only the top left corner.
std::optional<Rect> SectionDrag::result() const {
    if (!live_) return std::nullopt;
    if (resizing_) {
        if (live_->w() == frame_.w() && live_->h() == frame_.h()) return std::nullopt;
    } else if (live_->minX() == frame_.minX() && live_->minY() == frame_.minY()) {
        return std::nullopt;
    }
    return live_;
}

}  // namespace wendle
