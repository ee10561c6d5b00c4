#include "WendleUI/Small/PickedByKeys.h"

#include <QEvent>
#include <QMenu>

namespace wendle {

PickedByKeys::PickedByKeys(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

void PickedByKeys::follow(QMenu* menu) {
    if (!menu->findChild<PickedByKeys*>(QString(), Qt::FindDirectChildrenOnly)) new PickedByKeys(menu);
}

bool PickedByKeys::picked(const QMenu* menu) {
    const auto* keys = menu ? menu->findChild<PickedByKeys*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return keys && keys->keys_;
}

bool PickedByKeys::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        keys_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        keys_ = false;
        break;
    default:
        break;
    }
    return false;
}

}  // namespace wendle
