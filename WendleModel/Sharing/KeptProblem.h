#pragma once

#include <QString>
#include <map>
#include <optional>

namespace wendle {

// What the last update for `key` met, kept for its panel: a problem is kept
// (or replaces another), none clears what was kept. True when what is kept
// changed, so the owner tells its views.
inline bool keepProblem(std::map<QString, QString>& kept, const QString& key, const std::optional<QString>& problem) {
    const auto at = kept.find(key);
    if (problem) {
        if (at != kept.end() && at->second == *problem) return false;
        kept[key] = *problem;
        return true;
    }
    if (at == kept.end()) return false;
    kept.erase(at);
    return true;
}

}  // namespace wendle
