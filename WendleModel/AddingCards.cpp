/*
 * Makes free cards with CardMaking and then points the model's pick at them. Board content is
 * altered inside an update callback, while selection, editing, marks, active box and picked
 * section are model state set through their setters. A new card's id is drawn before the update,
 * so one value names it in the board and in the selection afterwards.
 */
#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/WendleModel.h"

#include <algorithm>

// New free cards and moving them: each change one undo step, the new card the pick.
namespace wendle {

QUuid WendleModel::addCard(FreeKind kind, std::optional<Point> at, const QUuid& board, std::optional<MediaItem> media,
                           bool edit) {
    onModelThread();
    const QUuid id = QUuid::createUuid();
    const Point camera = viewport_->camera();
    // Cleared before the change, so the new card can't merge into the typing or dragging that came
    // before.
    lastRecord_.reset();
    update(board, [&](Board& b) { CardMaking::make(b, kind, at, media, id, camera, colours_->lastFill()); });
    setSelection(id);
    setEditing(edit && CardMaking::startsEditing(kind) ? std::optional<QUuid>(id) : std::nullopt);
    return id;
}

// An unknown card id leaves the board as it is, since change is then not called. lastRecord_ is
// not cleared here.
void WendleModel::updateCard(const QUuid& card, const QUuid& board, const std::function<void(FreeCard&)>& change) {
    onModelThread();
    update(board, [&](Board& b) {
        if (FreeCard* found = b.free.firstWhere([&](const FreeCard& c) { return c.id == card; })) change(*found);
    });
}

void WendleModel::moveCard(const QUuid& card, Point to, const std::optional<QUuid>& intoColumn, const QUuid& board) {
    onModelThread();
    update(board, [&](Board& b) { CardMaking::move(b, card, to, intoColumn); });
    // Comes after the move because the room needed depends on where the card ended up.
    growIfNeeded(board);
}

void WendleModel::pickSection(const QUuid& section) {
    onModelThread();
    setSelection(std::nullopt);
    setEditing(std::nullopt);
    setMarked({});
    setActiveBox(std::nullopt);
    setPickedShot(std::nullopt);
    setPickedSection(section);
}

bool WendleModel::addNext(const CardHeights& heights) {
    onModelThread();
    if (screen_.kind != Screen::Kind::board) return false;
    const QUuid boardId = screen_.id;
    const BoardHandle board = boardHandle(boardId);
    // The card being edited wins over the selected one.
    const std::optional<QUuid> picked = editing_ ? editing_ : selection_;
    if (!board || !picked) return false;
    const auto card = std::find_if(board->free.begin(), board->free.end(),
                                   [&](const FreeCard& c) { return c.id == *picked && !c.parent; });
    if (card == board->free.end()) return false;
    if (card->kind == FreeKind::image || card->kind == FreeKind::video || card->kind == FreeKind::file) return false;
    // Copied, so its values don't hang on the card list while the new card is added to it.
    const FreeCard like = *card;
    const double measured = heights.value(like.id, 0);
    // A stored height counts as a minimum: stored 120 and measured 150 gives 150. With neither
    // stored nor measured, the estimate for the kind is used.
    const double h = like.height ? std::max(*like.height, measured)
                                 : (heights.contains(like.id) ? measured : estimatedHeight(like.kind));
    const QUuid id = QUuid::createUuid();
    const Point camera = viewport_->camera();
    lastRecord_.reset();
    // Placed and shaped in one change, so one Undo takes the card away.
    update(boardId, [&](Board& b) {
        CardMaking::make(b, like.kind, Point{like.x + defaultWidth(like.kind) / 2, like.y + h + 50}, std::nullopt, id,
                         camera, colours_->lastFill());
        // Relies on make having put the new card last. The position is then set exactly: below a
        // card at y 100 with height 80, make is given y 230 and the card ends at y 200, 20 under
        // its neighbour.
        FreeCard& made = b.free.back();
        made.width = like.width;
        made.fill = like.fill;
        made.x = like.x;
        made.y = like.y + h + 20;
    });
    setSelection(id);
    setEditing(like.kind == FreeKind::swatch ? std::nullopt : std::optional<QUuid>(id));
    setMarked({});
    // A new swatch is only a colour: the panel opens on it at once.
    if (like.kind == FreeKind::swatch) colours_->chooseColour(id, boardId);
    return true;
}

}  // namespace wendle
