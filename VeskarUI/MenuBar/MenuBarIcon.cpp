/*
 * Draws the tray glyph as vector shapes and renders it into the pictures that trays, previews and
 * the application icon need. Each picture function prepares an image and a painter mapped to grid
 * units, then ends in paintGrid(), which strokes the letter and hands the mark to paintMark().
 * popScale() paints nothing: it turns a time into the markScale that a caller passes back in for
 * each picture of the pop.
 */
#include "VeskarUI/MenuBar/MenuBarIcon.h"

#include "VeskarUI/Kit/Look.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace MenuBarIcon {

namespace {

// The bowl's box runs from (26, 40) to (70, 84), so its leftmost point is (26, 62), exactly where
// the stem ends. Moving one without the other breaks the join.
QPainterPath stemAndBowl() {
    QPainterPath path;
    path.moveTo(26, 12);
    path.lineTo(26, 62);
    path.addEllipse(QRectF(26, 40, 44, 44));
    return path;
}

QPen stroke(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws around the origin, so the painter must already be moved to the mark's centre and scaled.
void paintMark(QPainter& p, const MenuBarState& state, const QColor& glyph, bool coloured) {
    p.setBrush(Qt::NoBrush);
    switch (state.kind()) {
    case MenuBarState::Kind::progress: {
        QColor track = glyph;
        track.setAlphaF(glyph.alphaF() * 0.3);
        p.setPen(stroke(track, 6));
        p.drawEllipse(QRectF(-7.5, -7.5, 15, 15));
        const double f = std::clamp(state.fraction(), 0.0, 1.0);
        if (f > 0) {
            QPainterPath arc;
            const QRectF ring(-7.5, -7.5, 15, 15);
            arc.arcMoveTo(ring, 90);
            // A fraction of 0.25 sweeps -90 degrees from twelve o'clock and ends at three o'clock.
            arc.arcTo(ring, 90, -360 * f);  // y down: negative turns clockwise on screen
            p.setPen(stroke(glyph, 6));
            p.drawPath(arc);
        }
        return;
    }
    case MenuBarState::Kind::missing:
        if (!coloured) return;
        p.setPen(stroke(Look::trayRed(), 6));
        p.drawEllipse(QRectF(-7.5, -7.5, 15, 15));
        return;
    case MenuBarState::Kind::backed:
        if (!coloured) return;
        p.setPen(Qt::NoPen);
        p.setBrush(Look::trayGreen());
        // The radius of 10.5 equals the rings' outer edge, 7.5 plus half of the 6 wide stroke, so
        // all marks take the same room.
        p.drawEllipse(QRectF(-10.5, -10.5, 21, 21));
        return;
    case MenuBarState::Kind::plain:
        return;
    }
}

// A QImage with a zero side is null and cannot be painted on, hence at least one pixel each way.
// The fill is needed because new pixels start uninitialised.
QImage blank(int w, int h) {
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

void paintGrid(QPainter& p, const MenuBarState& state, const QColor& glyph, double markScale, bool coloured) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(stroke(glyph, 17));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stemAndBowl());
    // At scale 1 the mark's lower edge is 82 + 10.5 = 92.5, level with the bowl's outer edge (84 +
    // 8.5). At the pop's peak of 1.35 the dot reaches about 107.2 across and 96.2 down, still
    // inside the 108 × 100 grid.
    p.translate(markX, markY);
    p.scale(markScale, markScale);
    paintMark(p, state, glyph, coloured);
    p.restore();
}

void paint(QPainter& p, const QRectF& area, const MenuBarState& state, const QColor& glyph, double markScale) {
    // The tighter side decides. In a 22 pixel square s is 22 / 17.28, about 1.27, so the glyph
    // fills the width and leaves about 0.8 above and below.
    const double s = std::min(area.width() / width, area.height() / height);
    p.save();
    p.translate(area.center().x() - width * s / 2, area.center().y() - height * s / 2);
    p.scale(unit * s, unit * s);
    paintGrid(p, state, glyph, markScale);
    p.restore();
}

QImage templateImage(const MenuBarState& state, double pixelRatio) {
    QImage image = blank(int(std::ceil(width * pixelRatio)), int(std::ceil(height * pixelRatio)));
    // Set before the painter opens, so that it works in points and needs no ratio of its own. At
    // ratio 2 the image is 35 × 32 pixels.
    image.setDevicePixelRatio(pixelRatio);
    QPainter p(&image);
    p.scale(unit, unit);
    paintGrid(p, state, Qt::black, 1.0, false);
    return image;
}

QImage preview(const MenuBarState& state, bool dark, double scale, double markScale) {
    const int w = int(std::lround(28 * scale));
    const int h = int(std::lround(24 * scale));
    QImage image = blank(w, h);
    QPainter p(&image);
    const double grey = dark ? 0.16 : 0.93;
    p.fillRect(QRectF(0, 0, w, h), QColor::fromRgbF(float(grey), float(grey), float(grey)));
    p.translate((w - width * scale) / 2, (h - height * scale) / 2);
    p.scale(unit * scale, unit * scale);
    paintGrid(p, state, dark ? Qt::white : Qt::black, markScale);
    return image;
}

QImage appIcon(int pixels) {
    if (pixels < 1) return {};
    QImage image = blank(pixels, pixels);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = pixels / 1024.0;
    p.scale(s, s);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(100, 100, 824, 824), 185, 185);
    // A soft shadow 10 units down: rings of falling strength out to the blur.
    p.setPen(Qt::NoPen);
    // The six layers lie over one another, each with alpha 12, so the shadow is darkest at the
    // tile, where all overlap, and faintest 24 units out, where only the largest reaches.
    for (int i = 6; i >= 1; --i) {
        const double grow = 24.0 * i / 6;
        QPainterPath ring;
        ring.addRoundedRect(QRectF(100 - grow, 110 - grow, 824 + 2 * grow, 824 + 2 * grow), 185 + grow, 185 + grow);
        p.setBrush(QColor(0, 0, 0, int(0.3 * 255 / 6)));
        p.drawPath(ring);
    }
    p.setBrush(Qt::white);
    p.drawPath(tile);
    p.save();
    p.setClipPath(tile);
    QLinearGradient fade(512, 100, 512, 924);
    fade.setColorAt(0, Qt::white);
    fade.setColorAt(1, QColor::fromRgbF(0.91f, 0.91f, 0.93f));
    p.fillRect(QRectF(100, 100, 824, 824), fade);
    p.restore();
    // Centres the ink rather than the grid: it spans 17.5 to 103.5 across and 3.5 to 92.5 down,
    // with its middle at (60.5, 48). Five times that plus the offset is (512, 512), the middle of
    // the tile.
    p.translate(209.5, 272);
    p.scale(5, 5);
    paintGrid(p, MenuBarState::backed(), QColor::fromRgbF(0.11f, 0.11f, 0.12f));
    return image;
}

QImage trayImage(const MenuBarState& state, bool whiteGlyph, int side, double markScale) {
    QImage image = blank(side, side);
    QPainter p(&image);
    paint(p, QRectF(0, 0, side, side), state, whiteGlyph ? Qt::white : Qt::black, markScale);
    return image;
}

QIcon trayIcon(const MenuBarState& state, bool whiteGlyph, double markScale) {
    QIcon icon;
    // Each size is drawn from the shapes, so strokes are not blurred by scaling one bitmap.
    for (const int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(trayImage(state, whiteGlyph, side, markScale)));
    return icon;
}

double popScale(double t) {
    if (t <= 0) return 0.3;
    if (t >= popSeconds) return 1.0;
    const double split = 0.55 * popSeconds;
    // Halfway through the rise, at 0.11 s, the curve gives 0.75 and the scale is 0.3 + 1.05 × 0.75
    // = 1.0875, already past full size.
    if (t < split) return 0.3 + (1.35 - 0.3) * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t / split);
    const double x = (t - split) / (popSeconds - split);
    return 1.35 + (1.0 - 1.35) * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(x);
}

}  // namespace MenuBarIcon
