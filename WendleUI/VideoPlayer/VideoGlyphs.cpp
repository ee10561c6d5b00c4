/*
 * Draws the control symbols as plain vector shapes around a centre point, scaled by `side`. The
 * functions keep no state, and each saves and restores the painter, so a caller's pen, brush and
 * hints survive.
 */
#include "WendleUI/VideoPlayer/VideoGlyphs.h"

#include <QPainterPath>

namespace wendle::VideoGlyphs {

void play(QPainter& p, QPointF c, double side) {
    QPainterPath path;
    const double h = side / 2;
    // For side 20 the triangle runs from 7.5 left of the centre to 9.5 right of it.
    path.moveTo(c.x() - h * 0.75, c.y() - h);
    path.lineTo(c.x() + h * 0.95, c.y());
    path.lineTo(c.x() - h * 0.75, c.y() + h);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::white);
    p.restore();
}

void pause(QPainter& p, QPointF c, double side) {
    const double h = side / 2;
    // For side 10 each bar is 3 wide: one from -4 to -1, the other from 1 to 4, leaving a gap of
    // 2.
    const double bar = side * 0.3;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - h * 0.8, c.y() - h, bar, side), 1, 1);
    p.drawRoundedRect(QRectF(c.x() + h * 0.8 - bar, c.y() - h, bar, side), 1, 1);
    p.restore();
}

void speaker(QPainter& p, QPointF c, double side, bool muted) {
    // The speaker is laid out on a 12 by 12 grid whose point (6, 6) falls on the centre.
    const double u = side / 12;
    const QPointF o = c - QPointF(6 * u, 6 * u);
    const auto at = [&](double x, double y) { return o + QPointF(x * u, y * u); };
    QPainterPath body;
    body.moveTo(at(0.5, 4));
    body.lineTo(at(3, 4));
    body.lineTo(at(6.5, 1));
    body.lineTo(at(6.5, 11));
    body.lineTo(at(3, 8));
    body.lineTo(at(0.5, 8));
    body.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(body, Qt::white);
    QPen pen(Qt::white, 1.3 * u, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (muted) {
        p.drawLine(at(8, 4), at(11.5, 8));
        p.drawLine(at(11.5, 4), at(8, 8));
    } else {
        // Qt counts arc angles in sixteenths of a degree: from -60, spanning 120, the wave bulges
        // to the right.
        p.drawArc(QRectF(at(5, 3.5), at(10, 8.5)), -60 * 16, 120 * 16);
        p.drawArc(QRectF(at(4, 1.5), at(12, 10.5)), -60 * 16, 120 * 16);
    }
    p.restore();
}

}  // namespace wendle::VideoGlyphs
