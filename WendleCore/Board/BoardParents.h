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

// Gives each board after the first of an id (two boards of one id open as
// one, and go as one) an id of its own, standing as a project: every board
// card naming the id opens the first. A board below the id that a card of the
// later board opens, and no card of the first, hangs below the later one.
// Gives the ids that were shared, once for each later board.
std::vector<QUuid> repairIds(std::vector<Board>& boards);

}  // namespace BoardParents
}  // namespace wendle
