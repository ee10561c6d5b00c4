#include "WendleModel/Handoff/PieceFetcher.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleModel/Handoff/HandoffProblem.h"
#include "WendleModel/Sharing/UploadSet.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

PieceFetcher::PieceFetcher(std::deque<QString> queue, ShareServer server, HandoffLock lock, QThreadPool& pool)
    : queue_(std::move(queue)), server_(std::move(server)), lock_(std::move(lock)), pool_(pool) {}

PieceFetcher::~PieceFetcher() { cancelAll(); }

void PieceFetcher::fill() {
    while (going_.size() < std::size_t(Handoff::lanes) && !queue_.empty()) {
        QString name = std::move(queue_.front());
        queue_.pop_front();
        going_.push_back(QtConcurrent::run(&pool_, [server = server_, lock = lock_, name]() -> std::optional<QByteArray> {
            try {
                return server.handoffPart(name, lock);  // checked against its name, then opened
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
    first.waitForFinished();
    fill();  // the next pieces come while this one is written
    try {
        return first.result();
    } catch (...) {
        std::rethrow_exception(ShareWork::caught());
    }
}

void PieceFetcher::cancelAll() {
    // A fetch not yet begun never runs; one under way ends on its own and
    // nobody reads what it gives.
    for (QFuture<std::optional<QByteArray>>& f : going_) f.cancel();
    going_.clear();
    queue_.clear();
}

}  // namespace wendle
