/*
 * Paints a rounded tile behind a vertical layout that callers fill through rows(), taking its
 * colours from the palette at each paint.
 */
#include "VeskarUI/Kit/Panel.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

Panel::Panel(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("panel"));
    rows_->setContentsMargins(14, 14, 14, 14);
    rows_->setSpacing(6);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel of inset keeps the 1 px outline whole inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(shape, Look::tileFill(palette()));
    p.setPen(QPen(Look::ink(palette(), 0.08), 1.0));
    p.drawPath(shape);
}
