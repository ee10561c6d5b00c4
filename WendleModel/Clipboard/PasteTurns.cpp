#include "WendleModel/Clipboard/PasteTurns.h"

#include <QScopeGuard>

#include <utility>

namespace wendle {

void PasteTurns::land(Turn turn, std::function<void()> apply) {
    if (turn < next_ || turn >= issued_) return;  // over already, or never taken
    ready_[turn] = apply ? std::move(apply) : [] {};
    runReady();
}

void PasteTurns::giveUp(Turn turn) {
    if (turn < next_ || turn >= issued_) return;
    ready_.emplace(turn, std::function<void()>());
    runReady();
}

void PasteTurns::runReady() {
    // A landing may ask for another paste that lands at once: this loop lands it.
    if (running_) return;
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    for (auto at = ready_.find(next_); at != ready_.end(); at = ready_.find(next_)) {
        std::function<void()> apply = std::move(at->second);
        ready_.erase(at);
        ++next_;
        if (apply) apply();
    }
}

}  // namespace wendle
