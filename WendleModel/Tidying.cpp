#include "WendleCore/Layout/BoardTidy.h"
#include "WendleModel/WendleModel.h"

// Tidying a board, one undo step of its own.
namespace wendle {

void WendleModel::tidyBoard(const CardHeights& heights, const QUuid& board) {
    clearLastRecord();
    update(board, [&](Board& b) { tidyBoardChange(b, heights); });
}

void WendleModel::tidyCards(const CardHeights& heights, double top, const QUuid& board) {
    clearLastRecord();
    update(board, [&](Board& b) { layOutCardRows(b, heights, top); });
}

}  // namespace wendle
