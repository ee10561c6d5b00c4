#include "WendleCore/Board/ColumnParents.h"

#include <QSet>

namespace wendle::ColumnParents {

std::vector<QUuid> repair(Board& board) {
    // Every column lies on the board once mended, so any column is a place
    // a card can sit in.
    QSet<QUuid> columns;
    for (const FreeCard& card : board.free)
        if (card.kind == FreeKind::column) columns.insert(card.id);
    std::vector<QUuid> changed;
    for (std::size_t i = 0; i < board.free.size(); ++i) {
        const FreeCard& card = std::as_const(board.free)[i];
        if (!card.parent) continue;
        if (card.kind != FreeKind::column && *card.parent != card.id && columns.contains(*card.parent)) continue;
        changed.push_back(card.id);
        board.free[i].parent.reset();
    }
    return changed;
}

}  // namespace wendle::ColumnParents
