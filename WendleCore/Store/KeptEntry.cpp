/*
 * Sorts an unreadable entry into damaged or merely unknown by walking the problem's path through
 * the JSON. Each step must find the container type the path implies and the member it names; the
 * first that does not means damage.
 */
#include "WendleCore/Store/KeptEntry.h"

namespace wendle {

bool KeptEntry::damaged(const JsonKit::Json& entry, const JsonKit::Problem& problem) {
    if (!entry.is_object() || problem.kind != JsonKit::Problem::Kind::refused) return true;
    // The problem's path ("free[3].media.isLoop") followed down the entry: the
    // value it names is there (not known here), or missing (damage).
    const JsonKit::Json* at = &entry;
    const std::string& path = problem.path;
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            const std::size_t end = path.find(']', i);
            if (end == std::string::npos || !at->is_array()) return true;
            std::size_t index = 0;
            for (std::size_t d = i + 1; d < end; ++d) {
                if (path[d] < '0' || path[d] > '9') return true;
                index = index * 10 + std::size_t(path[d] - '0');
            }
            if (index >= at->size()) return true;
            at = &(*at)[index];
            i = end + 1;
            continue;
        }
        // For "free[3].media" this cuts out "free" and leaves `i` on the "[", so the next round
        // handles the index.
        const std::size_t end = path.find_first_of(".[", i);
        const std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!at->is_object()) return true;
        const auto found = at->find(key);
        if (found == at->end()) return true;
        at = &*found;
        i = end == std::string::npos ? path.size() : end;
    }
    // The value is there, so only a null counts as missing; an empty path ends on the entry
    // itself, which gives false.
    return at->is_null();
}

}  // namespace wendle
