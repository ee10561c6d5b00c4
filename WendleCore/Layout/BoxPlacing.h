#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

#include <QString>
#include <QUuid>

namespace wendle {

namespace BoxPlacing {
inline constexpr double smallestWidth = 140;
inline constexpr double smallestHeight = 80;
}  // namespace BoxPlacing

// Stores a box's new place (box-area coordinates) in the board's first
// section with that id, on top at stacking order `z` (the board's next). The
// section's first placed box stores the whole default layout first, so the
// other boxes stay where they were shown. Resized: the frame's size, at least
// 140 × 80; moved: the stored size when the box has one. No such section:
// the board is unchanged.
void placeBox(Board& board, const QString& key, const QUuid& section, const Rect& frame, bool resized, double z);
// The section goes back to the default layout of its boxes; texts stay.
void resetBoxes(Board& board, const QUuid& section);

}  // namespace wendle
