#pragma once
#include "WendleCore/Board/Palette.h"

#include <QColor>
#include <QPixmap>

namespace wendle {

// One repeat of the board's grid as a tile for a brush, in device pixels of
// `dpr`: a dot 1.4 points across at the corner of each 22-point cell, or
// half-point lines every 24 points. Empty for no grid.
QPixmap gridTile(Palette::Grid grid, const QColor& colour, double dpr);

// The grid's colour: on a dark backdrop white (dots 9 %, lines 7 %); else
// dots in the page's dot colour, lines black at 6 %.
QColor gridColour(Palette::Grid grid, bool darkBackdrop, const QColor& dot);

}  // namespace wendle
