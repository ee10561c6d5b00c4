#pragma once
#include <QDeadlineTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThread>
#include <QUnhandledException>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

// The model's jobs are futures (QFuture<void>: a task). A task is finished once
// its body has returned; asking it to stop (QFuture::cancel) only raises a flag
// its body reads, so a stopped task still counts as running until its body
// ends. Nothing here uses QFuture::then: with a context object it asserts
// when the context goes first, and on Qt 6.4 a continuation attached while
// its future finishes on another thread runs twice, the second run crashing.
// Steps land through watchers owned by the model instead, which are told of
// an end once, so a released model runs none of them.
namespace Tasks {

using Task = QFuture<void>;

inline Task done() { return QtFuture::makeReadyFuture(); }

// A promise already started, shared between the steps that finish it.
using Promise = std::shared_ptr<QPromise<void>>;
inline Promise startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

// Runs `step` on the owner's thread once the future has finished, whether it
// was cancelled or not, with the finished future (its results, or the error it
// carries). Never runs once the owner is gone; always runs after the call
// returns, even for a future that has finished already.
template <class T>
void whenFinished(QObject* owner, const QFuture<T>& future, std::function<void(const QFuture<T>&)> step) {
    auto* watcher = new QFutureWatcher<T>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, step = std::move(step)] {
        watcher->deleteLater();
        step(watcher->future());
    });
    watcher->setFuture(future);
}

// Waits for the future until `deadline` at most: whether it has finished. A
// future has no wait of its own with a limit, so it is looked at every few
// milliseconds; for the ends of work (quitting), not for its course.
template <class T>
bool finishedBy(const QFuture<T>& future, QDeadlineTimer deadline) {
    while (!future.isFinished()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

inline void afterDone(QObject* owner, const Task& task, std::function<void()> step) {
    whenFinished<void>(owner, task, [step = std::move(step)](const Task&) { step(); });
}

// The worker's own error as it threw it. A pool carries only Qt's exceptions
// between threads and hands any other over wrapped (QUnhandledException), so a
// catch for the worker's own type would never see it.
inline std::exception_ptr unwrapped(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        if (wrapped.exception()) return wrapped.exception();
    } catch (...) {
        // Not wrapped: the error as it is.
    }
    return error;
}

// The finished future's result; its error rethrown as the worker threw it.
template <class T>
T resultOf(const QFuture<T>& future) {
    try {
        return future.result();
    } catch (...) {
        std::rethrow_exception(unwrapped(std::current_exception()));
    }
}

}  // namespace Tasks
