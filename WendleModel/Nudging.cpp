#include "WendleCore/Layout/CardArrange.h"
#include "WendleModel/WendleModel.h"

// Moving the picked cards with the arrow keys: a burst of presses, each at
// most kMergeWindow seconds after the last, is one undo step.
namespace wendle {

bool WendleModel::nudge(double dx, double dy, const QUuid& board, const std::set<QUuid>& picked) {
    onModelThread();
    if (editing_) return false;  // the keys move the caret
    const BoardHandle b = boardHandle(board);
    if (!b || !canNudge(*b, picked)) return false;
    const Date at = now();
    if (!lastNudge_ || at.secondsSince(*lastNudge_) > kMergeWindow) lastRecord_.reset();
    lastNudge_ = at;
    updateMerging(board, [&](Board& changed) { nudgeCards(changed, picked, dx, dy); });
    return true;
}

const std::optional<Date>& WendleModel::lastNudge() const {
    onModelThread();
    return lastNudge_;
}

}  // namespace wendle
