#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Share/PhoneTickFile.h"
#include "WendleCore/Share/ShootDay.h"
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Phones/PhoneTicksReach.h"

#include <QFuture>
#include <QObject>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace wendle {

// The ticks of the shot list on the crew's phones and here, kept in step
// through the share service. A shot ticked here is queued and pushed by the
// board's one tick sender, which tries again after 2, 4, 8, 16, 32 and then
// every 60 seconds while the link is on and sharing may be used; the phones'
// ticks are fetched and merged into the shots without undoing a newer tick
// made here and without taking a tick twice (the link's `applied` mark). Only
// a link that is on and online exchanges ticks, and never for a board away on
// the other computer.
//
// The queue and when each shot was last ticked here are kept in the store
// (phone-ticks.json), so a tick made here survives a quit and an older
// phone tick still loses to it after a restart; the senders start again.
// Everything runs on the model's thread; the service calls run on the share
// pool and land back here, where the board, its link and the queue are read
// again before anything changes.
class PhoneTicks final : public QObject {
    Q_OBJECT

public:
    using Boards = FeatureHost::Boards;
    using Queue = std::map<QUuid, PhoneTick>;  // shot -> the newest tick not taken yet

    // The first wait after a failed push, doubled after each, at most kLongestWait.
    static constexpr double kTickRetryWait = 2.0;
    static constexpr double kLongestWait = 60.0;
    // A followed board's ticks are fetched this long after the last fetch ended.
    static constexpr double kFollowWait = 5.0;

    // Reads what the store kept (pruned to shots that exist) and starts the
    // senders of the boards with ticks still queued.
    PhoneTicks(FeatureHost& host, PhoneTicksReach reach, QObject* parent = nullptr);
    ~PhoneTicks() override;

    // ---- Ticks made here (PhoneTicksSend.cpp) ----
    // The shots whose done flag differs from `before` (the boards just before
    // a change) queued for the phones of boards whose link is on and online,
    // when sharing may be used; each board's sender started.
    void noteLocalTicks(const Boards& before);
    // The board's sender unless one runs: pushes the queue until it is empty.
    void startTickSender(const QUuid& board);
    // The board's queued ticks dropped (its link went off).
    void dropQueue(const QUuid& board);

    // ---- Ticks from the phones (PhoneTicksTake.cpp) ----
    // The phones' ticks fetched and applied quietly; the number of shots they
    // changed. 0 for a board without a link on and online, or away; fails as
    // the fetch does, except that a shoot day the service no longer has marks
    // the link not online and gives 0.
    QFuture<int> takePhoneTicks(const QUuid& board);
    // Fetches the board's ticks now and then kFollowWait after each fetch
    // ended, passes skipped while the application is not in front, until the
    // task is cancelled (which ends its wait at once).
    Tasks::Task followPhoneTicks(const QUuid& board);

    // ---- State, said with `changed` ----
    // Ticks made here the service has not taken yet, by board.
    const std::map<QUuid, Queue>& tickQueue() const { return kept_.queued; }
    // When each shot was last ticked here, in milliseconds since 1970, by board.
    const std::map<QUuid, std::map<QUuid, std::int64_t>>& localTicks() const { return kept_.local; }
    // The boards whose sender runs.
    const std::set<QUuid>& tickSenders() const { return senders_; }

    // Logs the failure being handled (inside a catch) of a fetch of the
    // board's phone ticks, with its kind.
    static void logFetchFailure(const QUuid& board);

    // Whether the application is in front (none: the reach's question).
    void setApplicationActive(std::function<bool()> active);

signals:
    void changed();

private:
    struct Follow;
    // One push of the board's queue and what follows it (PhoneTicksSend.cpp).
    void sendNext(const QUuid& board, double wait);
    void pushEnded(const QUuid& board, const Queue& sent, const QFuture<void>& push, double wait);
    void senderEnds(const QUuid& board);
    // The board's link is on and online, and sharing may be used.
    bool exchanges(const QUuid& board) const;
    // `wake` after `seconds` on the boot clock, unless this object went first.
    void sleepFor(double seconds, std::function<void()> wake);
    void followPass(const std::shared_ptr<Follow>& follow);
    void keep();
    std::int64_t nowMilliseconds() const;

    FeatureHost& host_;
    PhoneTicksReach reach_;
    PhoneTickFile kept_;
    QFuture<void> written_;  // the last write of kept_
    std::set<QUuid> senders_;
};

}  // namespace wendle
