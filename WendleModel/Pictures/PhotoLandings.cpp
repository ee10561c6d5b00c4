/*
 * Lands each kept photo at most once: finishAll and the work's own end both go through run, where
 * presence in the list decides.
 */
#include "WendleModel/Pictures/PhotoLandings.h"

#include <algorithm>

namespace wendle {

bool PhotoLandings::finishAll(QDeadlineTimer until) {
    // A copy, since run erases from entries_ during the loop.
    const auto entries = entries_;
    bool all = true;
    for (const auto& entry : entries) {
        if (entry->wait(until)) run(entry);
        else all = false;
    }
    return all;
}

void PhotoLandings::run(const std::shared_ptr<Entry>& entry) {
    const auto at = std::find(entries_.begin(), entries_.end(), entry);
    if (at == entries_.end()) return;  // landed already
    entries_.erase(at);
    entry->land();
}

bool PhotoLandings::answersLatest(const QUuid& what, quint64 ask) const {
    const auto at = latest_.find(what);
    return at != latest_.end() && at->second == ask;
}

}  // namespace wendle
