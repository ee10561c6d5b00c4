#include "WendleUI/Canvas/SnapGuides.h"

#include "WendleUI/Canvas/CanvasLook.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

SnapGuides::SnapGuides() {
    setZValue(kLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setVisible(false);
}

double SnapGuides::drawnZoom(double zoom) { return std::isnan(zoom) ? kZoomFloor : std::max(zoom, kZoomFloor); }

void SnapGuides::show(const std::vector<CardSnap::Guide>& guides, double zoom) {
    zoom = drawnZoom(zoom);
    if (guides == guides_ && zoom == zoom_) return;
    prepareGeometryChange();
    guides_ = guides;
    zoom_ = zoom;
    path_ = QPainterPath();
    for (const CardSnap::Guide& guide : guides_) {
        // A guide whose ends come the other way round is still one segment
        // between its two reached-out ends.
        if (guide.vertical) {
            path_.moveTo(guide.at, guide.from - kOverhang);
            path_.lineTo(guide.at, guide.to + kOverhang);
        } else {
            path_.moveTo(guide.from - kOverhang, guide.at);
            path_.lineTo(guide.to + kOverhang, guide.at);
        }
    }
    const double pad = 2 / zoom_;
    bounds_ = guides_.empty() ? QRectF() : path_.boundingRect().adjusted(-pad, -pad, pad, pad);
    setVisible(!guides_.empty());
    update();
}

QPen SnapGuides::pen() const {
    QColor blue = CanvasLook::pick();
    blue.setAlphaF(float(kOpacity));
    QPen pen(blue, 1 / zoom_, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // 4 on and 3 off on screen: the pattern counts in pen widths of 1 ÷ zoom.
    pen.setDashPattern({4.0, 3.0});
    pen.setDashOffset(0);
    return pen;
}

QRectF SnapGuides::boundingRect() const { return bounds_; }

void SnapGuides::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // One path for all guides, so that crossing guides do not darken where they meet.
    painter->strokePath(path_, pen());
}

}  // namespace wendle
