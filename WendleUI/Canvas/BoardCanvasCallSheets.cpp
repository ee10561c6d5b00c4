// Presses on the call sheets of logistics sections.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/CallSheets.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QMouseEvent>

namespace wendle {

bool BoardCanvas::pressCallSheet(QMouseEvent* event) {
    bool toEditor = false;
    if (!scene_->callSheets().press(mapToScene(event->position().toPoint()), toEditor)) return false;
    if (toEditor) QGraphicsView::mousePressEvent(event);
    event->accept();
    return true;
}

}  // namespace wendle
