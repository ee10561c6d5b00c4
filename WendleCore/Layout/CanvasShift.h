#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

namespace wendle {

namespace CanvasShift {
// A shift this large comes from a damaged coordinate, never from an edit.
inline constexpr double largest = 1'000'000;
}  // namespace CanvasShift

// Moves everything on the board right and down by whole points so that
// nothing lies left of or above 0: sections (a section in its default place
// first stores that place, unless it lies at infinity), top-level free cards,
// lines and the title. Cards inside a column move with it. The trashed cards
// (those not in a column) and their lines move too, unmeasured, so that they
// come back beside what stayed. Coordinates that are not finite are not
// measured, and a shift beyond CanvasShift::largest is not made. Gives the
// shift made, for the camera to follow; (0, 0) when the board is unchanged.
Point shiftOntoCanvas(Board& board);

}  // namespace wendle
