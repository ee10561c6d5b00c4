#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/HeldWork.h"
#include "VeskarModel/ModelFailure.h"

#include <QMetaObject>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent>
#include <exception>
#include <functional>
#include <memory>

// Long background work of the model: the body runs on a pool thread and is
// told whether its task was asked to stop; the end step runs on the owner's
// thread with the body's answer, and only then does the task finish, so whoever
// waits for the task sees the end step's effects. A body that throws answers
// `R{}`, and its failure is logged once with its kind and `doing` (a phrase such
// as "fingerprinting backup drive X"). When the owner is gone the end step never
// runs and the task ends cancelled. Given `held`, the body is held there, so
// whoever owns it waits for the body when it goes.
namespace BackgroundJob {

template <class R>
Tasks::Task start(QObject* owner, QThreadPool& pool, const QString& doing,
                  std::function<R(const std::function<bool()>& stopped)> body, std::function<void(R)> end,
                  HeldWork* held = nullptr) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const Tasks::Task task = promise->future();
    const QFuture<R> work = QtConcurrent::run(&pool, [body = std::move(body), task, doing]() -> R {
        try {
            return body([task] { return task.isCanceled(); });
        } catch (...) {
            ModelFailure::passedOver(doing);
            return R{};
        }
    });
    if (held) held->hold(QFuture<void>(work));
    Tasks::whenFinished<R>(owner, work, [promise, end = std::move(end)](const QFuture<R>& done) {
        end(done.resultCount() > 0 ? done.result() : R{});
        promise->finish();
    });
    return task;
}

// Hands `step` to the object's thread without waiting; dropped once the object is gone.
template <class T>
void post(const QPointer<T>& object, std::function<void(T&)> step) {
    T* target = object.data();
    if (!target) return;
    QMetaObject::invokeMethod(
        target,
        [object, step = std::move(step)] {
            if (object) step(*object);
        },
        Qt::QueuedConnection);
}

}  // namespace BackgroundJob
