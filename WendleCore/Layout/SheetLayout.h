#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Production/StudioSettings.h"

#include <QUuid>
#include <map>
#include <memory>
#include <vector>

namespace wendle {

// A board as a client sees it on one page: the client preview, the shared
// page and every printed board draw this, so all of them agree.
struct Sheet {
    // The board with the sections and top-level cards that have nothing to
    // show left out, the kept cards at their places on the sheet, and only
    // the lines whose two cards are kept.
    std::shared_ptr<const Board> board;
    // Where each kept top-level card stands on the sheet (of two sharing an
    // id, the first).
    std::map<QUuid, Point> positions;
    // The boxes of the kept sections, as clients see them.
    std::vector<PlacedBox> boxes;
    // The page: 160 right of and 120 below the farthest edge.
    double width = 0, height = 0;
};

namespace SheetLayout {

inline constexpr double originX = 160;
inline constexpr double originY = 236;  // the cards' top on a sheet without sections
inline constexpr double belowSections = 56;
inline constexpr double minWidth = 900;
inline constexpr double gap = 28;
inline constexpr double rightMargin = 160;
inline constexpr double bottomMargin = 120;

// Sections keep their frames; the cards go in reading order into rows below
// them. `heights`: the cards' laid-out heights, else their kinds' estimates.
Sheet of(const Board& board, const StudioSettings& settings, const CardHeights& heights);

}  // namespace SheetLayout
}  // namespace wendle
