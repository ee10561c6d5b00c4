#pragma once
#include "WendleCore/Board/Board.h"

namespace wendle {

// Brings a board of a layout with a shot list into shape: when it has no
// "shots" section, one titled "Shot list" goes directly after its last
// moodboard section (a board with no moodboard is left alone), 28 points right
// of it and top-aligned when some section has an x of its own, else in its
// slot of the row; and when none of its scenes holds a shot, the first scene (made as
// "Scene 1" when there is none) gets six blank shots numbered 1 to 6. True
// when the board changed.
bool addMissingShotList(Board& board);

}  // namespace wendle
