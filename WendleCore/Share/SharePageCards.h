#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/SharePageWriter.h"

#include <QString>
#include <optional>

namespace wendle::SharePageCards {

// The sheet's kept top-level free cards on the page, in drawing order (their
// stacking order, ties in list order), at their places on the sheet; after
// each column, the cards it shows a client, in its frame and its stacking.
void add(SharePageWriter& page, const Board& sheet, const CardHeights& heights, const StudioSettings& settings);

// The address a link card may send a client to: an http or https address
// with a host, fully encoded; none for anything else (file:, javascript:,
// words that are no address).
std::optional<QString> webAddress(const QString& text);

}  // namespace wendle::SharePageCards
