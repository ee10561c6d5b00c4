/*
 * Works out a line's geometry as plain functions without state. resolve() gives the ends,
 * controlPoint() turns them and the curve value into an optional control point, and the remaining
 * functions take those results. The same ends and control must go to each, or heads and label
 * would leave the stroke.
 */
#include "WendleUI/Canvas/LineShape.h"

#include "WendleCore/Layout/Tidy.h"

#include <cmath>

namespace wendle::LineShape {

namespace {

QPointF qt(Point p) { return {p.x, p.y}; }

}  // namespace

Ends resolve(const Line& line, const std::optional<Rect>& from, const std::optional<Rect>& to) {
    const Point start{line.x1, line.y1}, end{line.x2, line.y2};
    if (from && to) {
        const auto [a, b] = LineSnap::connect(*from, *to, kPad);
        return {qt(a), qt(b)};
    }
    // With one card, the free end stands in as a rectangle of no size. Only the card's side of the
    // answer is used; the free end keeps its stored point.
    if (from) return {qt(LineSnap::connect(*from, Rect(end.x, end.y, 0, 0), kPad).first), qt(end)};
    if (to) return {qt(start), qt(LineSnap::connect(Rect(start.x, start.y, 0, 0), *to, kPad).second)};
    return {qt(start), qt(end)};
}

std::optional<QPointF> controlPoint(QPointF start, QPointF end, std::optional<double> curve) {
    const double c = curve.value_or(0);
    if (std::abs(c) <= kStraight) return std::nullopt;
    const QPointF d = end - start, m = (start + end) / 2;
    // Moves the middle at right angles to the line by 2c times its length. From (0,0) to (100,0)
    // with c = 0.2 the control is (50,40), and the curve's middle lies at (50,20), a fifth of the
    // length away.
    return QPointF(m.x() - 2 * c * d.y(), m.y() + 2 * c * d.x());
}

QPainterPath path(const Ends& ends, const std::optional<QPointF>& control) {
    QPainterPath p(ends.first);
    if (control) p.quadTo(*control, ends.second);
    else p.lineTo(ends.second);
    return p;
}

QPolygonF arrowHead(QPointF tip, double size, double angle) {
    QPolygonF head;
    // The two back corners lie `size` from the tip, 0.45 radians to either side of the axis.
    head << tip << tip - QPointF(std::cos(angle - 0.45), std::sin(angle - 0.45)) * size
         << tip - QPointF(std::cos(angle + 0.45), std::sin(angle + 0.45)) * size;
    return head;
}

double endAngle(const Ends& ends, const std::optional<QPointF>& control) {
    // A quadratic curve arrives along the line from its control point, so the head follows the
    // bend.
    const QPointF from = control.value_or(ends.first);
    return std::atan2(ends.second.y() - from.y(), ends.second.x() - from.x());
}

double startAngle(const Ends& ends, const std::optional<QPointF>& control) {
    const QPointF from = control.value_or(ends.second);
    return std::atan2(ends.first.y() - from.y(), ends.first.x() - from.x());
}

QPointF middle(const Ends& ends, const std::optional<QPointF>& control) {
    // The curve's point at t = 0.5, where the weights are 1/4, 1/2 and 1/4.
    if (control) return ends.first * 0.25 + *control * 0.5 + ends.second * 0.25;
    return (ends.first + ends.second) / 2;
}

}  // namespace wendle::LineShape
