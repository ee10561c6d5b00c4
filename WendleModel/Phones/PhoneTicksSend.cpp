/*
 * Queues the done flags that changed here as ticks and runs, for a board with ticks waiting, a
 * loop that pushes them until its queue is empty. noteLocalTicks fills the queue and
 * startTickSender enters the loop; sendNext then pushes a copy on the service pool, and pushEnded
 * either takes the accepted ticks off and calls sendNext again, or sleeps first and retries. The
 * board's id stays in senders_ through the pushes and the sleeps between them, until senderEnds
 * takes it out.
 */
#include "WendleModel/Phones/PhoneTicks.h"

#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <exception>
#include <map>
#include <vector>

// Ticks made here: noted right after a change of done flags (a tick in the
// shot list, on a card, an undo or redo), queued per board, newest per shot,
// and pushed by the board's one sender; kept in the store at every change.
namespace wendle {

void PhoneTicks::noteLocalTicks(const Boards& before) {
    if (!reach_.shareServer || !reach_.shareServer().online()) return;
    const std::int64_t now = nowMilliseconds();
    std::map<QUuid, const Board*> earlier;
    for (const FeatureHost::BoardHandle& b : before) earlier[b->id] = b.get();
    std::vector<QUuid> noted;
    for (const FeatureHost::BoardHandle& b : host_.boards()) {
        if (!b->phone || !b->phone->isOn() || !b->phone->sent) continue;
        const auto was = earlier.find(b->id);
        if (was == earlier.end()) continue;
        std::map<QUuid, bool> done;
        for (const ShotScene& scene : was->second->scenes)
            for (const Shot& shot : scene.shots) done.emplace(shot.id, shot.done);
        bool any = false;
        for (const ShotScene& scene : b->scenes)
            for (const Shot& shot : scene.shots) {
                const auto d = done.find(shot.id);
                // A shot that `before` does not hold is new, not ticked, so it is not queued even
                // if it is already done.
                if (d == done.end() || d->second == shot.done) continue;
                // Assigning replaces the shot's earlier entry: ticked at 1000 and unticked at 1500
                // leaves one tick, not done, from 1500.
                kept_.queued[b->id][shot.id] = PhoneTick(shot.id, shot.done, 0, now);
                // Kept apart from the queue because it has to outlast the push: judgeTicks still
                // measures late phone ticks against it once the queue is empty.
                kept_.local[b->id][shot.id] = now;
                any = true;
            }
        if (any) noted.push_back(b->id);
    }
    if (noted.empty()) return;
    keep();
    emit changed();
    for (const QUuid& board : noted) startTickSender(board);
}

void PhoneTicks::startTickSender(const QUuid& board) {
    // A running sender reads the queue afresh each round, so new ticks need no second one.
    if (senders_.count(board)) return;
    senders_.insert(board);
    emit changed();
    sendNext(board, kTickRetryWait);
}

void PhoneTicks::dropQueue(const QUuid& board) {
    if (!kept_.queued.erase(board)) return;
    keep();
    emit changed();
}

void PhoneTicks::senderEnds(const QUuid& board) {
    senders_.erase(board);
    emit changed();
}

void PhoneTicks::sendNext(const QUuid& board, double wait) {
    const auto queued = kept_.queued.find(board);
    if (queued == kept_.queued.end() || queued->second.empty()) return senderEnds(board);
    const ShareServer server = reach_.shareServer();
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    // Asked again each round, since the link may have gone off during a push or a sleep.
    if (!server.online() || !b || !b->phone || !b->phone->isOn()) {
        // No link to give them to: these ticks are dropped.
        dropQueue(board);
        return senderEnds(board);
    }
    const Queue sent = queued->second;
    std::vector<PhoneTick> ticks;
    for (const auto& [shot, tick] : sent) ticks.push_back(tick);
    // Oldest first; ticks with equal times keep the queue's order by shot id.
    std::stable_sort(ticks.begin(), ticks.end(),
                     [](const PhoneTick& a, const PhoneTick& c) { return a.made.value_or(0) < c.made.value_or(0); });
    const QFuture<void> push = QtConcurrent::run(&ShareWork::servicePool(), [server, board, ticks] {
        server.pushTicks(board, ticks);
    });
    Tasks::whenFinished<void>(this, push, [this, board, sent, wait](const QFuture<void>& ended) {
        pushEnded(board, sent, ended, wait);
    });
}

void PhoneTicks::pushEnded(const QUuid& board, const Queue& sent, const QFuture<void>& push, double wait) {
    try {
        try {
            // The push has already ended, so this does not block; it is called to rethrow the
            // exception the push ended with.
            QFuture<void>(push).waitForFinished();
        } catch (...) {
            std::rethrow_exception(ShareWork::caught());
        }
    } catch (const ShareServer::Problem& problem) {
        if (problem.kind() == ShareServer::Problem::Kind::notOnServer) {
            qCInfo(lcModel).noquote() << "Phone ticks: the service has no shoot day for the board; its ticks are dropped";
            dropQueue(board);
            return senderEnds(board);
        }
        qCInfo(lcModel).noquote() << "Phone ticks: a push failed, tried again in" << wait << "s -" << problem.message();
        // The current wait is slept now and the next one handed on: after 32, min(64, 60) gives
        // 60, where it stays.
        return sleepFor(wait, [this, board, wait] { sendNext(board, std::min(wait * 2, kLongestWait)); });
    } catch (const std::exception& e) {
        qCInfo(lcModel).noquote() << "Phone ticks: a push failed, tried again in" << wait << "s -" << e.what();
        return sleepFor(wait, [this, board, wait] { sendNext(board, std::min(wait * 2, kLongestWait)); });
    } catch (...) {
        qCInfo(lcModel).noquote() << "Phone ticks: a push failed, tried again in" << wait << "s";
        return sleepFor(wait, [this, board, wait] { sendNext(board, std::min(wait * 2, kLongestWait)); });
    }
    // Taken: a tick made while the push was under way stays for the next one.
    if (const auto queued = kept_.queued.find(board); queued != kept_.queued.end()) {
        for (const auto& [shot, tick] : sent) {
            const auto still = queued->second.find(shot);
            // `made` tells the two apart: sent with 1000 and ticked again at 1500 during the push,
            // the entry no longer matches and stays queued.
            if (still != queued->second.end() && still->second.made == tick.made) queued->second.erase(still);
        }
        if (queued->second.empty()) kept_.queued.erase(queued);
        keep();
        emit changed();
    }
    // A success puts the wait back to its start; with nothing left queued this call ends the
    // sender.
    sendNext(board, kTickRetryWait);
}

}  // namespace wendle
