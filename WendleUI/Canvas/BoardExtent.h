#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"

#include <QSizeF>

namespace wendle {

// How far a board's content reaches, in board points: at least 1600 wide and,
// without sections, 1100 high; 120 right of and 140 below the sections and
// their boxes, 300 right of and below the top-level cards.
QSizeF boardExtent(const Board& board, const CardHeights& heights);

}  // namespace wendle
