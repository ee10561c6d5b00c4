#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <functional>
#include <memory>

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

// Runs the event loop until a whole turn of it delivers no layout work (a
// layout asked for, a widget shown, moved, resized or deleted), or 20 s
// passed. A scene that lays itself out in steps, each posting the next, is
// drawn only once the last step ran, however late a busy machine runs them.
inline bool settleLayouts() {
    struct Watch : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            switch (event->type()) {
            case QEvent::LayoutRequest:
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::DeferredDelete:
            case QEvent::PolishRequest:
                seen = true;
                break;
            default:
                break;
            }
            return false;
        }
    } watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    QDeadlineTimer deadline(20'000);
    bool quiet = false;
    while (!quiet && !deadline.hasExpired()) {
        watch.seen = false;
        const auto reached = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
        while (!*reached && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        quiet = !watch.seen;
    }
    QCoreApplication::instance()->removeEventFilter(&watch);
    return quiet;
}
