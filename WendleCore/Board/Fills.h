#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <set>

namespace wendle {

// Which cards and boxes take a fill, and the fill changes the model runs
// inside its board updates. A fill is absent (a plain card), "none" (no card
// surface at all), a key of Palette::fills() or a "#RRGGBB" value.
namespace Fills {

// Note, heading, link, column, board, list, place, talent, shot and document
// cards; pictures, videos and swatches never take a fill.
const std::set<FreeKind>& fillKinds();
bool isFillable(FreeKind kind);

// The key a box's fill is kept under in its section's `fills`: none for a
// hero-video box ("video…") and for any box of a shot list, "sheet" for every
// box of a call sheet or budget (one fill for the whole sheet), else the box
// key itself.
std::optional<QString> boxFillKey(const BoardSection& section, const QString& key);

// Every card of the board whose id is listed and whose kind is fillable gets
// the fill; other cards and unknown ids are passed over.
void fillCards(Board& board, const std::set<QUuid>& cards, const std::optional<QString>& fill);

// The box's fill in the first section with the id: set, or removed for none;
// a section left with no fills keeps none (absent, never an empty map).
// False when no section has the id.
bool fillBox(Board& board, const QUuid& section, const QString& key, const std::optional<QString>& fill);

// The first card with the id (any kind) gets `text`; a swatch shows it.
void setCardText(Board& board, const QUuid& card, const QString& text);

}  // namespace Fills
}  // namespace wendle
