#pragma once
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <functional>
#include <vector>

namespace wendle {

// Boards stand on the home screen as projects or hang below the board whose
// card opens them. A board whose parent is not among the boards, or whose
// parents lead round in a loop, would show on no screen at all: such a board
// stands as a project again.
namespace BoardParents {

// Clears the parent of each board that names a board not in `boards` (unless
// `heldElsewhere` says that board is kept elsewhere, such as an entry the
// load could not read and writes back), and of one board in each loop of
// parents: the first of the loop in list order. Gives the boards it changed,
// in list order.
std::vector<QUuid> repair(std::vector<Board>& boards, const std::function<bool(const QUuid&)>& heldElsewhere);

}  // namespace BoardParents
}  // namespace wendle
