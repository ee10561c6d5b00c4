// The pictures of the picture sections as tiles, children of their section's
// item at the frames of the section's mosaic, the loops of the tiles and the
// free cards, and the floating pictures of a drag above everything with the
// guides of a card snapping into line.
#include "WendleCore/Layout/SectionTiles.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/LoopTiles.h"
#include "WendleUI/Canvas/PictureGhost.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <algorithm>

namespace wendle {

namespace {

// A tile stays in its place, faded, while its picture floats: dragged on its
// own or carried with a group.
bool floats(const DragState& drag, const QUuid& picture) {
    if (const auto& lone = drag.picture(); lone && lone->item.id == picture) return true;
    const std::vector<GroupPicture>& carried = drag.groupPictures();
    return std::any_of(carried.begin(), carried.end(), [&](const GroupPicture& g) { return g.item.id == picture; });
}

}  // namespace

void BoardScene::makeGhost() {
    ghost_ = new PictureGhost(*drag_, pictures());
    addItem(ghost_);
    // What each change of the drag redraws: the floating pictures and their
    // faded tiles, the guides, or the lines of a card sized live or carried.
    connect(drag_, &DragState::changed, this, [this](DragState::Field field) {
        switch (field) {
        case DragState::Field::picture:
        case DragState::Field::groupPictures:
            for (PictureTile* tile : std::as_const(tiles_)) tile->setLifted(floats(*drag_, tile->item().id));
            ghost_->follow();
            break;
        case DragState::Field::group:
            ghost_->follow();
            followLinesLive();
            break;
        case DragState::Field::guides: guides_->show(drag_->guides(), model_.viewport().zoom()); break;
        case DragState::Field::resize: followLinesLive(); break;
        }
    });
    // The guides keep their screen size while the zoom moves under a drag.
    connect(&model_.viewport(), &Viewport::zoomChanged, this,
            [this] { guides_->show(drag_->guides(), model_.viewport().zoom()); });
}

void BoardScene::followTiles(const Board& board, const std::set<QUuid>& picked) {
    ghost_->setLook(look_);
    const PictureTile::Pictures pictures = this->pictures();
    const bool readOnly = this->readOnly();
    tiles_.clear();
    for (SectionItem* section : std::as_const(sections_)) {
        // A section may hold one picture twice: every tile is kept here, reused or deleted.
        QMultiHash<QUuid, PictureTile*> old;
        for (QGraphicsItem* child : section->childItems())
            if (auto* tile = dynamic_cast<PictureTile*>(child)) old.insert(tile->item().id, tile);
        const BoardSection& shown = section->section();
        std::vector<QRectF> frames;
        if (isMosaic(shown.kind)) {
            const QSizeF size = section->frame().size();
            frames = SectionTiles::frames(shown, QSizeF(size.width(), std::max(0.0, size.height() - SectionTiles::kStrip)));
        }
        for (std::size_t i = 0; i < shown.items.size() && i < frames.size(); ++i) {
            const MediaItem& item = shown.items[i];
            PictureTile* tile = old.take(item.id);
            if (!tile) {
                tile = new PictureTile(item, frames[i].size(), pictures, section);
                tile->setCaching(caching_);
            }
            tile->setPos(frames[i].topLeft() + QPointF(0, SectionTiles::kStrip));
            tile->show(item, frames[i].size(),
                       {look_, readOnly, picked.count(item.id) != 0, board.cover == item.id});
            tile->setLifted(floats(*drag_, item.id));
            tiles_.insert(item.id, tile);
        }
        qDeleteAll(old);
    }
}

std::vector<QGraphicsItem*> BoardScene::loopItems(const QUuid& picture) const {
    std::vector<QGraphicsItem*> items;
    if (PictureTile* tile = pictureTile(picture)) items.push_back(tile);
    for (const auto* cards : {&cards_, &children_})
        for (CardItem* card : *cards)
            if (std::any_of(card->face().pieces.begin(), card->face().pieces.end(), [&](const FacePiece& piece) {
                    return piece.kind == FacePiece::Kind::picture && piece.picture && piece.picture->id == picture;
                }))
                items.push_back(card);
    return items;
}

void BoardScene::keepShownLoops() {
    const QList<QUuid> tiles = tiles_.keys();
    QSet<QUuid> shown(tiles.begin(), tiles.end());
    for (const auto* cards : {&cards_, &children_})
        for (const CardItem* card : *cards)
            for (const FacePiece& piece : card->face().pieces)
                if (piece.kind == FacePiece::Kind::picture && piece.picture) shown.insert(piece.picture->id);
    loops_->keepOnly(shown);
}

}  // namespace wendle
