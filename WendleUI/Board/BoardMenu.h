#pragma once
#include "WendleUI/Board/ToolUse.h"

#include <QUuid>
#include <memory>

class QMenu;
class QWidget;

namespace wendle {

class Pasteboard;
class WendleModel;

// The open board's own menu, on a secondary click on the empty board or the
// Menu key: Undo and Redo, Paste and Select All, a card of any kind added
// where the pointer last rested, the board's search and its Trash, and its
// background and grid. Built fresh each time it opens; no item has a key of
// its own.
namespace BoardMenu {

struct Reach {
    ToolUse::Reach tools;
    std::shared_ptr<Pasteboard> pasteboard;
};

QMenu* build(WendleModel& model, const QUuid& board, const Reach& reach, QWidget* parent);

}  // namespace BoardMenu
}  // namespace wendle
