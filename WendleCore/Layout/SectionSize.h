#pragma once
#include "WendleCore/Board/Board.h"

#include <QSizeF>

namespace wendle {

// How big a section of a board is, in board points. Every section is a title
// strip above its content; stored sizes below the smallest ones are raised.
namespace SectionSize {
inline constexpr double titleStrip = 34;
inline constexpr double smallestWidth = 240;
inline constexpr double smallestHeight = 260;
inline constexpr double defaultHeight = 800;
inline constexpr double mosaicGap = 4;
}  // namespace SectionSize

// The whole size of a picture section (references, moodboard, cut-downs),
// title strip included: its stored or layout width and stored or default
// height, grown until its pictures fit.
QSizeF mosaicSectionSize(const BoardSection& section, const Board& board);
// The width of a section that has no stored width of its own.
double defaultSectionWidth(const BoardSection& section, const Board& board);
// The width every view of the section uses: a picture section's grown width,
// else the stored width (at least 240), else the automatic width.
double sectionWidth(const BoardSection& section, const Board& board);
// The height of a section, title strip included: a picture section's grown
// height (with a board), a budget section's table height (at least 260 and
// at least a stored height of 260 or more), else the stored height or 800, at
// least 260 (and, for a budget section without a budget, at least the
// starting budget's height).
double sectionHeight(const BoardSection& section, const Board* board);
// Both at once; a picture section's mosaic is measured once.
QSizeF sectionSize(const BoardSection& section, const Board& board);

}  // namespace wendle
