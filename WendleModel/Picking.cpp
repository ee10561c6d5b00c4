/*
 * Turns a dragged rectangle or a Shift-click into the pick, held as one id in selection_ or a set
 * in marked_, and moves the marked things. selectArea and toggleMarked leave at most one of the
 * two filled and end editing. moveMarked reads marked_ alone, so a single selected thing is not
 * moved by it.
 */
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleModel/WendleModel.h"

// Picking in bulk: the marquee, Shift-click and moving what is marked. Changes
// of the pick are never undo steps; moving is one.
namespace wendle {

namespace {

// Strict comparisons, so touching edges do not meet: spans 0 to 10 and 10 to 20 fail on 10 < 10.
bool pickMeets(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

void hitPictures(const Board& board, const Rect& area, std::set<QUuid>& hits) {
    for (const GroupSteps::Tile& tile : GroupSteps::tiles(board))
        if (pickMeets(tile.frame, area)) hits.insert(tile.item.id);
}

}  // namespace

void WendleModel::selectArea(const Rect& area, const CardHeights& heights, const QUuid& boardId) {
    onModelThread();
    const BoardHandle board = boardHandle(boardId);
    if (!board) return;
    std::set<QUuid> hits;
    for (const FreeCard& card : board->free)
        if (!card.parent && pickMeets(FreeLayout::frame(card, heights), area)) hits.insert(card.id);
    for (const Line& line : board->lines)
        if (!line.from && !line.to && area.contains({line.x1, line.y1}) && area.contains({line.x2, line.y2}))
            hits.insert(line.id);
    hitPictures(*board, area, hits);
    setEditing(std::nullopt);
    if (hits.size() == 1) {
        setSelection(*hits.begin());
        setMarked({});
    } else {
        setSelection(std::nullopt);
        setMarked(std::move(hits));
    }
}

void WendleModel::toggleMarked(const QUuid& id) {
    onModelThread();
    std::set<QUuid> marked = marked_;
    if (selection_) {
        marked.insert(*selection_);
        setSelection(std::nullopt);
    }
    // erase gives 0 for an id that was not marked, which is then added. Clicking the selected
    // thing itself therefore leaves it unpicked, as it was joined to the set just above.
    if (!marked.erase(id)) marked.insert(id);
    setMarked(std::move(marked));
    setEditing(std::nullopt);
}

void WendleModel::moveMarked(double dx, double dy, const QUuid& boardId) {
    onModelThread();
    const std::set<QUuid> marked = marked_;
    update(boardId, [&](Board& board) { GroupSteps::move(board, marked, {}, dx, dy); });
    growIfNeeded(boardId);
}

}  // namespace wendle
