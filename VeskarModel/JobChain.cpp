#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QMetaObject>
#include <QPromise>
#include <exception>
#include <memory>

// The job chain, tracked jobs, and waiting for the model's jobs to end.

namespace {

using Tasks::Promise;
using Tasks::startedPromise;

// The work's own future; a work that throws counts as ended.
Tasks::Task started(const std::function<Tasks::Task()>& work) {
    try {
        return work();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("starting a job of the chain"));
        return Tasks::done();
    }
}

}  // namespace

AppModel::Task AppModel::addToChain(std::function<Task()> work, const std::optional<QString>& stopKey) {
    onModelThread();
    if (stopKey) stopFlags_.clear(*stopKey);
    const Task previous = queue_.value_or(Tasks::done());
    // The steps belong to this model: once it is gone none runs, and the job's
    // future ends cancelled.
    struct Turn {};
    queue_ = Flow<Turn>(this, userInitiated_, QStringLiteral("a job of the chain"))
                 .await([previous](Turn&) { return previous; })
                 .now([this, stopKey](Turn&) {
                     return stopKey && stopFlags_.shouldStop(*stopKey) ? FlowNext::end : FlowNext::go;
                 })
                 .await([work = std::move(work)](Turn&) { return started(work); })
                 .start();
    return *queue_;
}

void AppModel::recheckCards() {
    onModelThread();
    // A twin gets no session of its own: it is never checked.
    for (const DriveRecord& card : driveList_.connectedCards()) {
        if (CardSession* session = isTwin(card.uuid) ? cards_.session(card.uuid) : &cards_.open(card.uuid)) session->recheck();
    }
}

AppModel::Task AppModel::trackJob(std::function<Task()> job) {
    onModelThread();
    const Promise promise = startedPromise();
    const auto filed = tracked_.insert(tracked_.end(), promise->future());
    QMetaObject::invokeMethod(
        this,
        [this, filed, promise, job = std::move(job)] {
            Tasks::afterDone(this, started(job), [this, filed, promise] {
                tracked_.erase(filed);
                promise->finish();
            });
        },
        Qt::QueuedConnection);
    return promise->future();
}

namespace {

// Waits for one unfinished task at a time and looks again, so that jobs
// started meanwhile are waited for too; ends once every task asked for has.
struct AllEnded : std::enable_shared_from_this<AllEnded> {
    QObject* owner;
    std::function<std::vector<Tasks::Task>()> running;
    Promise promise = startedPromise();

    AllEnded(QObject* o, std::function<std::vector<Tasks::Task>()> r) : owner(o), running(std::move(r)) {}

    void look() {
        for (const Tasks::Task& task : running()) {
            if (task.isFinished()) continue;
            Tasks::afterDone(owner, task, [self = shared_from_this()] { self->look(); });
            return;
        }
        promise->finish();
    }
};

}  // namespace

AppModel::Task AppModel::whenAllEnded(std::function<std::vector<Task>()> running) {
    const auto all = std::make_shared<AllEnded>(this, std::move(running));
    QMetaObject::invokeMethod(this, [all] { all->look(); }, Qt::QueuedConnection);
    return all->promise->future();
}

AppModel::Task AppModel::idle() {
    onModelThread();
    return whenAllEnded([this] {
        std::vector<Task> tasks;
        if (queue_) tasks.push_back(*queue_);
        if (backupCheck_.running()) tasks.push_back(*backupCheck_.running());
        for (const auto& [id, task] : cards_.values(&CardSession::verifyJob)) tasks.push_back(task);
        tasks.insert(tasks.end(), tracked_.begin(), tracked_.end());
        for (const auto& [id, session] : driveSessions_) {
            if (const std::optional<Task> read = session->backupRead()) tasks.push_back(*read);
        }
        return tasks;
    });
}

AppModel::Task AppModel::backupsSettled() {
    onModelThread();
    return whenAllEnded([this] {
        std::vector<Task> tasks;
        // A look at a volume still to land may start a backup drive's read.
        if (volumeJudging_.lastLook()) tasks.push_back(*volumeJudging_.lastLook());
        if (backupCheck_.running()) tasks.push_back(*backupCheck_.running());
        for (const auto& [id, session] : driveSessions_) {
            for (const std::optional<Task>& job : {session->backupRead(), session->fingerprintJob(), session->settleJob()}) {
                if (job) tasks.push_back(*job);
            }
        }
        return tasks;
    });
}
