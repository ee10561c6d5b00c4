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
    // Undo and Redo from here take the shift back or make it again: the
    // camera follows them as it follows it now.
    documentFor(scopeOf(board)).shifted(board, shift);
    // What the user sees stays where it was: the camera moves with the content.
    if (screen_ == Screen::board(board)) setCamera({camera().x + shift.x, camera().y + shift.y});
}

}  // namespace wendle
