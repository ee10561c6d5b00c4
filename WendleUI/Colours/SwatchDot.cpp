/*
 * Paints the dot in a fixed order: any fill first, the ring over its edge, any strike last.
 */
#include "WendleUI/Colours/SwatchDot.h"

#include "WendleCore/Board/Palette.h"

#include <QPainter>

namespace wendle {

QPixmap swatchDot(const std::optional<QString>& hex, qreal devicePixelRatio) {
    constexpr double side = 12;
    // Sized in device pixels but drawn in points: at a ratio of 2 the pixmap is 24 × 24, the
    // painter's space 12 × 12.
    QPixmap dot(qRound(side * devicePixelRatio), qRound(side * devicePixelRatio));
    dot.setDevicePixelRatio(devicePixelRatio);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the ring's pen, which reaches 0.375 beyond the circle.
    const QRectF circle(0.5, 0.5, side - 1, side - 1);
    if (hex) {
        const Palette::Rgb rgb = Palette::rgb(*hex).value_or(Palette::Rgb{1, 1, 1});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(float(rgb.r), float(rgb.g), float(rgb.b)));
        p.drawEllipse(circle);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 0.75));
    p.drawEllipse(circle);
    if (!hex) {
        p.setPen(QPen(QColor::fromRgbF(1.0f, 0.23f, 0.19f, 0.7f), 1));
        p.drawLine(QPointF(2, side - 2), QPointF(side - 2, 2));
    }
    return dot;
}

}  // namespace wendle
