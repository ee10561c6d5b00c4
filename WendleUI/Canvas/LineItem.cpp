#include "WendleUI/Canvas/LineItem.h"

#include "WendleCore/Board/Palette.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace wendle {

namespace {

// Lines lie over the sections and under every free card.
constexpr double kLineLayer = -1'000'000;

QColor colourOf(const Line& line, const CanvasLook& look) {
    if (line.colour)
        if (const auto swatch = Palette::word(line.colour))
            if (const auto rgb = Palette::rgb(swatch->hex)) return QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    return look.ink();
}

void arrowHead(QPainter* painter, QPointF tip, QPointF from, double width) {
    const double angle = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double length = 8 + width * 2;
    QPolygonF head;
    head << tip << tip - QPointF(std::cos(angle - 0.45) * length, std::sin(angle - 0.45) * length)
         << tip - QPointF(std::cos(angle + 0.45) * length, std::sin(angle + 0.45) * length);
    painter->drawPolygon(head);
}

}  // namespace

LineItem::LineItem(const Line& line, std::size_t index, const CanvasLook& look) : line_(line), look_(look) {
    setZValue(kLineLayer + double(index));
}

bool LineItem::show(const Line& line, std::size_t index, bool picked, const CanvasLook& look) {
    if (line == line_ && picked == picked_ && look == look_ && zValue() == kLineLayer + double(index)) return false;
    prepareGeometryChange();
    line_ = line;
    picked_ = picked;
    look_ = look;
    setZValue(kLineLayer + double(index));
    update();
    return true;
}

QRectF LineItem::boundingRect() const {
    return QRectF(QPointF(line_.x1, line_.y1), QPointF(line_.x2, line_.y2)).normalized().adjusted(-16, -16, 16, 16);
}

QPainterPath LineItem::shape() const {
    QPainterPath path(QPointF(line_.x1, line_.y1));
    path.lineTo(line_.x2, line_.y2);
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(line_.strokeWidth(), 10.0));
    return stroker.createStroke(path);
}

void LineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF a(line_.x1, line_.y1), b(line_.x2, line_.y2);
    const QColor colour = picked_ ? CanvasLook::pick() : colourOf(line_, look_);
    QPen pen(colour, line_.strokeWidth(), line_.dashed.value_or(false) ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->drawLine(a, b);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    const QString arrows = line_.arrows.value_or(QStringLiteral("end"));
    if (arrows != QLatin1String("none")) arrowHead(painter, b, a, line_.strokeWidth());
    if (arrows == QLatin1String("both")) arrowHead(painter, a, b, line_.strokeWidth());
}

}  // namespace wendle
