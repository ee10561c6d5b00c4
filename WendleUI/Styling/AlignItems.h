#pragma once
#include "WendleCore/Layout/CardSnap.h"

#include <functional>

class QMenu;

namespace wendle {

class WendleModel;

// The arrange items of a card's menu: the submenus "Align" (left edges,
// centres, right edges; tops, middles, bottoms) and "Distribute" (evenly
// across, evenly down). They act on the picked cards of the board in front,
// measured with the heights as they are when the item is chosen.
namespace AlignItems {

void addTo(QMenu& menu, WendleModel& model, std::function<CardHeights()> heights);
// How many picked cards of the board in front lie loose on it: the ones an
// arrange item moves (none without a board in front).
std::size_t loosePicked(const WendleModel& model);

}  // namespace AlignItems
}  // namespace wendle
