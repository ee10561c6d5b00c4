#pragma once
#include "WendleCore/Board/Palette.h"

#include <QColor>
#include <QPixmap>

namespace wendle {

// One repeat of the board's grid as a tile for a brush, in device pixels of
// `dpr`: a dot 1.4 points across at the corner of each 22-point cell, or
// half-point lines every 24 points. Empty for no grid.
QPixmap gridTile(Palette::Grid grid, const QColor& colour, double dpr);

// The grid's colour: dots on a dark backdrop white at 9 %, else in the page's
// dot colour; lines on a board of the dark look (a dark backdrop, or the dark
// window's usual page) white at 7 %, else black at 6 %, which would vanish there.
QColor gridColour(Palette::Grid grid, bool darkBackdrop, bool darkLook, const QColor& dot);

}  // namespace wendle
