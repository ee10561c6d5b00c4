#include "WendleModel/Documents/SendChain.h"

namespace wendle {

namespace {

const QString kClientLinkPrefix = QStringLiteral("b:");
const QString kPhoneLinkPrefix = QStringLiteral("s:");

}  // namespace

SendChain::SendChain(QObject* parent) : QObject(parent) {}

QString SendChain::clientKey(const QUuid& board) {
    return kClientLinkPrefix + board.toString(QUuid::WithoutBraces).toUpper();
}

QString SendChain::phoneKey(const QUuid& board) {
    return kPhoneLinkPrefix + board.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> SendChain::boardOf(const QString& key) {
    if (!key.startsWith(kClientLinkPrefix) && !key.startsWith(kPhoneLinkPrefix)) return std::nullopt;
    const QUuid board = QUuid::fromString(QStringView(key).mid(kClientLinkPrefix.size()));
    if (board.isNull()) return std::nullopt;
    return board;
}

SendChain::Task SendChain::chained(const QString& key, std::function<Task()> work) {
    const auto previous = last_.find(key);
    const Task before = previous == last_.end() ? Tasks::done() : previous->second;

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
                // Work stopped before it ended did not do what it was for: a
                // failure to its caller, never a send that went.
                if (running.isCanceled()) throw Stopped();
            } catch (...) {
                a->setException(std::current_exception());
            }
            a->finish();
        });
    });
    // B: what the next work on the link waits for; it never fails.
    Tasks::Promise b = Tasks::startedPromise();
    const Task workDone = a->future();
    Tasks::afterDone(this, workDone, [b] { b->finish(); });
    last_[key] = b->future();
    return workDone;
}

std::optional<SendChain::Task> SendChain::release(const QString& key) {
    const auto found = last_.find(key);
    if (found == last_.end()) return std::nullopt;
    Task last = found->second;
    last_.erase(found);
    return last;
}

void SendChain::adopt(const QString& key, Task last) {
    // Anything already here for the link ran on another path: wait for both.
    const auto found = last_.find(key);
    if (found == last_.end()) {
        last_.emplace(key, std::move(last));
        return;
    }
    Tasks::Promise both = Tasks::startedPromise();
    const Task mine = found->second;
    Tasks::afterDone(this, mine, [this, both, last] { Tasks::afterDone(this, last, [both] { both->finish(); }); });
    found->second = both->future();
}

}  // namespace wendle
