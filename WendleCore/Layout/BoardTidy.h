#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"

#include <cstddef>

namespace wendle {

// Putting a cluttered board back in order, in one change of the board.
namespace BoardTidy {
inline constexpr double rowsX = 160;
inline constexpr double topWithoutSections = 240;
inline constexpr double gapBelow = 70;  // under the sections and their boxes
inline constexpr double rowWidth = 2100;
inline constexpr double cardGap = 24;
inline constexpr double rowGap = 28;
}  // namespace BoardTidy

// The three steps in order: loose pictures into sections, stray boxes back,
// then the cards in rows 70 below the sections and their boxes (from y 240 on
// a board without sections).
void tidyBoardChange(Board& board, const CardHeights& heights);
// Loose picture cards (top-level image cards with a picture), top to bottom
// then left to right, become pictures of sections: stills from a video go to
// the frames section, the others to the first moodboard (made when missing).
// A picture without a caption takes the card's title. The cards and their
// lines go.
void gatherLoosePictures(Board& board);
// Boxes whose centre lies outside their section's box area go back to their
// default places, the text boxes pushed clear of the boxes that stayed.
void returnStrayBoxes(Board& board);
// The top-level cards in reading order, in rows from (160, top) that wrap at
// 2100 wide, 24 apart and rows 28 apart; cards in a column stay.
void layOutCardRows(Board& board, const CardHeights& heights, double top);
// A new empty "Moodboard" section at the end; its index.
std::size_t appendMoodboard(Board& board);

}  // namespace wendle
