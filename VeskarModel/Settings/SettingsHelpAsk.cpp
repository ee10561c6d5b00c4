/*
 * Holds one flag for its owning thread, asserted in debug builds on each access, and signals after
 * the new value is in place.
 */
#include "VeskarModel/Settings/SettingsHelpAsk.h"

#include <QThread>

SettingsHelpAsk::SettingsHelpAsk(QObject* parent) : QObject(parent) {}

bool SettingsHelpAsk::asked() const {
    onThread();
    return asked_;
}

void SettingsHelpAsk::setAsked(bool asked) {
    onThread();
    asked_ = asked;
    emit changed();
}

void SettingsHelpAsk::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "SettingsHelpAsk", "used off the thread that owns it");
}
