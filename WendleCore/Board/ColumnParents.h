#pragma once
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <vector>

namespace wendle {

// A free card with a parent lies inside that card and is drawn, picked and
// counted by it only. A card whose parent is not on the same board (a card
// gone) or is the card itself would be on no screen at all: it lies on the
// board again, where its own place puts it.
namespace ColumnParents {

// Clears the parent of each card whose parent names no other card of
// `board`. Gives the cards it changed, in board order.
std::vector<QUuid> repair(Board& board);

}  // namespace ColumnParents
}  // namespace wendle
