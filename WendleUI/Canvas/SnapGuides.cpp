#include "WendleUI/Canvas/SnapGuides.h"

#include "WendleUI/Canvas/CanvasLook.h"

#include <QPainter>
#include <algorithm>

namespace wendle {

namespace {

QLineF lineOf(const CardSnap::Guide& guide) {
    return guide.vertical ? QLineF(guide.at, guide.from, guide.at, guide.to) : QLineF(guide.from, guide.at, guide.to, guide.at);
}

}  // namespace

SnapGuides::SnapGuides() {
    setZValue(kLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
}

void SnapGuides::show(const std::vector<CardSnap::Guide>& guides, double zoom) {
    zoom = std::max(zoom, kZoomFloor);
    if (guides == guides_ && zoom == zoom_) return;
    prepareGeometryChange();
    guides_ = guides;
    zoom_ = zoom;
    bounds_ = QRectF();
    for (const CardSnap::Guide& guide : guides_) {
        const QLineF line = lineOf(guide);
        bounds_ |= QRectF(line.p1(), line.p2()).normalized();
    }
    const double pad = 2 / zoom_;
    bounds_.adjust(-pad, -pad, pad, pad);
    setVisible(!guides_.empty());
    update();
}

QRectF SnapGuides::boundingRect() const { return bounds_; }

void SnapGuides::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPen pen(CanvasLook::pick(), 1 / zoom_);
    // Dashes of 4 and gaps of 3 screen points; the pattern counts in pen widths.
    pen.setDashPattern({4.0, 3.0});
    pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    for (const CardSnap::Guide& guide : guides_) painter->drawLine(lineOf(guide));
}

}  // namespace wendle
