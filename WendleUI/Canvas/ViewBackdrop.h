#pragma once
#include "WendleCore/Board/Palette.h"

#include <QColor>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace wendle {

// The board's backdrop, fixed to the view: its fill and, over it, the grid.
// The grid repeats every few device rows, so it is kept as one strip of the
// view's width holding whole repeats, copied down the view at each frame: a
// picture of the whole view would be read in full at every frame (8 MB at
// 1920 × 1080), and how fast that goes depends on where its memory lies;
// the strip stays in the processor's cache. With no grid the fill is plain.
class ViewBackdrop final {
public:
    // The strip made anew when anything it shows changed.
    void follow(const QColor& fill, Palette::Grid grid, const QColor& gridColour, int width, double dpr);
    // Draws over `part` (the view's points) with an untransformed painter.
    void paint(QPainter& p, const QRect& part) const;

private:
    QColor fill_, colour_;
    Palette::Grid grid_ = Palette::Grid::none;
    int width_ = -1;
    double dpr_ = 0;
    QPixmap strip_;   // the grid's rows over the fill, in device pixels; none without a grid
    int period_ = 0;  // the device rows after which the grid repeats
};

}  // namespace wendle
