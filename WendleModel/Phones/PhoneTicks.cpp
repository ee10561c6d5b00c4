#include "WendleModel/Phones/PhoneTicks.h"

#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/WendleLog.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <set>
#include <vector>

namespace wendle {

namespace {

// The shots of each board that exists.
std::map<QUuid, std::set<QUuid>> shotsThere(const FeatureHost::Boards& boards) {
    std::map<QUuid, std::set<QUuid>> out;
    for (const FeatureHost::BoardHandle& b : boards) {
        std::set<QUuid>& shots = out[b->id];
        for (const ShotScene& scene : b->scenes)
            for (const Shot& shot : scene.shots) shots.insert(shot.id);
    }
    return out;
}

// The times kept for the shots that are still there, each under its board; a
// time kept before boards were (under the null id) goes to each board that
// holds its shot, as it counted for all of them then. True when any went.
bool pruneLocal(std::map<QUuid, std::map<QUuid, std::int64_t>>& local, const std::map<QUuid, std::set<QUuid>>& shots) {
    bool pruned = false;
    if (const auto old = local.find(QUuid()); old != local.end()) {
        const std::map<QUuid, std::int64_t> times = std::move(old->second);
        local.erase(old);
        pruned = true;
        for (const auto& [board, held] : shots)
            for (const auto& [shot, made] : times)
                if (held.count(shot)) {
                    std::int64_t& kept = local[board][shot];
                    kept = std::max(kept, made);
                }
    }
    for (auto it = local.begin(); it != local.end();) {
        const auto held = shots.find(it->first);
        const std::size_t had = it->second.size();
        if (held != shots.end())
            std::erase_if(it->second, [&](const auto& entry) { return !held->second.count(entry.first); });
        pruned = pruned || held == shots.end() || it->second.size() != had;
        it = held == shots.end() || it->second.empty() ? local.erase(it) : std::next(it);
    }
    return pruned;
}

}  // namespace

// A followed board: its promise, cancelled by the caller, and the pass under way.
struct PhoneTicks::Follow {
    QUuid board;
    std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();
    bool ended = false;
    void end() {
        if (ended) return;
        ended = true;
        promise->finish();
    }
};

PhoneTicks::PhoneTicks(FeatureHost& host, PhoneTicksReach reach, QObject* parent)
    : QObject(parent), host_(host), reach_(std::move(reach)) {
    if (!host_.storage()) return;
    kept_ = host_.storage()->loadPhoneTicks();
    // Ticks of shots and boards that went since are of no use to anyone.
    const std::map<QUuid, std::set<QUuid>> shots = shotsThere(host_.boards());
    bool pruned = pruneLocal(kept_.local, shots);
    for (auto it = kept_.queued.begin(); it != kept_.queued.end();) {
        const auto held = shots.find(it->first);
        const std::size_t had = it->second.size();
        if (held != shots.end())
            std::erase_if(it->second, [&](const auto& entry) { return !held->second.count(entry.first); });
        pruned = pruned || it->second.size() != had;
        if (it->second.empty() || held == shots.end()) {
            pruned = true;
            it = kept_.queued.erase(it);
        } else {
            ++it;
        }
    }
    if (pruned) keep();
    std::vector<QUuid> boards;
    for (const auto& [board, queue] : kept_.queued) boards.push_back(board);
    for (const QUuid& board : boards) startTickSender(board);
}

// Waits on the queue itself, as the switch-offs do: what was queued here is in
// its file once the ticks are gone.
PhoneTicks::~PhoneTicks() {
    while (!written_.isFinished()) SaveQueue::pool().waitForDone();
}

void PhoneTicks::logFetchFailure(const QUuid& board) {
    try {
        throw;
    } catch (const ShareServer::Problem& problem) {
        qCWarning(lcModel) << "phone ticks not taken for" << board << "share problem kind" << int(problem.kind())
                           << "status" << problem.status();
    } catch (const ShareServer::DataProblem&) {
        qCWarning(lcModel) << "phone ticks not taken for" << board << "the share service's answer could not be read";
    } catch (const std::exception& error) {
        qCWarning(lcModel) << "phone ticks not taken for" << board << error.what();
    } catch (...) {
        qCWarning(lcModel) << "phone ticks not taken for" << board << "unknown failure";
    }
}

void PhoneTicks::setApplicationActive(std::function<bool()> active) { reach_.applicationActive = std::move(active); }

std::int64_t PhoneTicks::nowMilliseconds() const {
    return static_cast<std::int64_t>(std::trunc(host_.now().unixSeconds() * 1000.0));
}

bool PhoneTicks::exchanges(const QUuid& board) const {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    return b && b->phone && b->phone->isOn() && b->phone->sent;
}

// Written on the save queue, one after the other in the order asked for, so
// the GUI thread never waits on the disk.
void PhoneTicks::keep() {
    const std::shared_ptr<Storage> store = host_.storage();
    if (!store) return;
    written_ = QtConcurrent::run(&SaveQueue::pool(), [store, kept = kept_] {
        try {
            store->savePhoneTicks(kept);
        } catch (const std::exception& e) {
            // Kept in memory all the same; the next change writes the file again.
            qCWarning(lcModel).noquote() << "Phone ticks: writing phone-ticks.json failed -" << e.what();
        }
    });
}

void PhoneTicks::sleepFor(double seconds, std::function<void()> wake) {
    QPointer<PhoneTicks> self(this);
    reach_.after(seconds, [self, wake = std::move(wake)] {
        if (self) wake();
    });
}

Tasks::Task PhoneTicks::followPhoneTicks(const QUuid& board) {
    auto follow = std::make_shared<Follow>();
    follow->board = board;
    follow->promise->start();
    // Cancelling the task ends the wait at once; the pass under way lands on nothing.
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::canceled, this, [follow] { follow->end(); });
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(follow->promise->future());
    followPass(follow);
    return follow->promise->future();
}

void PhoneTicks::followPass(const std::shared_ptr<Follow>& follow) {
    if (follow->ended || follow->promise->isCanceled()) return follow->end();
    const auto again = [this, follow] {
        sleepFor(kFollowWait, [this, follow] { followPass(follow); });
    };
    const bool inFront = !reach_.applicationActive || reach_.applicationActive();
    if (!inFront || !reach_.shareServer().online() || !exchanges(follow->board)) return again();
    Tasks::whenFinished<int>(this, takePhoneTicks(follow->board), [again, follow](const QFuture<int>& taken) {
        try {
            QFuture<int>(taken).waitForFinished();
        } catch (...) {
            // Tried again at the next pass.
            logFetchFailure(follow->board);
        }
        again();
    });
}

}  // namespace wendle
