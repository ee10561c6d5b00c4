/*
 * Filters the whole application's events for as long as the object lives and turns a matching key
 * press on a widget into a trigger of the action. Once the action is deleted, the pointer is null
 * and every event passes.
 */
#include "VeskarApp/SettingsKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>

SettingsKey::SettingsKey(QAction& settings, QObject* parent) : QObject(parent), settings_(&settings) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SettingsKey::~SettingsKey() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool SettingsKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !settings_ || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Exactly Ctrl+Comma: with Shift, Alt or any other modifier it is another key.
    if (key->key() != Qt::Key_Comma || key->modifiers() != Qt::ControlModifier || key->isAutoRepeat()) return false;
    // A disabled item leaves the press to the widget.
    if (!settings_->isEnabled()) return false;
    settings_->trigger();
    return true;
}
