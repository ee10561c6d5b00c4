#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Layout/CardSnap.h"

#include <QString>
#include <functional>
#include <optional>

class QIcon;
class QMenu;
class QWidget;

namespace wendle {

class CardActions;

// The menus of a free card, built fresh each time they open.
namespace CardMenu {

// The card's context menu: Paste photo, Make shot, Crop and turn… and Take
// colours where they apply, the arrange items while it is one of several
// marked cards, Card colour for the kinds that take one, and Delete.
QMenu* build(CardActions& actions, const FreeCard& card, const CardHeights& heights, QWidget* parent);
// A colour's round swatch for a menu item.
QIcon swatchIcon(const QString& hex);
// The colours a card can take, the current one checked; `pick` gets the key (none: plain).
void addColours(QMenu& menu, const std::optional<QString>& current,
                const std::function<void(const std::optional<QString>&)>& pick);

}  // namespace CardMenu
}  // namespace wendle
