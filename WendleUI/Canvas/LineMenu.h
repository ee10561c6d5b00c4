#pragma once
#include "WendleCore/Board/FreeCard.h"

#include <functional>

class QMenu;
class QWidget;

namespace wendle {

class CardActions;

// The context menu of a line, built fresh each time it opens.
namespace LineMenu {

// The style items change the marked lines when this line is one of them,
// else this line alone; `label` opens the label editor; Delete removes the
// line, with the marked things only when the line is one of them.
QMenu* build(CardActions& actions, const Line& line, std::function<void()> label, QWidget* parent);

}  // namespace LineMenu
}  // namespace wendle
