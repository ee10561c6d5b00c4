/*
 * Saves boards one write at a time on a background thread and reports the results in the order the
 * writes were queued. write() starts the work and remembers it in `pending_`; handBack() later
 * takes finished entries off the front and runs the callbacks, either when a write's future
 * finishes or from wait().
 */
#include "WendleModel/Documents/SaveQueue.h"

#include "Common/Tasks.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace wendle {

QThreadPool& SaveQueue::pool() {
    static QThreadPool* queue = [] {
        auto* made = new QThreadPool;  // lives as long as the process: writes may be queued at its end
        // A single thread, shared by every queue, keeps writes from overlapping and in order.
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *queue;
}

SaveQueue::SaveQueue(std::function<void(const Ended&)> ended, QObject* parent)
    : QObject(parent), ended_(std::move(ended)) {}

void SaveQueue::write(std::shared_ptr<Storage> storage, UndoHistory::Boards boards, Steps steps, Then then) {
    auto write = QtConcurrent::run(&pool(), [storage = std::move(storage),
                                             boards = std::move(boards)]() -> std::optional<QString> {
        std::vector<Board> plain;
        plain.reserve(boards.size());
        for (const auto& b : boards) plain.push_back(*b);
        try {
            storage->saveBoards(plain);
            return std::nullopt;
        } catch (const std::exception& e) {
            qCWarning(lcModel) << "saving the boards failed:" << e.what();
            return WendleWords::reason(e);
        }
    });
    pending_.push_back({std::move(steps), write, std::move(then)});
    Tasks::whenFinished<std::optional<QString>>(this, write, [this](const QFuture<std::optional<QString>>&) {
        handBack();
    });
}

bool SaveQueue::wait(std::optional<double> seconds) {
    if (waiting_) waiting_();
    // Hands back directly afterwards, since the finished notices may not have been delivered yet.
    // A limit of 0.25 s waits 250 ms; a negative one does not wait.
    if (!seconds) pool().waitForDone();
    else pool().waitForDone(std::max(0, int(std::lround(*seconds * 1000))));
    handBack();
    return idle();
}

void SaveQueue::handBack() {
    while (!pending_.empty() && pending_.front().write.isFinished()) {
        // Taken off the queue before the callbacks run, so one that queues or waits again cannot
        // report this write twice.
        Pending done = std::move(pending_.front());
        pending_.pop_front();
        const std::optional<QString> failure = done.write.result();
        ended_(Ended{std::move(done.steps), failure});
        if (done.then) done.then(failure);
    }
}

}  // namespace wendle
