#include "WendleModel/Pictures/PhotoLandings.h"

#include <algorithm>

namespace wendle {

void PhotoLandings::finishAll() {
    const auto entries = entries_;
    for (const auto& entry : entries) {
        entry->wait();
        run(entry);
    }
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
