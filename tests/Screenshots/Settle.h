#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Lets the scene lay itself out and paint before it is drawn to a file.
inline void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Lets the scene run its eased looks (a lift's spring rests within half a
// second) before it is drawn.
inline void settleEasing() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 700) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
}

// Spins the event loop until `done` or 20 s passed (work landing from other threads).
inline void spinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}
