#include "WendleCore/Layout/CanvasShift.h"
#include "WendleModel/WendleModel.h"

// Keeping a board's content on the canvas after an edit pushed some of it
// left of or above 0.
namespace wendle {

void WendleModel::growIfNeeded(const QUuid& board) {
    onModelThread();
    Point shift;
    auto changed = changedCopy(board, [&](Board& b) { shift = shiftOntoCanvas(b); });
    if (!changed) return;
    storeChanged(std::move(*changed));
    // What the user sees stays where it was: the camera moves with the content.
    if (screen_ == Screen::board(board)) setCamera({camera().x + shift.x, camera().y + shift.y});
}

}  // namespace wendle
