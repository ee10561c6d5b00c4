#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QPoint>
#include <QUuid>

class QMenu;
class QWidget;

namespace wendle {

class WendleModel;

// A shot's context menu in the Shots tab: its tick and must-have as words, a
// divider, then "Delete Shot", which takes it off at once (Undo brings it
// back). The words follow the shot as the row or tile last drew it.
namespace ShotMenu {

QMenu* build(WendleModel& model, const QUuid& board, const Shot& shot, QWidget* parent);
// The menu built and shown at a screen point; it goes once closed.
void popUp(WendleModel& model, const QUuid& board, const Shot& shot, QWidget* parent, QPoint at);

}  // namespace ShotMenu
}  // namespace wendle
