#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Layout/CardSnap.h"

class QMenu;
class QWidget;

namespace wendle {

class CardActions;

// The menus of a free card, built fresh each time they open.
namespace CardMenu {

// The most room a list row's name takes in the card's menu, in pixels.
constexpr int kRowRoom = 320;

// The card's context menu: Paste photo, Make shot, Crop and turn… and Take
// colours where they apply, Align and Distribute while it is one of several
// marked cards, Card colour for the kinds that take one, and Delete.
QMenu* build(CardActions& actions, const FreeCard& card, const CardHeights& heights, QWidget* parent);
// The menu of a card on a board that is only read (away on another
// computer): what changes nothing, a link's "Open in Browser" and a talent's
// profile; none when nothing applies.
QMenu* reading(const FreeCard& card, QWidget* parent);
// The pill's colour button: the colours for this card alone.
QMenu* colours(CardActions& actions, const FreeCard& card, QWidget* parent);

}  // namespace CardMenu
}  // namespace wendle
