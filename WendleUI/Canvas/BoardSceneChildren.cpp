// The cards inside columns: each is a card item of its own, with its clicks,
// fields, buttons, pill and menu, standing inside its column's item at the
// place the column's face keeps for it.
#include "WendleCore/Layout/ColumnSlots.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QSet>
#include <algorithm>

namespace wendle {

QHash<QUuid, CardHeights> BoardScene::followChildren(const Board& board, const FaceContext& base,
                                                     const std::set<QUuid>& picked) {
    // The columns on the board and, in board order, the cards inside them.
    QHash<QUuid, const FreeCard*> columns;
    for (const FreeCard& card : board.free)
        if (!card.parent && card.kind == FreeKind::column) columns.insert(card.id, &card);
    std::vector<std::pair<const FreeCard*, std::size_t>> inside;
    QHash<QUuid, const FreeCard*> stays;
    for (std::size_t i = 0; i < board.free.size(); ++i) {
        const FreeCard& card = board.free[i];
        if (card.parent && *card.parent != card.id && columns.contains(*card.parent)) {
            inside.emplace_back(&card, i);
            stays.insert(card.id, &card);
        }
    }
    // A child that left its column, or whose column is gone, goes first: a
    // column's item takes its children's items with it.
    for (auto it = children_.begin(); it != children_.end();) {
        const FreeCard* card = stays.value(it.key());
        if (card && card->parent == it.value()->card().parent) {
            ++it;
            continue;
        }
        delete it.value();
        it = children_.erase(it);
    }
    QHash<QUuid, CardHeights> heights;
    for (const auto& [card, index] : inside) {
        const FreeCard& column = *columns.value(*card->parent);
        FreeCard sized = *card;
        sized.width = ColumnSlots::innerWidth(column);
        FaceContext context = base;
        context.inColumn = true;
        context.editing = model_.editing() == card->id;
        context.picked = picked.count(card->id) > 0;
        context.shownHeight.reset();
        linkContext(*card, context);
        CardItem* item = children_.value(card->id);
        if (!item) {
            item = new CardItem(sized, index, look_, context);
            item->setPictures(pictures(), lostPictures());
            if (!caching_) item->setCacheMode(QGraphicsItem::NoCache);
            item->setVisible(false);
            addItem(item);
            children_.insert(card->id, item);
            askPreview(*card, context);
        } else if (item->show(sized, index, context.picked, look_, context)) {
            askPreview(*card, context);
        }
        // A video inside a column plays as one on the board does.
        CardVideo::follow(*item, model_, *this);
        heights[column.id].insert(card->id, item->laidOutHeight());
    }
    return heights;
}

void BoardScene::followCardVideos() {
    for (const auto* items : {&cards_, &children_})
        for (CardItem* item : *items) CardVideo::follow(*item, model_, *this);
}

void BoardScene::followVideosSeen() {
    for (QGraphicsItem* item : items())
        if (auto* video = dynamic_cast<PlayingVideoItem*>(item)) video->followSeen();
}

void BoardScene::placeChildren() {
    QSet<QUuid> placed;
    for (CardItem* column : std::as_const(cards_)) {
        if (column->card().kind != FreeKind::column) continue;
        for (const FacePiece& piece : column->face().pieces) {
            if (piece.kind != FacePiece::Kind::slot) continue;
            CardItem* child = children_.value(piece.child);
            if (!child) continue;
            if (child->parentItem() != column) child->setParentItem(column);
            child->setPlace(piece.rect.topLeft());
            child->setVisible(true);
            placed.insert(piece.child);
        }
    }
    // A read-only column leaves out its children without content.
    for (auto it = children_.cbegin(); it != children_.cend(); ++it)
        if (!placed.contains(it.key())) it.value()->setVisible(false);
}

}  // namespace wendle
