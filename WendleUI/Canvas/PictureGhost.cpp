/*
 * Turns the drag state into child items: follow() lists the pictures wanted now, then moves,
 * replaces or deletes the floating ones until both lists match place by place. This item is only
 * their parent, with an empty bounding rect. The look is kept here as well as handed on, so
 * pictures made later in a drag start with it.
 */
#include "WendleUI/Canvas/PictureGhost.h"

#include "WendleUI/Canvas/DragState.h"

namespace wendle {

namespace {

// One picture to float: drawn at `rect` moved to `at`.
struct Floating {
    MediaItem item;
    QRectF rect;
    FloatingPicture::Lift lift;
    QPointF at;
};

}  // namespace

PictureGhost::PictureGhost(const DragState& state, PictureTile::Pictures pictures)
    : state_(state), pictures_(std::move(pictures)) {
    setFlag(ItemHasNoContents);
    setZValue(kLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    // Qt disables the children along with their parent, so the floating pictures get no input
    // either.
    setEnabled(false);
}

void PictureGhost::setLook(const CanvasLook& look) {
    if (look == look_) return;
    look_ = look;
    for (FloatingPicture* picture : floating_) picture->setLook(look);
}

void PictureGhost::follow() {
    std::vector<Floating> wanted;
    const QSizeF by = state_.group();
    for (const GroupPicture& carried : state_.groupPictures())
        wanted.push_back({carried.item, carried.frame, kGroupLook, QPointF(by.width(), by.height())});
    if (const auto& picture = state_.picture()) {
        // Centred on the origin, so setPos() puts the middle at the pointer: a 200 by 100 picture
        // starts at (-100, -50).
        QRectF rect(QPointF(0, 0), picture->size);
        rect.moveCenter(QPointF(0, 0));
        wanted.push_back({picture->item, rect, kLoneLook, QPointF(picture->at.x, picture->at.y)});
    }
    // A picture already floating only moves; the others are made anew.
    std::vector<FloatingPicture*> kept;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Floating& w = wanted[i];
        FloatingPicture* picture = i < floating_.size() ? floating_[i] : nullptr;
        // Compared by place in the list, position left out. If the group's first picture drops
        // out, the later ones shift and are made anew.
        if (picture && !(picture->item().id == w.item.id && picture->rect() == w.rect && picture->lift() == w.lift)) {
            delete picture;
            picture = nullptr;
        }
        if (!picture) picture = new FloatingPicture(w.item, w.rect, w.lift, pictures_, look_, this);
        picture->setPos(w.at);
        kept.push_back(picture);
    }
    // With one wanted and three floating, places 1 and 2 go; the old list is then replaced at
    // once, as it still holds their pointers.
    for (std::size_t i = wanted.size(); i < floating_.size(); ++i) delete floating_[i];
    floating_ = std::move(kept);
}

QRectF PictureGhost::reach() const {
    QRectF out;
    for (const FloatingPicture* picture : floating_) out |= picture->mapRectToScene(picture->boundingRect());
    return out;
}

void PictureGhost::redraw() {
    for (FloatingPicture* picture : floating_) picture->update();
}

QRectF PictureGhost::boundingRect() const { return {}; }

void PictureGhost::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

}  // namespace wendle
