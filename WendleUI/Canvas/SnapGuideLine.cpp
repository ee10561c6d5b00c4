/*
 * Draws one dashed guide segment within fixed padded bounds, first clipping away the stroke
 * rectangles it was given so that a translucent crossing is painted once.
 */
#include "WendleUI/Canvas/SnapGuideLine.h"

#include <QPainter>
#include <QPainterPath>

namespace wendle {

SnapGuideLine::SnapGuideLine(const QLineF& line, const QPen& pen, std::vector<QRectF> crossed, QGraphicsItem* parent)
    : QGraphicsItem(parent), line_(line), pen_(pen), crossed_(std::move(crossed)) {
    setAcceptedMouseButtons(Qt::NoButton);
    setEnabled(false);
    // Two pen widths of room around the stroke, for the antialiased edge.
    const double pad = 2 * pen_.widthF();
    bounds_ = QRectF(line_.p1(), line_.p2()).normalized().adjusted(-pad, -pad, pad, pad);
}

QRectF SnapGuideLine::strokeOf(const QLineF& line, double width) {
    const double half = width / 2;
    // Normalizing lets a segment run either way. A line from (0, 5) to (10, 5) at width 2 gives a
    // rectangle from (-1, 4) to (11, 6).
    return QRectF(line.p1(), line.p2()).normalized().adjusted(-half, -half, half, half);
}

QRectF SnapGuideLine::boundingRect() const { return bounds_; }

void SnapGuideLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    if (!crossed_.empty()) {
        QPainterPath keep;
        keep.addRect(bounds_);
        for (const QRectF& stroke : crossed_) {
            QPainterPath cut;
            cut.addRect(stroke);
            keep = keep.subtracted(cut);
        }
        // Intersecting keeps any clip the painter already has; the restore below drops this one.
        painter->setClipPath(keep, Qt::IntersectClip);
    }
    QPainterPath path;
    path.moveTo(line_.p1());
    path.lineTo(line_.p2());
    painter->strokePath(path, pen_);
    painter->restore();
}

}  // namespace wendle
