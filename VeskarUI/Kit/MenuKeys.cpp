/*
 * Picks a menu's starting entry at the moment it is shown, from whether a mouse button is down.
 */
#include "VeskarUI/Kit/MenuKeys.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

// The menu is the filter's parent, so the filter is deleted with it.
void MenuKeys::install(QMenu* menu) { menu->installEventFilter(new MenuKeys(menu)); }

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && QGuiApplication::mouseButtons() == Qt::NoButton) {
        auto* menu = static_cast<QMenu*>(watched);
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && action->isVisible() && !action->isSeparator()) {
                menu->setActiveAction(action);
                break;
            }
        }
    }
    // The event is passed on, so the menu still shows.
    return QObject::eventFilter(watched, event);
}
