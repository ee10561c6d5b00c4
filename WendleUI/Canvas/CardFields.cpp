/*
 * Resolves an edit key of a card to the place that holds its words: the card itself, the shot it
 * links to or the board it opens. Reading and writing test the links separately and fall back to
 * the card's own field when the target is gone. Changes go through the model, by its board update
 * or its card update. Adding a list row also leaves a note in a variable shared by the whole
 * program, which the fields opened next for that card collect once.
 */
#include "WendleUI/Canvas/CardFields.h"

#include "WendleCore/Production/TalentText.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/WendleModel.h"

#include <utility>

namespace wendle::CardFields {

namespace {

const QString kTitle = QStringLiteral("title");
const QString kDetail = QStringLiteral("detail");
const QString kText = QStringLiteral("text");

// The row added last and its card, until the card's fields open.
std::optional<std::pair<QUuid, std::size_t>> rowToType;

// Gives a pointer into the board's own list, so the caller must hold the board handle for as long
// as it uses the card.
const FreeCard* findCard(const Board& board, const QUuid& id) {
    for (const FreeCard& card : board.free)
        if (card.id == id) return &card;
    return nullptr;
}

}  // namespace

QString read(const FreeCard& card, const QString& key, const FaceContext& context) {
    // A shot that cannot be found falls through to the card's own text at the end.
    if (key == kText && card.shot)
        if (const auto shot = CardFaces::linkedShot(card, context.board.get())) return shot->summary;
    if (key == kTitle && card.kind == FreeKind::board && context.inside) return context.inside->title;
    if (key == kDetail && context.readOnly && card.kind == FreeKind::talent && !context.showTalentSizes)
        return TalentText::withoutSizes(card.detail);
    if (key == kTitle) return card.title;
    if (key == kDetail) return card.detail;
    return card.text;
}

void write(WendleModel& model, const QUuid& boardId, const QUuid& cardId, const QString& key, const QString& text) {
    const WendleModel::BoardHandle board = model.boardHandle(boardId);
    if (!board) return;
    const FreeCard* card = findCard(*board, cardId);
    if (!card) return;
    // A card whose shot is gone skips this branch and writes its own text, as reading does. The
    // shot is located again by id inside the change, so the indexes belong to the board being
    // changed.
    if (key == kText && card->shot && ShotList::locate(*card->shot, board->scenes)) {
        const QUuid shot = *card->shot;
        model.update(boardId, [&](Board& b) {
            if (const auto at = ShotList::locate(shot, b.scenes))
                b.scenes[std::size_t(at->scene)].shots[std::size_t(at->shot)].summary = text;
        });
        return;
    }
    // The title goes to the linked board only while the model still has that board; otherwise the
    // card's own title takes it.
    if (key == kTitle && card->kind == FreeKind::board && card->link && model.boardHandle(*card->link)) {
        model.update(*card->link, [&](Board& b) { b.title = text; });
        return;
    }
    model.cards().updateCard(cardId, boardId, [&](FreeCard& c) {
        if (key == kTitle) c.title = text;
        else if (key == kDetail) c.detail = text;
        else c.text = text;
    });
}

void writeItem(WendleModel& model, const QUuid& board, const QUuid& card, std::size_t row, const QString& text) {
    model.cards().updateCard(card, board, [&](FreeCard& c) {
        // The bound is tested on the card being changed, so an index that has outlived its row is
        // ignored.
        if (row < c.items.size()) c.items[row].text = text;
    });
}

void tickItem(WendleModel& model, const QUuid& board, const QUuid& card, std::size_t row, bool done) {
    model.cards().updateCard(card, board, [&](FreeCard& c) {
        if (row < c.items.size()) c.items[row].done = done;
    });
}

void addItem(WendleModel& model, const QUuid& board, const QUuid& card) {
    const WendleModel::BoardHandle shown = model.boardHandle(board);
    const FreeCard* list = shown ? findCard(*shown, card) : nullptr;
    // The size before the append is the new row's index: a list of three rows records 3.
    if (!list) return;
    // Before the change: a card already being typed in opens the new row's field with it.
    rowToType = std::pair(card, list->items.size());
    model.cards().updateCard(card, board, [](FreeCard& c) { c.items.push_back(ListItem{}); });
    model.setEditing(card);
}

std::optional<std::size_t> takeRowToType(const QUuid& card) {
    // Emptied before the card is compared, so a request is used at most once and one meant for
    // another card is dropped.
    const auto taken = std::exchange(rowToType, std::nullopt);
    if (!taken || taken->first != card) return std::nullopt;
    return taken->second;
}

}  // namespace wendle::CardFields
