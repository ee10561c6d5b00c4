#include "VeskarModel/GlobalKeys.h"

#include <QThread>

GlobalKeys::GlobalKeys(QObject* parent) : QObject(parent) {}

bool GlobalKeys::held(Key key) const {
    onThread();
    return key == Key::sort ? sort_ : openBoth_;
}

void GlobalKeys::setHeld(Key key, bool held) {
    onThread();
    bool& now = key == Key::sort ? sort_ : openBoth_;
    if (now == held) return;
    now = held;
    emit changed();
}

void GlobalKeys::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "GlobalKeys", "used off the thread that owns it");
}
