#pragma once
#include "WendleCore/Board/Section.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

// Where a picture section's pictures sit below its title strip: the section's
// mosaic over its content (the frame less the 34-point strip), 3 rows for a
// moodboard and 4 for the other picture kinds, 4 points apart. The frames run
// over the pictures in order, then the empty slots. The canvas draws the tiles
// there and a picture dropped back into its own section is placed by them.
namespace wendle::SectionTiles {

constexpr double kGap = 4;
constexpr double kStrip = 34;

std::int64_t rows(SectionKind kind);
std::vector<QRectF> frames(const BoardSection& section, QSizeF content);

}  // namespace wendle::SectionTiles
