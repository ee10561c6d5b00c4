#include "WendleModel/WendleModel.h"

// Send chains: work on one shared link (a client send, a phone send, a
// switch-off) runs only after the work queued before it under the same key
// has ended, so no two of them reach the share service in an undefined order.
namespace wendle {

QString WendleModel::clientKey(const QUuid& board) {
    return QStringLiteral("b:") + board.toString(QUuid::WithoutBraces).toUpper();
}

QString WendleModel::phoneKey(const QUuid& board) {
    return QStringLiteral("s:") + board.toString(QUuid::WithoutBraces).toUpper();
}

WendleModel::Task WendleModel::chained(const QString& key, std::function<Task()> work) {
    onModelThread();
    const auto previous = sendChains_.find(key);
    const Task before = previous == sendChains_.end() ? Tasks::done() : previous->second;

    // A: the work, once the one before has ended; it ends as the work does.
    Tasks::Promise a = Tasks::startedPromise();
    Tasks::afterDone(this, before, [this, a, work = std::move(work)] {
        Task running;
        try {
            running = work();
        } catch (...) {
            a->setException(std::current_exception());
            a->finish();
            return;
        }
        Tasks::afterDone(this, running, [a, running]() mutable {
            try {
                running.waitForFinished();  // passes the work's error on
            } catch (...) {
                a->setException(std::current_exception());
            }
            a->finish();
        });
    });
    // B: what the next work under the key waits for; it never fails.
    Tasks::Promise b = Tasks::startedPromise();
    const Task workDone = a->future();
    Tasks::afterDone(this, workDone, [b] { b->finish(); });
    sendChains_[key] = b->future();
    return workDone;
}

SwitchOffs& WendleModel::switchOffs() {
    onModelThread();
    return *switchOffs_;
}

void WendleModel::queueSwitchOff(const PendingSwitchOff& entry) {
    onModelThread();
    switchOffs_->queueSwitchOff(entry);
}

void WendleModel::retrySwitchOffs() {
    onModelThread();
    switchOffs_->retrySwitchOffs();
}

}  // namespace wendle
