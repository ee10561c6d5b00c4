#pragma once
#include "WendleUI/ShotGrid/ShotImageMenu.h"

#include <QRectF>

class QMenu;
class QPainter;
class QWidget;

namespace wendle {

// The small dark "Change" button drawn on a shot's frame: white semibold
// words on black at 62 % in a rounded rectangle, opening the shot image menu.
namespace ShotImageChange {

QString label();  // "Change"
QString help();   // its help text
// Its place with the top-left corner at `at`: the words and 7 by 2 points of padding.
QRectF rect(QPointF at);
void paint(QPainter& painter, const QRectF& rect);
// The pull-down it opens: the shot image menu's items.
QMenu* menu(WendleModel& model, const QUuid& board, const Shot& shot, double shape, ShotImageMenu::AskForPhoto ask,
            QWidget* parent);

}  // namespace ShotImageChange
}  // namespace wendle
