#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Share/ShareSnapshot.h"
#include "WendleCore/Share/ShootDay.h"

#include <QString>
#include <optional>

namespace wendle {

// The shoot-day page the crew's phones show of a board: every scene of its
// shot list with the shoot days, the frames named by their stored files (the
// send makes their web copies), and the board's client page beside it. Pure:
// the same board and studio always give the same page, on any thread.
namespace ShootDayPage {

// The page without the board's client page, logo, studio switch or preview:
// the title ("Untitled board" when it has no characters at all), the studio
// name, the trimmed distinct days, every scene with its day trimmed, every
// shot with its display names and talent as typed, and one media entry per
// frame file and its edits (kind loop or picture, no fingerprints).
ShootDaySnapshot base(const Board& board, const QString& studio);

// The page with the board's client page beside it, and that page's logo and
// studio switch.
ShootDaySnapshot withBoard(ShootDaySnapshot base, ShareSnapshot page);

// The page's version: the SHA-256 (64 lower-case hexadecimal digits) of its
// compact JSON, keys sorted, with every shot not done, so ticks never make
// a page out of date. None when the page cannot be written.
std::optional<QString> version(ShootDaySnapshot page);

}  // namespace ShootDayPage
}  // namespace wendle
