#include "WendleUI/Canvas/ViewBackdrop.h"

#include "WendleUI/Canvas/GridTile.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace wendle {

namespace {
// The strip holds at least this many device rows: fewer copies a frame, still small.
constexpr int kBackdropStripRows = 32;
}  // namespace

void ViewBackdrop::follow(const QColor& fill, Palette::Grid grid, const QColor& gridColour, int width, double dpr) {
    if (fill == fill_ && grid == grid_ && gridColour == colour_ && width == width_ && dpr == dpr_) return;
    fill_ = fill;
    grid_ = grid;
    colour_ = gridColour;
    width_ = width;
    dpr_ = dpr;
    strip_ = QPixmap();
    period_ = 0;
    QPixmap tile = gridTile(grid, gridColour, dpr);
    const int deviceWidth = int(std::ceil(width * dpr));
    if (tile.isNull() || deviceWidth <= 0) return;
    // The tile's brush laid from the view's corner, one device pixel a tile pixel.
    tile.setDevicePixelRatio(1);
    period_ = tile.height();
    const int rows = period_ * std::max(1, (kBackdropStripRows + period_ - 1) / period_);
    strip_ = QPixmap(deviceWidth, rows);
    strip_.fill(fill);
    {
        QPainter p(&strip_);
        p.fillRect(QRect(0, 0, deviceWidth, rows), QBrush(tile));
    }
    strip_.setDevicePixelRatio(dpr);
}

void ViewBackdrop::paint(QPainter& p, const QRect& part) const {
    if (part.isEmpty()) return;
    if (strip_.isNull()) {
        p.fillRect(part, fill_);
        return;
    }
    // In device rows, each band copied from the strip's row the grid is at there.
    const double dpr = dpr_;
    const int left = int(std::lround(part.left() * dpr)), right = int(std::lround((part.right() + 1) * dpr));
    const int top = int(std::lround(part.top() * dpr)), bottom = int(std::lround((part.bottom() + 1) * dpr));
    const int rows = strip_.height();
    for (int y = top; y < bottom;) {
        const int from = y % period_;
        const int band = std::min(rows - from, bottom - y);
        p.drawPixmap(QRectF(left / dpr, y / dpr, (right - left) / dpr, band / dpr), strip_,
                     QRectF(left, from, right - left, band));
        y += band;
    }
}

}  // namespace wendle
