/*
 * Turns a plain Return or Enter key press into a click, through an event filter owned by the
 * button or by a direct call to `press`.
 */
#include "WendleUI/Small/ReturnPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace wendle {

void ReturnPress::on(QAbstractButton* button) { button->installEventFilter(new ReturnPress(button)); }

bool ReturnPress::eventFilter(QObject* watched, QEvent* event) { return press(watched, event); }

bool ReturnPress::press(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Shift+Return and the like
    // pass on.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled()) return false;
    key->accept();
    // Repeats are swallowed without a click, so they do not travel on to the parent.
    if (!key->isAutoRepeat()) button->click();
    return true;
}

}  // namespace wendle
