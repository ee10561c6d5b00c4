// The pictures of the picture sections as tiles, children of their section's
// item at the frames of the section's mosaic, and the floating pictures of a
// drag above everything.
#include "WendleCore/Layout/SectionTiles.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/PictureGhost.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/HomeView/Covers.h"

namespace wendle {

void BoardScene::makeGhost() {
    Covers* covers = covers_;
    const PictureTile::Pictures pictures = [covers](const MediaItem& item, QSizeF box) { return covers->image(item, box); };
    ghost_ = new PictureGhost(*drag_, pictures);
    addItem(ghost_);
    connect(drag_, &DragState::changed, this, [this](DragState::Field field) {
        if (field == DragState::Field::picture || field == DragState::Field::group ||
            field == DragState::Field::groupPictures)
            ghost_->follow();
    });
    // A copy that came in redraws whatever waited for it.
    connect(covers_, &Covers::landed, this, [this] {
        for (PictureTile* tile : std::as_const(tiles_)) tile->update();
        ghost_->update();
    });
}

void BoardScene::followTiles(const Board& board, const std::set<QUuid>& picked) {
    ghost_->setLook(look_);
    Covers* covers = covers_;
    const PictureTile::Pictures pictures = [covers](const MediaItem& item, QSizeF box) { return covers->image(item, box); };
    const bool readOnly = model_.isAway(board.id);
    tiles_.clear();
    for (SectionItem* section : std::as_const(sections_)) {
        QHash<QUuid, PictureTile*> old;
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
            if (!tile) tile = new PictureTile(item, frames[i].size(), pictures, section);
            tile->setPos(frames[i].topLeft() + QPointF(0, SectionTiles::kStrip));
            tile->show(item, frames[i].size(),
                       {look_, readOnly, picked.count(item.id) != 0, board.cover == item.id});
            tiles_.insert(item.id, tile);
        }
        qDeleteAll(old);
    }
}

}  // namespace wendle
