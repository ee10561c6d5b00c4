#pragma once
#include "Common/Tasks.h"

#include <functional>

namespace wendle {

// Runs `apply` on the owner's thread once `work` has finished; the task it
// gives ends after that. Nothing runs once the owner is gone.
template <class T>
Tasks::Task landing(QObject* owner, const QFuture<T>& work, std::function<void(const QFuture<T>&)> apply) {
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<T>(owner, work, [apply = std::move(apply), done](const QFuture<T>& f) {
        apply(f);
        done->finish();
    });
    return done->future();
}

}  // namespace wendle
