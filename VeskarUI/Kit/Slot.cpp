/*
 * Draws a label as a dashed, rounded chip: the paint event lays the chip down first and then lets
 * QLabel put the text over it.
 */
#include "VeskarUI/Kit/Slot.h"

#include "VeskarUI/Kit/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

Slot::Slot(const QString& text, double size, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("slot"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setAccessibleName(text);
    setFont(Look::font(size, QFont::Medium));
    // Size 13 gives 5.85, rounded to 6 px a side; size 10 gives 4.5, raised to 5.
    const int side = static_cast<int>(std::lround(sidePadding(size)));
    setContentsMargins(side, 1, side, 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Look::accentBlue(pal));
    setPalette(pal);
}

double Slot::sidePadding(double size) { return std::max(size * 0.45, 5.0); }

void Slot::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QLabel opens its own, as a widget takes one
        // painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 5, 5);
        QColor fill = Look::pickedFill(palette());
        fill.setAlphaF(0.5f);
        p.fillPath(shape, fill);
        QColor edge = Look::accentBlue(palette());
        edge.setAlphaF(0.7f);
        QPen pen(edge, 1.2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Dash lengths count in pen widths, so dividing by 1.2 gives 3 px dashes and 2 px gaps.
        pen.setDashPattern({3 / 1.2, 2 / 1.2});
        p.setPen(pen);
        p.drawPath(shape);
    }
    QLabel::paintEvent(event);
}
