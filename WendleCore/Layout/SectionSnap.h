#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <vector>

namespace wendle::SectionSnap {

// Board points unless noted.
inline constexpr double kMoveStart = 4;    // a move begins after this much drag
inline constexpr double kNear = 320;       // frames further than this on an axis are not snapped to
inline constexpr double kGap = 28;         // the standard space between sections
inline constexpr double kReach = 3;        // screen points
inline constexpr double kZoomFloor = 0.15;
inline constexpr double kMinWidth = 240;
inline constexpr double kMinHeight = 260;

// The snap reach in board points at a zoom; none while snapping is held off.
double reach(double zoom, bool off = false);
// The frames lying closer than `within` to `frame` on both axes, in order.
std::vector<Rect> framesNear(const std::vector<Rect>& others, const Rect& frame, double within);
// The frame moved by at most `threshold` on each axis so that an edge lines up
// with a candidate's edge or lies `gap` from it; the first best move wins.
Rect snapFrame(const Rect& frame, const std::vector<Rect>& candidates, double threshold, double gap);
// How far the right and bottom edges of `frame` move to meet a candidate's
// right or bottom edge, or to lie `gap` before its left or top edge; 0 on an
// axis where no move is within `threshold`. The first best move wins.
Point edgeSnap(const Rect& frame, const std::vector<Rect>& candidates, double threshold, double gap);
// The frame dragged by (dx, dy), snapped to the near frames of `others`.
Rect moved(const Rect& frame, double dx, double dy, const std::vector<Rect>& others, double reach);
// The frame grown by (dw, dh) from its top-left corner, its right and bottom
// edges snapped to near frames, never under the smallest size.
Rect resized(const Rect& frame, double dw, double dh, const std::vector<Rect>& others, double reach);

}  // namespace wendle::SectionSnap
