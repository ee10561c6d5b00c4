/*
 * Decides whether a drag carries the marked set and carries out the drop at its end. The drop
 * point chooses the branch: a section found there takes in the marked pictures and image cards,
 * and otherwise everything marked shifts by the drag's distance. A board that is gone is not
 * edited, but the pick is emptied in every case.
 */
#include "WendleModel/Picking/BoardPicking.h"

#include "WendleCore/Layout/GroupSteps.h"

#include <algorithm>

// The end of a drag of the marked things: moved together, or gathered into a
// picture section. One undo step of its own each.
namespace wendle {

bool BoardPicking::movesWithMarked(const QUuid& id) const {
    const std::set<QUuid>& marked = host_.marked();
    return marked.size() >= 2 && marked.count(id) > 0;
}

void BoardPicking::dropGroup(const QUuid& boardId, double dx, double dy, Point at) {
    // A copy, so the ids stay the same while the update runs, whatever happens to the host's own
    // set.
    const std::set<QUuid> marked = host_.marked();
    if (const FeatureHost::BoardHandle board = host_.boardHandle(boardId)) {
        const std::vector<GroupSteps::LiftedPicture> pictures = GroupSteps::lift(*board, marked);
        if (const std::optional<QUuid> target = GroupSteps::sectionAt(*board, at)) {
            const std::vector<QUuid> cards = GroupSteps::markedImageCards(*board, marked);
            const auto home = std::find_if(board->sections.begin(), board->sections.end(),
                                           [&](const BoardSection& s) { return s.id == *target; });
            const bool allHome = std::all_of(pictures.begin(), pictures.end(), [&](const GroupSteps::LiftedPicture& p) {
                return std::any_of(home->items.begin(), home->items.end(), [&](const MediaItem& m) { return m.id == p.item.id; });
            });
            // all_of is true for an empty list, so a drop with no image card and no picture from
            // outside the target makes no edit and leaves the last record alone.
            if (!cards.empty() || !allHome) {
                host_.clearLastRecord();
                host_.update(boardId, [&](Board& b) { GroupSteps::regroup(b, *target, pictures, cards); });
            }
        } else if (dx != 0 || dy != 0) {
            host_.clearLastRecord();
            host_.update(boardId, [&](Board& b) { GroupSteps::move(b, marked, pictures, dx, dy); });
            host_.growIfNeeded(boardId);
        }
    }
    host_.setMarked({});
    host_.setSelection(std::nullopt);
}

}  // namespace wendle
