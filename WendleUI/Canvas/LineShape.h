#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Layout/Geometry.h"

#include <QPainterPath>
#include <QPolygonF>
#include <optional>
#include <utility>

namespace wendle {

// The geometry of a line on the board: where its ends lie, its bend, its
// arrow heads and where its label sits.
namespace LineShape {

// Connectors stand this far outside their cards.
inline constexpr double kPad = 6;
// A bend this small or smaller draws a straight line.
inline constexpr double kStraight = 0.001;

using Ends = std::pair<QPointF, QPointF>;

// The ends of a line: on the border of its cards (grown by kPad) where they
// have a rectangle, else at the stored points.
Ends resolve(const Line& line, const std::optional<Rect>& from, const std::optional<Rect>& to);
// The control point of a bent line; none for a straight one.
std::optional<QPointF> controlPoint(QPointF start, QPointF end, std::optional<double> curve);
QPainterPath path(const Ends& ends, const std::optional<QPointF>& control);
// A closed triangle pointing at the tip along the angle.
QPolygonF arrowHead(QPointF tip, double size, double angle);
// The angles of the heads at the end and at the start.
double endAngle(const Ends& ends, const std::optional<QPointF>& control);
double startAngle(const Ends& ends, const std::optional<QPointF>& control);
// The middle of the line, where its label sits.
QPointF middle(const Ends& ends, const std::optional<QPointF>& control);

}  // namespace LineShape
}  // namespace wendle
