/*
 * Works out the pick from a rectangle or a Shift-click and writes it to the host's focus fields,
 * then moves what is marked through the host's update. selectArea and toggleMarked both end
 * editing and call letGoOfOtherPicks, so the new pick stands alone. One hit of the rectangle goes
 * into the selection, while several go into the marked set; moveMarked reads only the latter.
 */
#include "WendleModel/Picking/BoardPicking.h"

#include "WendleCore/Layout/GroupSteps.h"

// Picking in bulk: the marquee, Shift-click and moving what is marked. Changes
// of the pick are never undo steps; moving is one.
namespace wendle {

namespace {

// Rectangles that merely share an edge do not meet: with x spans 0 to 5 and 5 to 9, 5 < 5 is
// false.
bool pickingMeets(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

void pickingHitPictures(const Board& board, const Rect& area, std::set<QUuid>& hits) {
    for (const GroupSteps::Tile& tile : GroupSteps::tiles(board))
        if (pickingMeets(tile.frame, area)) hits.insert(tile.item.id);
}

}  // namespace

// The four references are kept, not owned, so what they refer to must outlive this object.
BoardPicking::BoardPicking(FeatureHost& host, BoardVideos& videos, BoardSections& sections, BoardShots& shots,
                           QObject* parent)
    : QObject(parent), host_(host), videos_(videos), sections_(sections), shots_(shots) {}

BoardPicking::~BoardPicking() = default;

void BoardPicking::selectArea(const Rect& area, const CardHeights& heights, const QUuid& boardId) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    if (!board) return;
    std::set<QUuid> hits;
    // A card with a parent is passed over, even when the rectangle covers it.
    for (const FreeCard& card : board->free)
        if (!card.parent && pickingMeets(FreeLayout::frame(card, heights), area)) hits.insert(card.id);
    for (const Line& line : board->lines)
        if (!line.from && !line.to && area.contains({line.x1, line.y1}) && area.contains({line.x2, line.y2}))
            hits.insert(line.id);
    pickingHitPictures(*board, area, hits);
    host_.setEditing(std::nullopt);
    letGoOfOtherPicks();
    // With no hits the other branch runs and empties both the selection and the marks.
    if (hits.size() == 1) {
        host_.setSelection(*hits.begin());
        host_.setMarked({});
    } else {
        host_.setSelection(std::nullopt);
        host_.setMarked(std::move(hits));
    }
}

void BoardPicking::toggleMarked(const QUuid& id) {
    std::set<QUuid> marked = host_.marked();
    // With A selected and B clicked, A and B end up marked; clicking B again leaves A marked, not
    // selected.
    if (const std::optional<QUuid> selection = host_.selection()) {
        marked.insert(*selection);
        host_.setSelection(std::nullopt);
    }
    if (!marked.erase(id)) marked.insert(id);
    letGoOfOtherPicks();
    host_.setMarked(std::move(marked));
    host_.setEditing(std::nullopt);
}

// Marked things are the pick from now on: a section, shot or box picked
// before would otherwise be what Delete takes.
void BoardPicking::letGoOfOtherPicks() {
    host_.setActiveBox(std::nullopt);
    host_.setPickedSection(std::nullopt);
    host_.setPickedShot(std::nullopt);
}

void BoardPicking::moveMarked(double dx, double dy, const QUuid& boardId) {
    // Copied before the update, so the change works on the marks as they stood when the move
    // began.
    const std::set<QUuid> marked = host_.marked();
    host_.clearLastRecord();
    host_.update(boardId, [&](Board& board) { GroupSteps::move(board, marked, {}, dx, dy); });
    host_.growIfNeeded(boardId);
}

}  // namespace wendle
