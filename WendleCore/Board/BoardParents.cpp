/*
 * Mends the ids and parents of a list of boards in place, without adding, removing or reordering
 * boards. repair marks the parents to clear, walks up from each board to find loops, and changes
 * the boards last. repairIds replaces repeated ids; repair knows a shared id only as its first
 * board, so the order of the two calls can change the outcome.
 */
#include "WendleCore/Board/BoardParents.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace wendle::BoardParents {

std::vector<QUuid> repair(std::vector<Board>& boards, const std::function<bool(const QUuid&)>& heldElsewhere) {
    QHash<QUuid, std::size_t> at;  // the first board of the list for each id
    for (std::size_t i = 0; i < boards.size(); ++i)
        if (!at.contains(boards[i].id)) at.insert(boards[i].id, i);

    std::vector<bool> cleared(boards.size(), false);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const std::optional<QUuid>& parent = boards[i].parent;
        if (parent && !at.contains(*parent) && !heldElsewhere(*parent)) cleared[i] = true;
    }

    // Boards known to reach a project (or a parent kept elsewhere).
    std::vector<bool> settled(boards.size(), false);
    // A board already marked in `cleared` counts as having no parent, so a loop that has been cut
    // ends the walk, as does a parent outside the list.
    const auto parentOf = [&](std::size_t i) -> std::optional<std::size_t> {
        if (cleared[i] || !boards[i].parent) return std::nullopt;
        const auto found = at.constFind(*boards[i].parent);
        if (found == at.constEnd()) return std::nullopt;
        return *found;
    };
    for (std::size_t start = 0; start < boards.size(); ++start) {
        std::vector<std::size_t> path;
        QSet<std::size_t> onPath;
        std::optional<std::size_t> walk = start;
        while (walk && !settled[*walk] && !onPath.contains(*walk)) {
            path.push_back(*walk);
            onPath.insert(*walk);
            walk = parentOf(*walk);
        }
        // The walk met its own path: the boards from that point on form a loop, and those before
        // it only lead in. With parents 0 to 1, 1 to 2 and 2 to 1, the path is 0, 1, 2 and the
        // loop 1, 2, so board 1 is cleared and board 0 keeps its parent.
        if (walk && onPath.contains(*walk)) {
            const auto loopStart = std::find(path.begin(), path.end(), *walk);
            cleared[*std::min_element(loopStart, path.end())] = true;
        }
        for (std::size_t i : path) settled[i] = true;
    }

    std::vector<QUuid> changed;
    for (std::size_t i = 0; i < boards.size(); ++i)
        if (cleared[i]) {
            boards[i].parent.reset();
            changed.push_back(boards[i].id);
        }
    return changed;
}

std::vector<QUuid> repairIds(std::vector<Board>& boards) {
    const auto opens = [](const Board& board, const QUuid& below) {
        return board.free.firstWhere([&](const FreeCard& c) { return c.link == below; }) != nullptr;
    };
    QHash<QUuid, std::size_t> first;
    std::vector<QUuid> shared;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const QUuid old = boards[i].id;
        const auto seen = first.constFind(old);
        if (seen == first.constEnd()) {
            first.insert(old, i);
            continue;
        }
        // This reference outlasts the insert below, which changes the hash and not the vector; the
        // iterator `seen` might not.
        const Board& earlier = boards[*seen];
        shared.push_back(old);
        QUuid own;
        do own = QUuid::createUuid();
        while (first.contains(own));
        first.insert(own, i);
        boards[i].id = own;
        boards[i].parent.reset();
        // A board moved here no longer names the old id, so a third board of that id can't take it
        // over.
        for (Board& below : boards)
            if (below.parent == old && opens(boards[i], below.id) && !opens(earlier, below.id)) below.parent = own;
    }
    return shared;
}

}  // namespace wendle::BoardParents
