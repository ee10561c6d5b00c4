#include "WendleModel/WendleModel.h"

// Continuous edits: a run of changes to one thing of one board, each less
// than kMergeWindow seconds after the one before, is one undo step, never the
// step of the typing, the command or another continuous edit before it.
namespace wendle {

void WendleModel::storeChanged(Changed changed) {
    putBoard(changed.index, std::make_shared<const Board>(std::move(changed.board)));
    boardsChanged();
}

void WendleModel::updateMerging(const QUuid& id, const QString& thing, const std::function<void(Board&)>& change) {
    onModelThread();
    const Date at = now();
    if (!lastRecord_ || !lastRecord_->takes(LastRecord::Kind::continuous, id, thing, at, kMergeWindow)) {
        lastRecord_.reset();
        update(id, change);
        if (lastRecord_ && lastRecord_->key == id) {
            lastRecord_->kind = LastRecord::Kind::continuous;
            lastRecord_->what = thing;
        }
        return;
    }
    auto changed = changedCopy(id, change);
    if (!changed) return;
    lastRecord_ = LastRecord{id, at, LastRecord::Kind::continuous, thing};
    changed->board.edited = at;
    storeChanged(std::move(*changed));
}

}  // namespace wendle
