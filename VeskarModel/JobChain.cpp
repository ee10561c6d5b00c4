#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include <QMetaObject>
#include <QPromise>
#include <QUuid>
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
    const Promise promise = startedPromise();
    const Task previous = queue_.value_or(Tasks::done());
    // The step belongs to this model: once it is gone the step never runs, and
    // the job's future ends cancelled.
    Tasks::afterDone(this, previous, [this, promise, work = std::move(work), stopKey] {
        if (stopKey && stopFlags_.shouldStop(*stopKey)) {
            promise->finish();
            return;
        }
        Tasks::afterDone(this, started(work), [promise] { promise->finish(); });
    });
    queue_ = promise->future();
    return *queue_;
}

void AppModel::recheckCard(const QString& card) {
    onModelThread();
    stopSettling(card);
    cards_.drop(card, &CardSession::reading);
    announce(Field::reading);
    cards_.drop(card, &CardSession::readingBytes);
    announce(Field::readingBytes);
    // A check that fails leaves the card as it was last checked; its error is
    // logged once with its kind and the chain goes on.
    addToChain([this, card] {
        const Task check = checkCard(card, false);
        Tasks::afterDone(this, check, [card, check] {
            if (const std::exception_ptr error = ModelFailure::carried(check))
                ModelFailure::passedOver(error, QStringLiteral("checking the card ") + card + QStringLiteral(" again"));
        });
        return check;
    });
}

void AppModel::recheckCards() {
    onModelThread();
    for (const DriveRecord& card : connectedCards()) recheckCard(card.uuid);
}

QString AppModel::trackJob(std::function<Task()> job) {
    onModelThread();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Promise promise = startedPromise();
    refreshing_[id] = promise->future();
    QMetaObject::invokeMethod(
        this,
        [this, id, promise, job = std::move(job)] {
            Tasks::afterDone(this, started(job), [this, id, promise] {
                refreshing_.erase(id);
                promise->finish();
            });
        },
        Qt::QueuedConnection);
    return id;
}

AppModel::Task AppModel::whenAllEnded(std::function<std::vector<Task>()> running) {
    const Promise promise = startedPromise();
    // Waits for one unfinished task at a time and looks again: jobs started
    // meanwhile are waited for too.
    auto next = std::make_shared<std::function<void()>>();
    *next = [this, promise, running = std::move(running), weakNext = std::weak_ptr(next)] {
        for (const Task& task : running()) {
            if (task.isFinished()) continue;
            if (const auto again = weakNext.lock()) {
                Tasks::afterDone(this, task, [again] { (*again)(); });
                return;
            }
        }
        promise->finish();
    };
    QMetaObject::invokeMethod(this, [next] { (*next)(); }, Qt::QueuedConnection);
    return promise->future();
}

AppModel::Task AppModel::idle() {
    onModelThread();
    return whenAllEnded([this] {
        std::vector<Task> tasks;
        if (queue_) tasks.push_back(*queue_);
        if (check2Job_) tasks.push_back(*check2Job_);
        for (const auto& [id, task] : cards_.values(&CardSession::verifyJob)) tasks.push_back(task);
        for (const auto& [id, task] : refreshing_) tasks.push_back(task);
        for (const auto& [id, session] : driveSessions_) {
            if (session->backupRead) tasks.push_back(*session->backupRead);
        }
        return tasks;
    });
}

AppModel::Task AppModel::backupsSettled() {
    onModelThread();
    return whenAllEnded([this] {
        std::vector<Task> tasks;
        if (check2Job_) tasks.push_back(*check2Job_);
        for (const auto& [id, session] : driveSessions_) {
            for (const std::optional<Task>* job : {&session->backupRead, &session->fingerprintJob, &session->settleJob}) {
                if (*job) tasks.push_back(**job);
            }
        }
        return tasks;
    });
}
