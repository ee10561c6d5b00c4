#pragma once
#include <QSemaphore>
#include <QTimer>
#include <functional>

// Holds a start-up read open on its thread until a timer of the GUI thread
// has fired three times: what shows the GUI thread turning its events while
// the read runs. `hold()` is given to the read as the step it takes first.
class HeldUntilTheGuiTurns {
public:
    HeldUntilTheGuiTurns() {
        QObject::connect(&ticking_, &QTimer::timeout, [this] {
            if (++turns_ == 3) gate_.release();
        });
        ticking_.start(1);
    }
    std::function<void()> hold() {
        return [this] { released_ = gate_.tryAcquire(1, 30000); };
    }
    // True once the read was let go by the GUI thread's timer; the timer stops.
    bool released() {
        ticking_.stop();
        return released_;
    }

private:
    QSemaphore gate_;
    QTimer ticking_;
    int turns_ = 0;
    bool released_ = false;
};
