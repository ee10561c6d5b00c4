/*
 * Turns a set of snap guides and a zoom into one child item per guide. Each new set replaces the
 * old children whole, and each child is handed the strokes of those before it.
 */
#include "WendleUI/Canvas/SnapGuides.h"

#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/SnapGuideLine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

SnapGuides::SnapGuides() {
    setZValue(kLayer);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemHasNoContents);
    setVisible(false);
}

// The NaN test comes first because std::max would hand a NaN zoom back, and as NaN never equals
// itself, show would then rebuild at every call.
double SnapGuides::drawnZoom(double zoom) { return std::isnan(zoom) ? kZoomFloor : std::max(zoom, kZoomFloor); }

void SnapGuides::show(const std::vector<CardSnap::Guide>& guides, double zoom) {
    zoom = drawnZoom(zoom);
    if (guides == guides_ && zoom == zoom_) return;
    guides_ = guides;
    zoom_ = zoom;
    path_ = QPainterPath();
    for (SnapGuideLine* line : lines_) delete line;
    lines_.clear();
    // pen() reads zoom_, so the new zoom has to be stored before this.
    const QPen drawn = pen();
    std::vector<QRectF> crossed;
    for (const CardSnap::Guide& guide : guides_) {
        // A guide whose ends come the other way round is still one segment
        // between its two reached-out ends.
        const QLineF line = guide.vertical ? QLineF(guide.at, guide.from - kOverhang, guide.at, guide.to + kOverhang)
                                           : QLineF(guide.from - kOverhang, guide.at, guide.to + kOverhang, guide.at);
        path_.moveTo(line.p1());
        path_.lineTo(line.p2());
        lines_.push_back(new SnapGuideLine(line, drawn, crossed, this));
        crossed.push_back(SnapGuideLine::strokeOf(line, drawn.widthF()));
    }
    setVisible(!guides_.empty());
}

QPen SnapGuides::pen() const {
    QColor blue = CanvasLook::pick();
    blue.setAlphaF(float(kOpacity));
    // Dividing by the zoom cancels the view's scaling: at zoom 0.5 the pen is 2 board points wide,
    // with dashes of 8 and gaps of 6.
    QPen pen(blue, 1 / zoom_, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // 4 on and 3 off on screen: the pattern counts in pen widths of 1 ÷ zoom.
    pen.setDashPattern({4.0, 3.0});
    pen.setDashOffset(0);
    return pen;
}

QRectF SnapGuides::boundingRect() const { return {}; }

void SnapGuides::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

}  // namespace wendle
