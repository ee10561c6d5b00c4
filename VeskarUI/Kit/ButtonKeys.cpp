/*
 * Turns Return, keypad Enter and Escape into clicks on buttons under the host. The buttons are
 * looked up at each press, not stored, so the page may add, hide or disable them freely. A focus
 * watch switches off the two Return shortcuts while the focused widget needs that key; Escape
 * stays on.
 */
#include "VeskarUI/Kit/ButtonKeys.h"

#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/SetupButton.h"

#include <QApplication>
#include <QShortcut>

ButtonKeys::ButtonKeys(QWidget* host) : QObject(host), host_(host) {
    const auto press = [this](bool cancel) {
        // Return presses the button the user moved the keyboard's focus to;
        // away from every button, the page's default button.
        QAbstractButton* focused = cancel ? nullptr : focusedButton(host_);
        if (focused) {
            // A focused button that is disabled still uses up the key: the default button is not
            // pressed in its place.
            if (focused->isEnabled()) focused->click();
        } else if (SetupButton* b = find(cancel)) {
            b->click();
        }
    };
    enter_ = new QShortcut(QKeySequence(Qt::Key_Return), host);
    enterPad_ = new QShortcut(QKeySequence(Qt::Key_Enter), host);
    for (QShortcut* key : {enter_, enterPad_}) {
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [press] { press(false); });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), host);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [press] { press(true); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool free = !takesReturn(now);
        enter_->setEnabled(free);
        enterPad_->setEnabled(free);
    });
}

SetupButton* ButtonKeys::defaultButton() const { return find(false); }
SetupButton* ButtonKeys::cancelButton() const { return find(true); }

SetupButton* ButtonKeys::find(bool cancel) const {
    for (SetupButton* b : host_->findChildren<SetupButton*>()) {
        // The first match wins. Visibility is judged relative to the host, so a hidden host does
        // not rule out its buttons.
        if ((cancel ? b->isCancel() : b->isDefault()) && b->isEnabled() && b->isVisibleTo(host_)) return b;
    }
    return nullptr;
}
