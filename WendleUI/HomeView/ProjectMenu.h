#pragma once
#include "WendleModel/WendleModel.h"

#include <functional>

class QMenu;
class QWidget;

namespace wendle {

// A project card's context menu: open it or its shot list, send it to the
// other computer or bring it back, delete it (asking through `askDelete`;
// disabled while the board is away).
QMenu* projectMenu(WendleModel& model, const Board& board, std::function<void()> askDelete,
                   QWidget* parent);

}  // namespace wendle
