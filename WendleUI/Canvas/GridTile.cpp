/*
 * Paints one grid cell on a transparent pixmap and chooses the grid's colour. Only the top and
 * left edges are marked, so repeated tiles don't double their lines.
 */
#include "WendleUI/Canvas/GridTile.h"

#include <QPainter>
#include <cmath>

namespace wendle {

QPixmap gridTile(Palette::Grid grid, const QColor& colour, double dpr) {
    if (grid == Palette::Grid::none) return {};
    const double cell = grid == Palette::Grid::dots ? 22 : 24;
    // Whole device pixels: 22 points at a ratio of 1.25 are 27.5, rounded to 28.
    const int side = int(std::lround(cell * dpr));
    QPixmap tile(side, side);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    if (grid == Palette::Grid::dots) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0, 0, 1.4, 1.4));
    } else {
        p.setPen(QPen(colour, 0.5));
        // Centred at 0.25, the half-point pen covers 0 to 0.5, inside the tile.
        p.drawLine(QPointF(0.25, 0), QPointF(0.25, cell));
        p.drawLine(QPointF(0, 0.25), QPointF(cell, 0.25));
    }
    return tile;
}

QColor gridColour(Palette::Grid grid, bool darkBackdrop, bool darkLook, const QColor& dot) {
    if (grid == Palette::Grid::lines) return darkLook ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 15);
    return darkBackdrop ? QColor(255, 255, 255, 23) : dot;
}

}  // namespace wendle
