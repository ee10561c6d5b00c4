#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

#include <QHash>
#include <QUuid>
#include <vector>

namespace wendle {

// Section frames on the board by section id, title strip included.
using SectionFrameMap = QHash<QUuid, Rect>;

namespace SectionRow {
inline constexpr double firstX = 160;  // the first section of the default row
inline constexpr double defaultY = 236;
inline constexpr double gap = 28;  // after each section of the row
}  // namespace SectionRow

// Every section's frame. A section without a stored x takes its slot in the
// default row (from x 160, each section's width plus 28 on, placed or not),
// without a stored y it stands at y 236; a later section with the same id
// replaces the earlier frame.
SectionFrameMap sectionFrames(const std::vector<BoardSection>& sections, const Board& board);
// True when the user has arranged or sized a section by hand: some section
// stores an x, a width, a height or box places (a y alone does not count).
bool sectionsArePlaced(const std::vector<BoardSection>& sections);
// The smallest rectangle holding every frame; the null rectangle for none.
Rect unionOfFrames(const SectionFrameMap& frames);

}  // namespace wendle
