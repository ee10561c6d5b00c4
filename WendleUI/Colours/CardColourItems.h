#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace wendle {

// The items a card's colour is chosen from, added to a menu: "White" (a plain
// card, never marked), one item per palette fill with its dot, a divider and
// "No card". The item of `current` carries the chosen mark; a colour of the
// user's own marks nothing. Choosing an item calls `pick` with its fill
// (none for White); the caller decides what it colours.
namespace CardColourItems {

QList<QAction*> addTo(QMenu* menu, const std::optional<QString>& current,
                      const std::function<void(const std::optional<QString>&)>& pick);

}  // namespace CardColourItems
}  // namespace wendle
