#pragma once
#include <QUuid>

class QMenu;

namespace wendle {

class WendleModel;

// The board's background choices, added to a menu as two submenus:
// "Background" (Usual, the sixteen backdrops in three groups, Any colour…)
// and "Grid" (Dots, Lines, None). The current choice of each is marked, as
// the board is stored when the menu is built.
namespace BackdropItems {

void addTo(QMenu& menu, WendleModel& model, const QUuid& board);
QMenu* addBackground(QMenu& menu, WendleModel& model, const QUuid& board);
QMenu* addGrid(QMenu& menu, WendleModel& model, const QUuid& board);

}  // namespace BackdropItems
}  // namespace wendle
