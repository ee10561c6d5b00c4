#pragma once
#include "Common/JsonKit.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/ShareSnapshot.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace wendle {

// The page a client link (and a shoot day's board page) shows of a board: the
// board's sheet as the read-only board draws it, and nothing more. Built in
// one pass over the sheet, in this order: the title; per kept section its
// heading, text boxes, call sheet or budget table, pictures, shot cards and
// video boxes; the boxes with a stacking order of their own; the kept free
// cards in drawing order. Pure: the same board, settings and heights always
// give the same page, and it may be built on any thread over a board copy.
namespace SharePage {

// Title size on the page.
inline constexpr double kTitleWidth = 900;
inline constexpr double kTitleHeight = 60;
// A section heading: the strip across the top of its frame.
inline constexpr double kHeadingHeight = 34;

// The page of `board`. `heights`: the cards' laid-out heights (else their
// kinds' estimates); `videosFolder`: the store's videos folder, the only place
// a video copy is named from. Never fails: what cannot be written (geometry
// that is not finite) is left out and logged.
ShareSnapshot build(const Board& board, const StudioSettings& settings, const CardHeights& heights,
                    const QString& videosFolder);

// The snapshot encoder: the page's JSON, keys sorted, compact, through the
// process's one JSON writer. Fails, naming the path, on a number that is not
// finite.
JsonKit::Result<QByteArray> encode(const ShareSnapshot& page);

}  // namespace SharePage
}  // namespace wendle
