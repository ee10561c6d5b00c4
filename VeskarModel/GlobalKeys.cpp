/*
 * Keeps one hold per key; getter and setter check the thread first, a check compiled out under
 * QT_NO_DEBUG, and a new hold is stored before `changed` goes out.
 */
#include "VeskarModel/GlobalKeys.h"

#include <QThread>

GlobalKeys::GlobalKeys(QObject* parent) : QObject(parent) {}

GlobalKeys::Hold GlobalKeys::hold(Key key) const {
    onThread();
    return key == Key::sort ? sort_ : openBoth_;
}

void GlobalKeys::setHold(Key key, Hold hold) {
    onThread();
    Hold& now = key == Key::sort ? sort_ : openBoth_;
    if (now == hold) return;
    now = hold;
    emit changed();
}

void GlobalKeys::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "GlobalKeys", "used off the thread that owns it");
}
