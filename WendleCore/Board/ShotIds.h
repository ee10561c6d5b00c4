#pragma once
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <vector>

namespace wendle {

// Every scene and every shot of a board is reached by its id: picked,
// focused, edited, moved and removed. Two sharing one (a damaged or
// hand-edited file, or a board written so on the other computer) would let the
// second be reached as the first only. The first keeps the id; each later one
// takes a fresh id of its own.
namespace ShotIds {

// Gives each shot of `board` whose id an earlier shot of it holds a fresh id.
// Gives the ids that were shared, once for each shot given a fresh one, in
// board order.
std::vector<QUuid> repair(Board& board);
// The same for the board's scenes; their shots keep theirs.
std::vector<QUuid> repairScenes(Board& board);

}  // namespace ShotIds
}  // namespace wendle
