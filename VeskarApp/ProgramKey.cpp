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

bool ProgramKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Exactly this key: with Shift, Alt or any other modifier more it is another key.
    if (key->key() != key_.key() || key->modifiers() != key_.keyboardModifiers() || key->isAutoRepeat()) return false;
    pressed_();
    return true;
}
