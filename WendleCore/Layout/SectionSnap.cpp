/*
 * Pulls dragged or resized section frames onto the edges of their neighbours. A drag or resize
 * first builds the unsnapped frame, picks the neighbours close to it, finds the smallest
 * correction on each axis, and drops a correction beyond the reach. The two axes are independent,
 * so a frame may snap across and not down.
 */
#include "WendleCore/Layout/SectionSnap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wendle::SectionSnap {

namespace {

// Any finite move beats infinity, and no finite threshold admits it, so an axis without candidates
// ends up with a move of 0.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Keeps `move` when strictly smaller than the best so far.
void consider(double& best, double move) {
    // On equal distances the earlier call wins, so the order of the consider calls sets the
    // precedence.
    if (std::abs(move) < std::abs(best)) best = move;
}

double within(double best, double threshold) { return threshold >= std::abs(best) ? best : 0; }

}  // namespace

// A zoom that is not a number (a view not laid out yet) counts as the floor, as
// the guides do: std::max would hand the NaN on and nothing would ever snap.
double reach(double zoom, bool off) {
    if (off) return 0;
    // Reach shrinks as zoom grows: 3 / 0.5 = 6 board points, and at most 3 / 0.15 = 20.
    return kReach / (std::isnan(zoom) ? kZoomFloor : std::max(zoom, kZoomFloor));
}

std::vector<Rect> framesNear(const std::vector<Rect>& others, const Rect& frame, double within) {
    std::vector<Rect> near;
    for (const Rect& o : others) {
        // Zero when the two frames overlap on this axis.
        const double across = std::max({0.0, o.minX() - frame.maxX(), frame.minX() - o.maxX()});
        const double down = std::max({0.0, o.minY() - frame.maxY(), frame.minY() - o.maxY()});
        if (across < within && down < within) near.push_back(o);
    }
    return near;
}

Rect snapFrame(const Rect& frame, const std::vector<Rect>& candidates, double threshold, double gap) {
    double dx = kNone, dy = kNone;
    for (const Rect& o : candidates) {
        consider(dx, o.minX() - frame.minX());
        consider(dx, o.maxX() - frame.maxX());
        // With a neighbour ending at 500 and a gap of 28, a frame starting at 525 gets a move of
        // +3.
        consider(dx, o.maxX() + gap - frame.minX());
        consider(dx, o.minX() - gap - frame.maxX());
        consider(dy, o.minY() - frame.minY());
        consider(dy, o.maxY() - frame.maxY());
        consider(dy, o.maxY() + gap - frame.minY());
        consider(dy, o.minY() - gap - frame.maxY());
    }
    return frame.offset(within(dx, threshold), within(dy, threshold));
}

Rect moved(const Rect& frame, double dx, double dy, const std::vector<Rect>& others, double reach) {
    const Rect r = frame.offset(dx, dy);
    return snapFrame(r, framesNear(others, r, kNear), reach, kGap);
}

Point edgeSnap(const Rect& frame, const std::vector<Rect>& candidates, double threshold, double gap) {
    double bw = kNone, bh = kNone;
    for (const Rect& o : candidates) {
        consider(bw, o.maxX() - frame.maxX());
        consider(bw, o.minX() - gap - frame.maxX());
        consider(bh, o.maxY() - frame.maxY());
        consider(bh, o.minY() - gap - frame.maxY());
    }
    return {within(bw, threshold), within(bh, threshold)};
}

Rect resized(const Rect& frame, double dw, double dh, const std::vector<Rect>& others, double reach) {
    const Rect r(frame.minX(), frame.minY(), frame.w() + dw, frame.h() + dh);
    const Point by = edgeSnap(r, framesNear(others, r, kNear), reach, kGap);
    // The minimum is applied after the snap, so it wins over an edge that would leave the frame
    // smaller.
    return Rect(r.x, r.y, std::max(r.width + by.x, kMinWidth), std::max(r.height + by.y, kMinHeight));
}

}  // namespace wendle::SectionSnap
