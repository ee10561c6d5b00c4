#pragma once
#include "Common/Date.h"
#include "WendleCore/Board/Board.h"

#include <QUuid>
#include <set>
#include <vector>

namespace wendle {

// Taking picked things off a board. Picked lines go without a trace (undo
// brings them back); every card that leaves the board gets a trash item of its
// own with the lines attached to it, and section pictures one each with their
// place. A shot card takes its shot with it; the other cards showing the same
// shot leave too, each with its own trash item, the shot going with the first
// of them in board order. A cover whose picture leaves the board so is
// cleared.
namespace PickDelete {

// Deletes `ids` (cards, lines, section pictures) from the board, trashing them
// at `now`; gives the boards that the deleted board cards opened, in the order
// their cards left.
std::vector<QUuid> apply(Board& board, const std::set<QUuid>& ids, Date now);

}  // namespace PickDelete
}  // namespace wendle
