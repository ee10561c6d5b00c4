#include "WendleCore/Layout/CardArrange.h"
#include "WendleModel/WendleModel.h"

// Lining the picked cards up and spacing them evenly: each command is one
// undo step of its own, never merged into typing or nudging before it.
namespace wendle {

namespace {

// False without moves (fewer than two picked cards); no undo step when
// nothing is to move.
bool moveCardsOf(WendleModel& model, const QUuid& board, const std::optional<CardSnap::Moves>& moves) {
    if (!moves) return false;
    if (moves->empty()) return true;
    model.clearLastRecord();
    model.update(board, [&](Board& b) { moveCards(b, *moves); });
    return true;
}

}  // namespace

bool WendleModel::align(CardSnap::Edge edge, const QUuid& board, const std::set<QUuid>& picked,
                        const CardHeights& heights) {
    const BoardHandle b = boardHandle(board);
    return b && moveCardsOf(*this, board, alignMoves(*b, picked, heights, edge));
}

bool WendleModel::distribute(bool across, const QUuid& board, const std::set<QUuid>& picked,
                             const CardHeights& heights) {
    const BoardHandle b = boardHandle(board);
    return b && moveCardsOf(*this, board, distributeMoves(*b, picked, heights, across));
}

}  // namespace wendle
