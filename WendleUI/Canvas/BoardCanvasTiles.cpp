// The pictures of the picture sections under the pointer: a click picks one
// (Shift: in or out of the multi-pick), the remove button takes it out, a
// double-click shows it full size, a drag of 4 points lifts it out of its tile
// (drawn faded there, floating under the pointer) and a drop puts it where it
// lands, or, from a picture of the marked group, moves the whole group; the
// tile's menu and caption field; drops of files on tiles.
#include "WendleModel/PictureDrops.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CaptionPopup.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/DropReader.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/TileMenu.h"

#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>

namespace wendle {

namespace {

// A press must move this far, in board points, before the picture lifts.
constexpr double kLiftDistance = 4;

}  // namespace

PictureTile* BoardCanvas::tileAt(QPoint viewportPoint) const {
    for (QGraphicsItem* item : items(viewportPoint))
        if (auto* tile = dynamic_cast<PictureTile*>(item)) return tile;
    return nullptr;
}

bool BoardCanvas::pressTile(QMouseEvent* event) {
    if (model_.isAway(board())) return false;
    PictureTile* tile = tileAt(event->position().toPoint());
    if (!tile) return false;
    const QUuid picture = tile->item().id;
    event->accept();
    if (tile->onRemoveButton(mapToScene(event->position().toPoint()))) {
        PictureDrops::removePicture(model_, picture, board());
        return true;
    }
    // The pick waits for the click: a press on a picture of a marked group
    // may begin the group's drag and must leave the group picked.
    tilePress_ = TilePress{picture, event->position(), bool(event->modifiers() & Qt::ShiftModifier)};
    return true;
}

bool BoardCanvas::dragTile(QMouseEvent* event) {
    if (groupFrom_) {
        const Point at = boardPoint(event->position());
        carryGroup(Point{at.x - groupFrom_->x, at.y - groupFrom_->y});
        return true;
    }
    if (!tilePress_) return false;
    const Point from = boardPoint(tilePress_->at), at = boardPoint(event->position());
    if (std::hypot(at.x - from.x, at.y - from.y) < kLiftDistance) return true;
    const QUuid picture = tilePress_->picture;
    tilePress_.reset();
    if (model_.picking().movesWithMarked(picture)) {
        // A picture of the marked group moves the whole group with it.
        groupFrom_ = from;
        viewport()->setCursor(Qt::DragMoveCursor);
        liftGroup();
        carryGroup(Point{at.x - from.x, at.y - from.y});
        return true;
    }
    runTileDrag(picture, event->position());
    return true;
}

bool BoardCanvas::releaseTile(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || (!tilePress_ && !groupFrom_)) return false;
    event->accept();
    if (groupFrom_) {
        const Point at = boardPoint(event->position());
        const Point by{at.x - groupFrom_->x, at.y - groupFrom_->y};
        groupFrom_.reset();
        carryGroup(std::nullopt);
        updateCursor();
        model_.picking().dropGroup(board(), by.x, by.y, at);
        return true;
    }
    const TilePress press = *tilePress_;
    tilePress_.reset();
    if (press.shift) {
        model_.picking().toggleMarked(press.picture);
    } else {
        model_.setMarked({});
        model_.setEditing(std::nullopt);
        model_.setActiveBox(std::nullopt);
        model_.setSelection(press.picture);
    }
    return true;
}

void BoardCanvas::runTileDrag(const QUuid& picture, QPointF pointer) {
    PictureTile* tile = scene_->pictureTile(picture);
    if (!tile) return;
    const MediaItem item = tile->item();
    const QSizeF size = tile->size();
    dragged_ = picture;
    scene_->dragState().setPicture(PictureDrag{item, boardPoint(pointer), size});
    const std::shared_ptr<Storage>& storage = model_.storage();
    // Offered as a copy only: the file manager copies the stored file, never moves it.
    QDrag drag(this);
    drag.setMimeData(DropReader::pictureData(item, storage ? storage->url(item.file) : QString()));
    if (runDrag_) runDrag_(drag);
    else drag.exec(Qt::CopyAction, Qt::CopyAction);
    dragged_.reset();
    targetTile(nullptr);
    scene_->dragState().setPicture(std::nullopt);
}

void BoardCanvas::targetTile(PictureTile* tile) {
    const QUuid id = tile ? tile->item().id : QUuid();
    if (id == targeted_) return;
    if (PictureTile* old = targeted_.isNull() ? nullptr : scene_->pictureTile(targeted_)) old->setTargeted(false);
    targeted_ = id;
    if (tile) tile->setTargeted(true);
}

bool BoardCanvas::dropPictures(const DroppedItems& items, QPoint viewportPoint) {
    const Point at = boardPoint(viewportPoint);
    // The board's own tile drag lands where it is let go: onto a picture of
    // another section it goes to that section's end, it swaps only within its
    // own section. A picture offered from elsewhere swaps with the tile under it.
    if (dragged_ && items.picture == dragged_) {
        scene_->dragState().setPicture(std::nullopt);
        PictureDrops::dropPicture(model_, *dragged_, at, board());
        return true;
    }
    if (PictureTile* tile = tileAt(viewportPoint); tile && !model_.isAway(board())) {
        PictureDrops::tileDrop(model_, items, tile->item().id, board());
        return true;
    }
    if (!items.picture) return false;
    PictureDrops::dropPicture(model_, *items.picture, at, board());
    return true;
}

bool BoardCanvas::doubleClickTile(QMouseEvent* event) {
    PictureTile* tile = tileAt(event->position().toPoint());
    if (!tile || model_.isAway(board())) return false;
    tilePress_.reset();
    event->accept();
    if (tileHooks_.viewPicture) tileHooks_.viewPicture(tile->item().id, board());
    return true;
}

QMenu* BoardCanvas::tileMenu(const QUuid& picture, QWidget* parent) {
    PictureTile* tile = scene_->pictureTile(picture);
    if (!tile || model_.isAway(board())) return nullptr;
    return TileMenu::build(model_, tileHooks_, tile->item(), board(), [this, picture] { openCaption(picture); }, parent);
}

bool BoardCanvas::openTileMenu(const QUuid& picture, QPoint globalPoint) {
    QMenu* menu = tileMenu(picture, this);
    if (!menu) return false;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
    return true;
}

CaptionPopup* BoardCanvas::captionPopup() const { return caption_; }

void BoardCanvas::openCaption(const QUuid& picture) {
    PictureTile* tile = scene_->pictureTile(picture);
    if (!tile || model_.isAway(board())) return;
    if (caption_) caption_->close();
    const QUuid boardId = board();
    WendleModel* model = &model_;
    caption_ = new CaptionPopup(tile->item().caption.value_or(QString()),
                                [model, picture, boardId](const QString& text) {
                                    PictureDrops::setCaption(*model, text, picture, boardId);
                                },
                                this);
    const QRect shown = mapFromScene(tile->mapRectToScene(tile->boundingRect())).boundingRect();
    caption_->showBy(QRect(viewport()->mapToGlobal(shown.topLeft()), shown.size()));
}

}  // namespace wendle
