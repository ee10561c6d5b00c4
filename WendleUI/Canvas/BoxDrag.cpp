/*
 * Turns pointer positions into a snapped frame for one box on the board. The constructor places
 * the board's boxes once, picks out the dragged one and collects the other frames as guides.
 * follow() then works out live_ afresh from the press point and the box's first frame, so snaps
 * don't add up from one call to the next. result() is read last and gives a frame only when the
 * drag changed something.
 */
#include "WendleUI/Canvas/BoxDrag.h"

#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSnap.h"
#include "WendleModel/WendleModel.h"

#include <algorithm>
#include <cmath>

namespace wendle {

// Handles reach past the box's own rectangle: for 200 by 100 the right strip spans x 195 to 205
// and y 20 to 80, and the corner spans 184 to 206 by 84 to 106. A side under 40 points gets a
// strip of zero length, never a negative one.
Rect BoxDrag::handleArea(Grip grip, double width, double height) {
    const double half = kStrip / 2;
    switch (grip) {
    case Grip::right:
        return Rect(width - half, kStripInset, kStrip, std::max(0.0, height - 2 * kStripInset));
    case Grip::bottom:
        return Rect(kStripInset, height - half, std::max(0.0, width - 2 * kStripInset), kStrip);
    case Grip::corner:
        return Rect(width + kCornerOut - kCornerArea, height + kCornerOut - kCornerArea, kCornerArea, kCornerArea);
    case Grip::body:
        break;
    }
    return Rect(0, 0, width, height);
}

Rect BoxDrag::cornerSquare(double width, double height) {
    const Rect area = handleArea(Grip::corner, width, height);
    return Rect(area.midX() - kCorner / 2, area.midY() - kCorner / 2, kCorner, kCorner);
}

std::optional<BoxDrag::Grip> BoxDrag::handleAt(const Rect& frame, Point at) {
    const Point inBox{at.x - frame.minX(), at.y - frame.minY()};
    // The corner lies over the ends of the strips.
    for (const Grip grip : {Grip::corner, Grip::right, Grip::bottom})
        if (handleArea(grip, frame.w(), frame.h()).contains(inBox)) return grip;
    return std::nullopt;
}

BoxDrag::BoxDrag(const Board& board, const QUuid& section, const QString& key, Grip grip, Point start)
    : grip_(grip), start_(start) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    const std::vector<PlacedBox> placed = placedBoxes(board.sections, frames, board, false);
    for (const PlacedBox& p : placed) {
        // The first match wins; without one, box_ keeps its default value and invalid() is true.
        if (p.section == section && p.key == key && !found_) {
            box_ = p;
            found_ = true;
        }
    }
    for (const PlacedBox& p : placed)
        if (p.id() != box_.id()) guides_.push_back(p.frame);
    for (const BoardSection& s : board.sections)
        if (frames.contains(s.id)) guides_.push_back(frames.value(s.id));
    live_ = box_.frame;
}

bool BoxDrag::follow(Point at, double tolerance) {
    const Point by{at.x - start_.x, at.y - start_.y};
    // The distance is taken from the press: 2 across and 2 down is about 2.83 and still waits, 2
    // and 3 is about 3.6 and begins. Once started_ is set, coming back near the press no longer
    // stops the following.
    if (!started_ && !resizing() && std::hypot(by.x, by.y) < kStart) return false;
    started_ = true;
    live_ = resizing() ? resized(by, tolerance) : moved(by, tolerance);
    return true;
}

Rect BoxDrag::moved(Point by, double tolerance) const {
    const Rect f = box_.frame.offset(by.x, by.y);
    return SectionSnap::snapFrame(f, SectionSnap::framesNear(guides_, f, kReach), tolerance, kGap);
}

Rect BoxDrag::resized(Point by, double tolerance) const {
    const bool across = grip_ != Grip::bottom, down = grip_ != Grip::right;
    const Rect& b = box_.frame;
    const Rect grown(b.minX(), b.minY(), b.w() + (across ? by.x : 0), b.h() + (down ? by.y : 0));
    const Point snap = SectionSnap::edgeSnap(grown, SectionSnap::framesNear(guides_, grown, kReach), tolerance, kGap);
    // The smallest size is applied after the snap, so a guide can't pull the box below it; the top
    // left corner stays put.
    return Rect(b.minX(), b.minY(), across ? std::max(grown.width + snap.x, BoxPlacing::smallestWidth) : b.w(),
                down ? std::max(grown.height + snap.y, BoxPlacing::smallestHeight) : b.h());
}

std::optional<Rect> BoxDrag::result() const {
    if (!started_) return std::nullopt;
    const Rect& b = box_.frame;
    const bool changed = resizing() ? (live_.w() != b.w() || live_.h() != b.h())
                                    : (live_.minX() != b.minX() || live_.minY() != b.minY());
    if (!changed) return std::nullopt;
    // live_ is in board points, so the box's origin is taken off to get the section's.
    return live_.offset(-box_.origin.x, -box_.origin.y);
}

void BoxDrag::activate(WendleModel& model, const QUuid& section, const QString& key, bool typing) {
    const ActiveBox next{section, key, typing};
    if (model.activeBox() == next) return;
    model.setSelection(std::nullopt);
    model.setEditing(std::nullopt);
    model.setMarked({});
    model.setActiveBox(next);
}

}  // namespace wendle
