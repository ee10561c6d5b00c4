#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Share/SharePageWriter.h"

#include <cstdint>
#include <vector>

namespace wendle::SharePageSections {

// One kept section of the sheet on the page, inside its frame: its heading,
// its text boxes, its call sheet or budget table, its pictures and shot
// cards, then its video boxes. `boxes`: the section's boxes that have no
// stacking order of their own. Every element carries `group`.
void add(SharePageWriter& page, const BoardSection& section, const Rect& frame, std::int64_t group,
         const std::vector<PlacedBox>& boxes, const Board& sheet, const StudioSettings& settings);

// A text box (blank ones left out) or a hero video box at its frame.
void addBox(SharePageWriter& page, const PlacedBox& box, const BoardSection& section, const Board& sheet,
            std::int64_t group, double z);

// A fill key as colour text: a swatch's hex, "none" for a bare card; none for
// no fill or an unknown key.
std::optional<QString> fillText(const std::optional<QString>& key);

}  // namespace wendle::SharePageSections
