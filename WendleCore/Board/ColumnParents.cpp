#include "WendleCore/Board/ColumnParents.h"

#include <QSet>

namespace wendle::ColumnParents {

std::vector<QUuid> repair(Board& board) {
    QSet<QUuid> cards;
    for (const FreeCard& card : board.free) cards.insert(card.id);
    std::vector<QUuid> changed;
    for (std::size_t i = 0; i < board.free.size(); ++i) {
        const FreeCard& card = std::as_const(board.free)[i];
        if (!card.parent || (*card.parent != card.id && cards.contains(*card.parent))) continue;
        changed.push_back(card.id);
        board.free[i].parent.reset();
    }
    return changed;
}

}  // namespace wendle::ColumnParents
