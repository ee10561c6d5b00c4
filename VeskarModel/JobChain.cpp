/*
 * Chains drive work by having each added job await the future of the one before it, and files
 * other tasks in a list that each leaves when it ends. Adding, tracking and listing assert the
 * owner's thread, which is what lets the chain's tail and that list go without a lock. Waiting for
 * idle asks for a fresh list after each task ends, since a finishing job may have started another.
 */
#include "VeskarModel/JobChain.h"

#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StopFlags.h"

#include <QMetaObject>
#include <QThread>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The work's own future; a work that throws counts as ended.
Tasks::Task startedJob(const std::function<Tasks::Task()>& work) {
    try {
        return work();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("starting a job of the chain"));
        return Tasks::done();
    }
}

// Waits for one unfinished task at a time and looks again, so that jobs
// started meanwhile are waited for too; ends once every task asked for has.
struct AllJobsEnded : std::enable_shared_from_this<AllJobsEnded> {
    QObject* owner;
    std::function<std::vector<Tasks::Task>()> running;
    Tasks::Promise promise = Tasks::startedPromise();

    AllJobsEnded(QObject* o, std::function<std::vector<Tasks::Task>()> r) : owner(o), running(std::move(r)) {}

    void look() {
        for (const Tasks::Task& task : running()) {
            if (task.isFinished()) continue;
            // The captured pointer keeps this helper alive between looks. With tasks A ended and B
            // running, it waits on B alone, then asks for the whole list again.
            Tasks::afterDone(owner, task, [self = shared_from_this()] { self->look(); });
            return;
        }
        promise->finish();
    }
};

}  // namespace

JobChain::JobChain(QThreadPool& pool, StopFlags& stops, QObject* parent)
    : QObject(parent), pool_(pool), stops_(stops) {}

JobChain::Task JobChain::add(std::function<Task()> work, const std::optional<QString>& stopKey) {
    onThread();
    if (stopKey) stops_.accept(*stopKey);
    // The first job has no predecessor, so an already finished future stands in and it takes the
    // same path as later ones.
    const Task previous = last_.value_or(Tasks::done());
    // The steps belong to this object: once it is gone none runs, and the
    // job's future ends cancelled.
    struct Turn {};
    last_ = Flow<Turn>(this, pool_, QStringLiteral("a job of the chain"))
                .await([previous](Turn&) { return previous; })
                .now([this, stopKey](Turn&) {
                    // The flag is read only after the previous job has ended, so a stop asked for
                    // during the wait still counts.
                    return stopKey && stops_.shouldStop(*stopKey) ? FlowNext::end : FlowNext::go;
                })
                .await([work = std::move(work)](Turn&) { return startedJob(work); })
                .start();
    return *last_;
}

JobChain::Task JobChain::track(std::function<Task()> job) {
    onThread();
    const Tasks::Promise promise = Tasks::startedPromise();
    // Filed before the queued start, so tracked() counts the job at once. List iterators survive
    // other insertions and erasures, so this one can later remove exactly its own entry.
    const auto filed = tracked_.insert(tracked_.end(), promise->future());
    QMetaObject::invokeMethod(
        this,
        [this, filed, promise, job = std::move(job)] {
            Tasks::afterDone(this, startedJob(job), [this, filed, promise] {
                // Erased before the promise finishes, so code waiting on the future no longer
                // finds the job counted.
                tracked_.erase(filed);
                promise->finish();
            });
        },
        Qt::QueuedConnection);
    return promise->future();
}

void JobChain::keep(const Task& task) {
    onThread();
    const auto filed = tracked_.insert(tracked_.end(), task);
    Tasks::afterDone(this, task, [this, filed] { tracked_.erase(filed); });
}

std::size_t JobChain::tracked() const {
    onThread();
    return tracked_.size();
}

std::vector<JobChain::Task> JobChain::running() const {
    onThread();
    std::vector<Task> tasks;
    // The tail stays set after its job ends, so a finished task can be listed here; look() skips
    // it.
    if (last_) tasks.push_back(*last_);
    tasks.insert(tasks.end(), tracked_.begin(), tracked_.end());
    return tasks;
}

JobChain::Task JobChain::whenAllEnded(std::function<std::vector<Task>()> running) {
    const auto all = std::make_shared<AllJobsEnded>(this, std::move(running));
    QMetaObject::invokeMethod(this, [all] { all->look(); }, Qt::QueuedConnection);
    return all->promise->future();
}

void JobChain::onThread() const {
    Q_ASSERT_X(QThread::currentThread() == thread(), "JobChain", "used off the thread that owns it");
}
