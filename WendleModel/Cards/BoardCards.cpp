#include "WendleModel/Cards/BoardCards.h"

#include "WendleCore/Board/CardMaking.h"
#include "WendleModel/Colours/BoardColours.h"

#include <algorithm>

// New free cards and moving them: each change one undo step, the new card the pick.
namespace wendle {

BoardCards::BoardCards(FeatureHost& host, BoardColours& colours, QObject* parent)
    : QObject(parent), host_(host), colours_(colours) {}

BoardCards::~BoardCards() = default;

bool BoardCards::holdsCard(const QUuid& board, const QUuid& card) const {
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    return handle && handle->free.firstWhere([&](const FreeCard& c) { return c.id == card; });
}

QUuid BoardCards::addCard(FreeKind kind, std::optional<Point> at, const QUuid& board, std::optional<MediaItem> media,
                          bool edit) {
    const QUuid id = QUuid::createUuid();
    const Point camera = host_.camera();
    host_.clearLastRecord();
    const std::optional<Rect> inSight = host_.inSight();
    host_.update(board, [&](Board& b) { CardMaking::make(b, kind, at, media, id, camera, colours_.lastFill(), inSight); });
    // A board that takes no change (away on the other computer) has no card to pick.
    if (!holdsCard(board, id)) return QUuid();
    host_.setSelection(id);
    host_.setEditing(edit && CardMaking::startsEditing(kind) ? std::optional<QUuid>(id) : std::nullopt);
    return id;
}

void BoardCards::updateCard(const QUuid& card, const QUuid& board, const std::function<void(FreeCard&)>& change) {
    host_.update(board, [&](Board& b) {
        if (FreeCard* found = b.free.firstWhere([&](const FreeCard& c) { return c.id == card; })) change(*found);
    });
}

void BoardCards::moveCard(const QUuid& card, Point to, const std::optional<QUuid>& intoColumn, const QUuid& board) {
    // A step of its own: neither the typing just before it (the editor may
    // still have focus) nor the typing right after it folds into the move.
    host_.clearLastRecord();
    host_.update(board, [&](Board& b) { CardMaking::move(b, card, to, intoColumn); });
    host_.growIfNeeded(board);
}

bool BoardCards::addNext(const CardHeights& heights) {
    const std::optional<QUuid> shown = host_.boardOnScreen();
    if (!shown) return false;
    const QUuid boardId = *shown;
    const FeatureHost::BoardHandle board = host_.boardHandle(boardId);
    const std::optional<QUuid> picked = host_.editing() ? host_.editing() : host_.selection();
    if (!board || !picked) return false;
    const auto card = std::find_if(board->free.begin(), board->free.end(),
                                   [&](const FreeCard& c) { return c.id == *picked && !c.parent; });
    if (card == board->free.end()) return false;
    if (card->kind == FreeKind::image || card->kind == FreeKind::video || card->kind == FreeKind::file) return false;
    const FreeCard like = *card;
    const double measured = heights.value(like.id, 0);
    const double h = like.height ? std::max(*like.height, measured)
                                 : (heights.contains(like.id) ? measured : estimatedHeight(like.kind));
    const QUuid id = QUuid::createUuid();
    const Point camera = host_.camera();
    host_.clearLastRecord();
    // Placed and shaped in one change, so one Undo takes the card away.
    host_.update(boardId, [&](Board& b) {
        CardMaking::make(b, like.kind, Point{like.x + defaultWidth(like.kind) / 2, like.y + h + 50}, std::nullopt, id,
                         camera, colours_.lastFill());
        FreeCard& made = b.free.back();
        made.width = like.width;
        made.fill = like.fill;
        made.x = like.x;
        made.y = like.y + h + 20;
    });
    if (!holdsCard(boardId, id)) return false;
    host_.setSelection(id);
    host_.setEditing(like.kind == FreeKind::swatch ? std::nullopt : std::optional<QUuid>(id));
    host_.setMarked({});
    // A new swatch is only a colour: the panel opens on it at once.
    if (like.kind == FreeKind::swatch) colours_.chooseColour(id, boardId);
    return true;
}

}  // namespace wendle
