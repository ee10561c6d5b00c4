#include "WendleModel/Handoff/PieceFetcher.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

PieceFetcher::PieceFetcher(std::deque<QString> queue, ShareServer server, HandoffLock lock, QThreadPool& pool,
                           const StopFlag* stop)
    : queue_(std::move(queue)), server_(std::move(server)), lock_(std::move(lock)), pool_(pool) {
    server_.setPause(ShareServer::waitUnless(pauses_));
    if (stop) {
        stop->alsoSets(stop_);
        stop->alsoStops(pauses_);
    }
}

PieceFetcher::~PieceFetcher() { cancelAll(); }

void PieceFetcher::fill() {
    while (going_.size() < std::size_t(Handoff::lanes) && !queue_.empty()) {
        QString name = std::move(queue_.front());
        queue_.pop_front();
        going_.push_back(QtConcurrent::run(
            &pool_, [server = server_, lock = lock_, name, room = std::exchange(spare_, QByteArray()), stop = stop_]() mutable
                        -> std::optional<QByteArray> {
                try {
                    // Checked against its name, then opened; a box that fails
                    // either is wiped and never handed back.
                    return server.handoffPartInto(name, lock, std::move(room), stop);
                } catch (const HandoffLock::Problem&) {
                    return std::nullopt;
                }
            }));
    }
}

std::optional<QByteArray> PieceFetcher::next() {
    fill();
    if (going_.empty()) throw HandoffProblem(HandoffProblem::Kind::damaged);
    QFuture<std::optional<QByteArray>> first = std::move(going_.front());
    going_.pop_front();
    try {
        first.waitForFinished();
    } catch (...) {
        std::rethrow_exception(ShareWork::caught());
    }
    fill();  // the next pieces come while this one is written
    // Taken, not copied: the piece's memory has one owner, so that it can
    // be lent to a later fetch without being copied first.
    return first.takeResult();
}

void PieceFetcher::giveBack(QByteArray box) {
    if (spare_.capacity() < box.capacity()) spare_ = std::move(box);
}

void PieceFetcher::cancelAll() {
    // A fetch not yet begun never runs; one under way is given up at once
    // (its answer no longer wanted), and nobody reads what it gives.
    stop_->store(true);
    pauses_->stop();
    for (QFuture<std::optional<QByteArray>>& f : going_) f.cancel();
    going_.clear();
    queue_.clear();
    spare_ = QByteArray();
}

}  // namespace wendle
