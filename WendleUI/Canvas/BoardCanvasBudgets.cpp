// Presses on the budget blocks of budget sections.
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QMouseEvent>

namespace wendle {

bool BoardCanvas::pressBudget(QMouseEvent* event) {
    const QList<QGraphicsItem*> hit = items(event->position().toPoint());
    if (hit.isEmpty()) return false;
    bool inBlock = false;
    for (QGraphicsItem* item = hit.front(); item && !inBlock; item = item->parentItem())
        inBlock = dynamic_cast<BudgetItem*>(item) != nullptr;
    if (!inBlock) return false;
    // The block's item under the press takes it, or none does and the press
    // picks and drags the section as anywhere else on it.
    QGraphicsView::mousePressEvent(event);
    if (!scene_->mouseGrabberItem()) return false;
    event->accept();
    return true;
}

}  // namespace wendle
