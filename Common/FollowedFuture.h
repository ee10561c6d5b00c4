#pragma once
#include "Common/Tasks.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Tasks {

// `work` done with the future's result once it has finished, as a future of
// its own: on `pool` when given, else on the owner's thread. In place of
// QFuture::then (see Tasks.h): what follows is told of the end once, by a
// watcher the owner holds. A future that ends without a result (cancelled)
// gives none; one that carries an error hands it on. Once the owner is gone
// nothing is done and the future given ends cancelled.
template <class T, class Work>
auto followed(QObject* owner, const QFuture<T>& future, Work work, QThreadPool* pool = nullptr)
    -> QFuture<std::invoke_result_t<Work, const T&>> {
    using R = std::invoke_result_t<Work, const T&>;
    auto promise = std::make_shared<QPromise<R>>();
    promise->start();
    whenFinished<T>(owner, future, [promise, pool, work = std::move(work)](const QFuture<T>& f) {
        std::optional<T> value;
        try {
            QFuture<T>(f).waitForFinished();  // finished already: rethrows the error it carries
            if (f.resultCount()) value = f.result();
        } catch (...) {
            promise->setException(std::current_exception());
        }
        if (!value) {
            promise->finish();
            return;
        }
        auto done = [promise, work, value = std::move(*value)] {
            promise->addResult(work(value));
            promise->finish();
        };
        if (pool)
            pool->start(std::move(done));
        else
            done();
    });
    return promise->future();
}

}  // namespace Tasks
