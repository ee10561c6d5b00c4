/*
 * Remembers, for a menu or an action, whether its latest input came from the keyboard. An event
 * filter, a child of the object it watches, holds the mark; `follow` attaches it once and `picked`
 * looks it up again among the children. A menu's mark stays until the next mouse button event,
 * while an action's own mark lasts just as long as its shortcut is being delivered.
 */
#include "WendleUI/Small/PickedByKeys.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPointer>

namespace wendle {

PickedByKeys::PickedByKeys(QObject* followed) : QObject(followed) { followed->installEventFilter(this); }

const PickedByKeys* PickedByKeys::of(const QObject* followed) {
    return followed ? followed->findChild<PickedByKeys*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void PickedByKeys::follow(QMenu* menu) {
    if (!of(menu)) new PickedByKeys(menu);
}

void PickedByKeys::follow(QAction* action) {
    if (!of(action)) new PickedByKeys(action);
}

bool PickedByKeys::picked(const QMenu* menu) {
    const PickedByKeys* keys = of(menu);
    return keys && keys->keys_;
}

bool PickedByKeys::picked(const QAction* action) {
    if (!action) return false;
    if (const PickedByKeys* keys = of(action); keys && keys->keys_) return true;
    // Objects that are no menus cast to null, for which `picked` is false.
    for (const QObject* holder : action->associatedObjects())
        if (picked(qobject_cast<const QMenu*>(holder))) return true;
    return false;
}

bool PickedByKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut: {
        // The action's key: it triggers the action as this event is delivered,
        // so the mark holds for exactly that.
        if (keys_ || !qobject_cast<QAction*>(watched)) break;
        keys_ = true;
        const QPointer<PickedByKeys> self(this);  // what the action does may take it away
        // Delivered by hand so the mark can be cleared straight after; returning true then keeps
        // Qt from delivering the event a second time.
        const bool taken = watched->event(event);
        if (self) keys_ = false;
        return taken;
    }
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
