#pragma once
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <vector>

namespace wendle {

// A free card with a parent lies inside that column and is drawn, picked and
// counted by it only. A card whose parent is no column lying on the same
// board (a card gone, the card itself, a note or a picture, a column that is
// itself inside a card) would be on no screen at all: it lies on the board
// again, where its own place puts it. Columns do not nest: a column always
// lies on the board.
namespace ColumnParents {

// Clears the parent of each column card, then of each card whose parent
// names no column card of `board`. Gives the cards it changed, in board
// order.
std::vector<QUuid> repair(Board& board);

}  // namespace ColumnParents
}  // namespace wendle
