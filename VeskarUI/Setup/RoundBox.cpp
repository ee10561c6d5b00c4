/*
 * Paints a rounded box whose colours are functions of the palette, asked at each paint, so a
 * repaint after a palette change picks up the new colours.
 */
#include "VeskarUI/Setup/RoundBox.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>

RoundBox::RoundBox(double radius, Colour fill, Colour edge, QWidget* parent)
    : QWidget(parent), radius_(radius), fill_(std::move(fill)), edge_(std::move(edge)) {}

QColor RoundBox::panelFill(const QPalette& palette) { return Look::tileFill(palette); }
QColor RoundBox::controlFill(const QPalette& palette) { return palette.color(QPalette::Base); }
QColor RoundBox::faintEdge(const QPalette& palette) { return Look::ink(palette, 0.1); }

void RoundBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A 1 px line is centred on its path: with the path at 0.5 it covers 0 to 1, inside the
    // widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(shape, fill_(palette()));
    // The edge may be an empty function; the fill is called unchecked and must be set.
    if (edge_) {
        p.setPen(QPen(edge_(palette()), 1.0));
        p.drawPath(shape);
    }
}
