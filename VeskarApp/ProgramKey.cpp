#include "VeskarApp/ProgramKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

ProgramKey::ProgramKey(QKeyCombination key, std::function<void()> pressed, QObject* parent)
    : QObject(parent), key_(key), pressed_(std::move(pressed)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ProgramKey::~ProgramKey() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void ProgramKey::takeOverShortcutWhen(std::function<bool()> when) { takeOver_ = std::move(when); }

bool ProgramKey::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Exactly this key: with Shift, Alt or any other modifier more it is another key.
    if (key->key() != key_.key() || key->modifiers() != key_.keyboardModifiers() || key->isAutoRepeat()) return false;
    if (!press) {
        // Taken over: no shortcut fires, and the key comes here as a key press.
        if (!takeOver_ || !takeOver_()) return false;
        key->accept();
        return true;
    }
    pressed_();
    return true;
}
