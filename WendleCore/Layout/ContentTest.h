#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/StudioSettings.h"

namespace wendle {

// Whether a section or a free card has anything to show. Read-only boards,
// the client's sheet and the shared page leave out what has none.

// By kind: text under the kind's box keys, pictures, the board's hero video,
// shots with a summary or a frame while the shot list is shown, a budget with
// content while it is shared.
bool sectionHasContent(const BoardSection& section, const Board& board, const StudioSettings& settings);
// By kind: text, a picture or video, a column holding a card with content, a
// shot with a summary or frame, a readable swatch colour; board and file cards
// never.
bool cardHasContent(const FreeCard& card, const Board& board);

}  // namespace wendle
