/*
 * Draws one line of the board from its own copy of the line's data. show() replaces that copy,
 * while setEndDrag() lays a moving end over it without touching the stored ends. drawnEnds()
 * merges the two, and bounds, hit shape, painting, label and handles all start from it, so they
 * agree in the middle of a drag. Both setters return early when nothing differs and announce the
 * geometry change before they write.
 */
#include "WendleUI/Canvas/LineItem.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleCore/Board/Palette.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace wendle {

namespace {

// Lines lie over the sections and under every free card.
constexpr double kLineLayer = -1'000'000;
// The width a line is hit in.
constexpr double kHitWidth = 14;

// labelRect() measures in the same font that paint() writes with, so the plate fits its words.
QFont labelFont() { return planningFont(11.5, QFont::Medium); }

// The label as its one-line plate shows it: a line break in it (pasted into
// the editor, which keeps it) stands as a space.
QString shownLabel(const Line& line) { return FittedText::oneLine(line.label.value_or(QString())); }

}  // namespace

// The ends begin at the line's stored points; ends resolved against cards arrive with show().
LineItem::LineItem(const Line& line, std::size_t index, const CanvasLook& look)
    : line_(line), ends_({line.x1, line.y1}, {line.x2, line.y2}), look_(look) {
    setZValue(kLineLayer + double(index));
}

bool LineItem::show(const Line& line, const LineShape::Ends& ends, std::size_t index, bool picked, bool handles,
                    const CanvasLook& look) {
    // The index is compared through the z value it gave. A running end drag is not compared, as
    // setEndDrag() repaints for itself.
    if (line == line_ && ends == ends_ && picked == picked_ && handles == handles_ && look == look_ &&
        zValue() == kLineLayer + double(index))
        return false;
    // Has to come before the fields change: boundingRect() is computed from them, and the scene
    // must still find the old area to clear it.
    prepareGeometryChange();
    line_ = line;
    ends_ = ends;
    picked_ = picked;
    handles_ = handles;
    look_ = look;
    setZValue(kLineLayer + double(index));
    update();
    return true;
}

LineShape::Ends LineItem::drawnEnds() const {
    if (!endDrag_) return ends_;
    return endDrag_->first ? LineShape::Ends{endDrag_->second, ends_.second} : LineShape::Ends{ends_.first, endDrag_->second};
}

QPointF LineItem::drawnMiddle() const {
    const LineShape::Ends ends = drawnEnds();
    // The bend is worked out again from the drawn ends, so the label follows while an end is
    // dragged.
    return LineShape::middle(ends, LineShape::controlPoint(ends.first, ends.second, line_.curve));
}

void LineItem::setEndDrag(std::optional<std::pair<bool, QPointF>> drag) {
    if (drag == endDrag_) return;
    prepareGeometryChange();
    endDrag_ = std::move(drag);
    update();
}

std::optional<bool> LineItem::handleAt(QPointF scenePoint) const {
    if (!handles_) return std::nullopt;
    // The handles are kept in item coordinates, so the scene point is brought into them first.
    const QPointF at = mapFromScene(scenePoint);
    const LineShape::Ends ends = drawnEnds();
    // The end's handle lies over the start's.
    for (const bool start : {false, true}) {
        const QPointF centre = start ? ends.first : ends.second;
        // A handle is hit within 11 / 2 + 2 = 7.5 of its centre, the same radius that shape() adds
        // for it.
        if (std::hypot(at.x() - centre.x(), at.y() - centre.y()) <= kHandle / 2 + 2) return start;
    }
    return std::nullopt;
}

QColor LineItem::colour() const {
    // The pick colour outranks the line's own. A colour word the palette does not know, or one
    // whose hex gives no colour, falls through to the ink of the look.
    if (picked_) return CanvasLook::pick();
    if (const auto swatch = Palette::word(line_.colour))
        if (const auto rgb = Palette::rgb(swatch->hex)) return QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    return look_.ink();
}

QRectF LineItem::labelRect() const {
    if (!line_.label || line_.label->isEmpty()) return {};
    const QPointF centre = drawnMiddle();
    const QFontMetricsF metrics(labelFont());
    // Leaves 6 on the left and right of the words and 2 above and below.
    const QSizeF size(metrics.horizontalAdvance(shownLabel(line_)) + 12, metrics.height() + 4);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF LineItem::boundingRect() const {
    const LineShape::Ends ends = drawnEnds();
    QRectF area = QRectF(ends.first, ends.second).normalized();
    if (const auto control = LineShape::controlPoint(ends.first, ends.second, line_.curve))
        area |= QRectF(*control, *control);
    return area.adjusted(-16, -16, 16, 16) | labelRect();
}

QPainterPath LineItem::shape() const {
    const LineShape::Ends ends = drawnEnds();
    QPainterPathStroker stroker;
    stroker.setWidth(kHitWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The area hit is 7 to either side of the drawn path, whatever the stroke's own width, so a
    // thin line can still be picked.
    QPainterPath hit = stroker.createStroke(LineShape::path(ends, LineShape::controlPoint(ends.first, ends.second, line_.curve)));
    if (const QRectF label = labelRect(); !label.isNull()) hit.addRect(label);
    if (handles_)
        for (const QPointF& end : {ends.first, ends.second})
            hit.addEllipse(end, kHandle / 2 + 2, kHandle / 2 + 2);
    // Stroke, label plate and handle discs overlap; this joins them into one outline.
    return hit.simplified();
}

void LineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const LineShape::Ends ends = drawnEnds();
    const auto control = LineShape::controlPoint(ends.first, ends.second, line_.curve);
    const QColor ink = colour();
    // Dashes and heads both depend on this width: at 2, the dash pattern is 3.5 on and 2.5 off in
    // pen widths, and the sides of a head are 11 long.
    const double width = line_.strokeWidth();
    QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // 7 on and 5 off, in board points; the pattern counts in pen widths.
    if (line_.dashed.value_or(false)) pen.setDashPattern({7 / width, 5 / width});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(LineShape::path(ends, control));
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    // No stored value means one head at the end. Only "none" leaves that head out, and only "both"
    // adds one at the start.
    const QString arrows = line_.arrows.value_or(QStringLiteral("end"));
    if (arrows != QLatin1String("none"))
        painter->drawPolygon(LineShape::arrowHead(ends.second, width + 9, LineShape::endAngle(ends, control)));
    if (arrows == QLatin1String("both"))
        painter->drawPolygon(LineShape::arrowHead(ends.first, width + 9, LineShape::startAngle(ends, control)));
    // The plate is filled after the stroke, so the line does not run through the words.
    if (const QRectF label = labelRect(); !label.isNull()) {
        painter->setBrush(look_.dark ? QColor(0x16, 0x16, 0x18) : QColor(0xF5, 0xF5, 0xF7));
        painter->drawRoundedRect(label, 4, 4);
        painter->setPen(ink);
        painter->setFont(labelFont());
        painter->drawText(label, Qt::AlignCenter, shownLabel(line_));
    }
    if (!handles_) return;
    painter->setPen(QPen(CanvasLook::pick(), 1.5));
    painter->setBrush(look_.raised());
    // The radius 5.5 - 0.75 = 4.75 plus half of the 1.5 pen makes the ring's outer edge exactly
    // kHandle across.
    for (const QPointF& end : {ends.first, ends.second})
        painter->drawEllipse(end, kHandle / 2 - 0.75, kHandle / 2 - 0.75);
}

}  // namespace wendle
