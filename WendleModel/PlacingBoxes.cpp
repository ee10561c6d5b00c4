#include "WendleCore/Layout/BoxPlacing.h"
#include "WendleModel/WendleModel.h"

// Moving, sizing and resetting the boxes of a section, one undo step each.
namespace wendle {

void WendleModel::placeBox(const QString& key, const QUuid& section, const Rect& frame, bool resized,
                           const QUuid& board) {
    clearLastRecord();
    update(board, [&](Board& b) { wendle::placeBox(b, key, section, frame, resized, b.nextZ()); });
    growIfNeeded(board);
}

void WendleModel::resetBoxes(const QUuid& section, const QUuid& board) {
    clearLastRecord();
    update(board, [&](Board& b) { wendle::resetBoxes(b, section); });
}

}  // namespace wendle
