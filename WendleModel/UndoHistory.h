#pragma once
#include "WendleCore/Board/Board.h"

#include <QHash>
#include <QUuid>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The pieces of the planning model's undo that need no model: which project a
// board belongs to, and how a kept snapshot is put back into the present list.
namespace UndoHistory {

using Boards = std::vector<std::shared_ptr<const Board>>;

// The key of one undo history: a project (a top-level board and every board
// below it) or the home screen (the whole list).
struct Scope {
    std::optional<QUuid> project;  // none: home

    static Scope home() { return {}; }
    static Scope of(const QUuid& project) { return {project}; }
    bool isHome() const { return !project; }
    bool operator==(const Scope&) const = default;
    bool operator<(const Scope& o) const { return project < o.project; }
};

// Board id to parent id, for every board whose parent is in the list (a board
// whose parent is missing counts as top-level), and every id in list order.
struct ParentLinks {
    QHash<QUuid, QUuid> parents;
    std::vector<QUuid> ids;
};
ParentLinks parentLinks(const Boards& boards);
// Follows the links up from `id` to its top-level board; a cycle ends at the
// last id not seen before.
QUuid rootProject(const QUuid& id, const QHash<QUuid, QUuid>& parents);
// The ids of `among` whose project is `project`.
std::set<QUuid> boardIDs(const QUuid& project, const QHash<QUuid, QUuid>& parents, const std::vector<QUuid>& among);

// The new list when `snapshot` of `scope` is put back into `present`. A
// project's boards come back as one run where the first of them stands now
// (boards of other projects untouched), each keeping its present share and
// phone links; one that stands in another project now comes back below its
// board as it is now where that board comes back too, is not away and opens it
// with a card on it (not in its trash), else it stays where it is, and a board a restored card still opens (on its board or in its
// trash) stays, a project of its own; home brings back the list and order
// of projects, each project that still exists with its present boards (their
// board cards taking back the links to boards that come back or go with the
// step), and keeps a project marked away that the step had not seen. A
// project of `tookAway` (the boards a step being redone took away) goes again
// on home whatever card of the boards kept opens it. `openers` are boards of
// other projects as a project's step held them, whose board cards the step
// unlinked: as they are now, their cards take back the links to boards that
// come back, and let go of those to boards that go again (home does the same
// with every project it keeps).
Boards restore(const Boards& snapshot, const Scope& scope, const Boards& present,
               const std::set<QUuid>& tookAway = {}, const Boards& openers = {});

}  // namespace UndoHistory
}  // namespace wendle
