#include "WendleModel/Picking/BoardPicking.h"

#include "WendleCore/Board/PickDelete.h"
#include "WendleModel/Sections/BoardSections.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/Videos/BoardVideos.h"

#include <algorithm>
#include <iterator>
#include <memory>

// Delete on the board: one dispatcher choosing what the Delete key means, and
// the delete of the pick into the board's trash.
namespace wendle {

void BoardPicking::deletePicked(const QUuid& boardId) {
    // A board away on the other computer keeps everything, and asks nothing.
    if (host_.isAway(boardId)) return;
    if (const auto hero = pickedHeroVideo(boardId)) {
        videos_.removeHero(hero->first, boardId);
        host_.setActiveBox(std::nullopt);
        return;
    }
    if (const std::optional<QUuid> section = host_.pickedSection()) return sections_.deleteSection(*section, boardId);
    if (const auto row = pickedLogisticsRow(boardId)) return sections_.deleteRow(row->second, row->first, boardId);
    if (const auto shot = shots_.focusedShotFrame()) {
        shots_.removeShotFrame(*shot, boardId);
        host_.setActiveBox(std::nullopt);
        host_.setPickedShot(*shot);
        return;
    }
    const std::optional<QUuid> shot = host_.pickedShot();
    if (!shot) return deleteSelection(boardId);
    shots_.deleteShot(*shot, boardId);
}

void BoardPicking::deleteSelection(const QUuid& boardId) {
    std::set<QUuid> ids = host_.marked();
    if (const std::optional<QUuid>& selection = host_.selection()) ids.insert(*selection);
    if (ids.empty()) return;
    takeOff(ids, boardId);
    host_.setSelection(std::nullopt);
    host_.setEditing(std::nullopt);
    host_.setMarked({});
}

void BoardPicking::deleteCut(const std::set<QUuid>& ids, const QUuid& boardId) {
    if (ids.empty()) return;
    takeOff(ids, boardId);
    // The pick of another board shown meanwhile is the user's; on this one
    // only what left goes out of it.
    if (host_.boardInFront() != boardId) return;
    const auto gone = [&](const std::optional<QUuid>& id) { return id && ids.count(*id); };
    if (gone(host_.selection())) host_.setSelection(std::nullopt);
    if (gone(host_.editing())) host_.setEditing(std::nullopt);
    std::set<QUuid> marked;
    std::set_difference(host_.marked().begin(), host_.marked().end(), ids.begin(), ids.end(),
                        std::inserter(marked, marked.end()));
    if (marked != host_.marked()) host_.setMarked(std::move(marked));
}

void BoardPicking::takeOff(const std::set<QUuid>& ids, const QUuid& boardId) {
    host_.clearLastRecord();
    std::vector<QUuid> linked;
    const Date at = host_.now();
    host_.update(boardId, [&](Board& board) { linked = PickDelete::apply(board, ids, at); });
    if (!linked.empty()) {
        FeatureHost::Boards boards = host_.boards();
        for (const QUuid& link : linked) {
            const auto found = std::find_if(boards.begin(), boards.end(),
                                            [&](const FeatureHost::BoardHandle& b) { return b->id == link; });
            // Only a board hanging below this one is let go: one a card here
            // opens elsewhere (in another project, or above) stays where it hangs.
            if (found == boards.end() || (*found)->parent != boardId) continue;
            auto freed = std::make_shared<Board>(**found);
            freed->parent.reset();
            *found = std::move(freed);
        }
        host_.setBoards(std::move(boards));
        host_.boardsChanged();
    }
}

}  // namespace wendle
