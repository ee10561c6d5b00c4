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
// Raises a box's height to `height` when it is shorter (the words typed in
// it need the room), in the board's first section with that id. Its place,
// width and stacking order stay; the section's boxes below it, across its
// width, move down together when it runs into them, 10 clear of it. The
// section's first placed box stores the whole shown layout first.
void growBox(Board& board, const QString& key, const QUuid& section, double height);
// The section goes back to the default layout of its boxes; texts stay.
void resetBoxes(Board& board, const QUuid& section);

}  // namespace wendle
