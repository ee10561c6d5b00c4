#include "WendleUI/Canvas/PictureGhost.h"

#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/DragState.h"

#include <QPainter>

namespace wendle {

namespace {

// The drop shadow's downward offset, in board points; both kinds fall 14.
constexpr double kShadowDrop = 14;

QRectF scaled(const QRectF& rect, double scale) {
    QRectF out(0, 0, rect.width() * scale, rect.height() * scale);
    out.moveCenter(rect.center());
    return out;
}

}  // namespace

PictureGhost::PictureGhost(const DragState& state, PictureTile::Pictures pictures)
    : state_(state), pictures_(std::move(pictures)) {
    setZValue(kLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setEnabled(false);
}

void PictureGhost::setLook(const CanvasLook& look) {
    if (look == look_) return;
    look_ = look;
    update();
}

std::vector<PictureGhost::Ghost> PictureGhost::ghosts() const {
    std::vector<Ghost> out;
    const QSizeF by = state_.group();
    for (const GroupPicture& carried : state_.groupPictures())
        out.push_back({carried.item, carried.frame.translated(by.width(), by.height()), kGroupLook});
    if (const auto& picture = state_.picture()) {
        QRectF rect(QPointF(0, 0), picture->size);
        rect.moveCenter(QPointF(picture->at.x, picture->at.y));
        out.push_back({picture->item, rect, kLoneLook});
    }
    return out;
}

void PictureGhost::follow() {
    QRectF bounds;
    for (const Ghost& ghost : ghosts()) {
        const double r = ghost.look.shadowRadius;
        bounds |= scaled(ghost.rect, ghost.look.scale).adjusted(-r, -r, r, r + kShadowDrop);
    }
    if (bounds != bounds_) {
        prepareGeometryChange();
        bounds_ = bounds;
    }
    update();
}

QRectF PictureGhost::boundingRect() const { return bounds_; }

void PictureGhost::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    for (const Ghost& ghost : ghosts()) {
        const QRectF rect = scaled(ghost.rect, ghost.look.scale);
        DragLift::paintShadow(p, rect, ghost.look.shadowOpacity, ghost.look.shadowRadius, kShadowDrop);
        PictureTile::paintPicture(p, pictures_ ? pictures_(ghost.item, mapRectToScene(rect), dpr) : QImage(), rect, look_);
    }
}

}  // namespace wendle
