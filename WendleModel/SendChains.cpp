#include "WendleModel/WendleModel.h"

// Send chains: each document keeps the chain of its boards' links; the model
// hands work on a link to the document of the board's project, carrying the
// link's place in line along when the board has changed documents since (a
// board deleted, or standing on its own once its board card went), so work on
// one link never overlaps however the boards move.
namespace wendle {

WendleModel::Task WendleModel::chained(const QString& key, std::function<Task()> work) {
    onModelThread();
    const std::optional<QUuid> board = SendChain::boardOf(key);
    ProjectDocument& owner = documentFor(board ? scopeOf(*board) : UndoScope::home());
    for (const auto& [scope, document] : documents_) {
        if (document.get() == &owner) continue;
        if (std::optional<Task> last = document->sendChain().release(key)) owner.sendChain().adopt(key, *last);
    }
    return owner.sendChain().chained(key, std::move(work));
}

SwitchOffs& WendleModel::switchOffs() {
    onModelThread();
    return *switchOffs_;
}

void WendleModel::queueSwitchOff(const PendingSwitchOff& entry) {
    onModelThread();
    switchOffs_->queueSwitchOff(entry);
}

void WendleModel::retrySwitchOffs() {
    onModelThread();
    switchOffs_->retrySwitchOffs();
}

}  // namespace wendle
