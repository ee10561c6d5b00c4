#pragma once
#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShootDay.h"
#include "WendleSync/ShareServer.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace wendle {

class Storage;

// Links the user switched off that the share service has not yet confirmed.
// Each is kept (and saved) until the service has deleted it or no longer holds
// it, and retried after growing waits (30 s, doubling, at most 600 s; back to
// 30 once nothing is left), also across restarts. The planning model owns one
// and shows "Switching off…" while it holds an entry for a board.
//
// Each entry keeps one share server the link was put on (a link on two has
// two entries) and is deleted there, whatever server the settings name by
// then; while that other server does not answer the user is told, once for
// each entry.
//
// Lives on one thread (the model's); the service calls run on the seams'
// pool (the global one when none) and land back on it.
class SwitchOffs : public QObject {
    Q_OBJECT
public:
    static constexpr double kFirstWait = 30;
    static constexpr double kLongestWait = 600;

    struct Seams {
        // The client for each pass (sharing may have been switched off since).
        std::function<ShareServer()> shareServer;
        // The board's phone link; nothing when there is no such board or it has none.
        std::function<std::optional<PhoneLink>(const QUuid& board)> phoneLink;
        // Runs `work` after the work queued earlier under `key` has ended; work
        // queued later waits until `work` calls `ended`.
        std::function<void(const QString& key, std::function<void(std::function<void()> ended)> work)> chained;
        // Shows one message to the user.
        std::function<void(const QString&)> problem;
        // Writes the whole list (the store's switching-off file); throws on
        // failure, or, writing it later, tells `problem` notSaved itself.
        std::function<void(const std::vector<PendingSwitchOff>&)> save;
        // The clock: calls `wake` after `seconds`. None: a timer of this object.
        std::function<void(double seconds, std::function<void()> wake)> after;
        // The pool the service calls wait on. None: the global pool, which Qt's
        // painter fills with too, so a call held there can hold the screen.
        QThreadPool* pool = nullptr;
    };

    // `saved`: the list read from the store. `liveLinks`: timed retries are
    // only scheduled for the live model.
    SwitchOffs(std::vector<PendingSwitchOff> saved, Seams seams, bool liveLinks, QObject* parent = nullptr);
    // The service calls under way are given up.
    ~SwitchOffs() override;
    // The list the store holds (its switching-off file), saved back to it;
    // `seams.save`, when given, is replaced by the store's.
    static std::unique_ptr<SwitchOffs> fromStore(std::shared_ptr<Storage> store, Seams seams, bool liveLinks,
                                                 QObject* parent = nullptr);

    const std::vector<PendingSwitchOff>& switchingOff() const { return switchingOff_; }
    // An entry of this kind for this board is waiting ("Switching off…").
    bool isSwitchingOff(PendingSwitchOff::Kind kind, const QUuid& board) const;
    double switchOffWait() const { return switchOffWait_; }
    bool retryWaiting() const { return retryWaiting_; }

    // Replaces any entry of the same kind, id and server, saves, and starts a
    // pass at once. An entry without a server gets the configured one, while
    // sharing is on.
    void queueSwitchOff(PendingSwitchOff entry);
    // The switch-off of a link put on `servers` (the link's own list): one
    // entry for each of them, whatever server the settings name now; without
    // a list (a link kept from before lists were), as above.
    void queueSwitchOff(const PendingSwitchOff& entry, const std::optional<std::vector<QUrl>>& servers);
    // The board's shoot day on `server` was replaced by a newer one, sent
    // under a link that is on: its phone switch-offs waiting there have
    // nothing left to delete, and go as they would at their turn.
    void shootDayReplaced(const QUuid& board, const ShareServer& server);
    // One pass over the entries, one after the other; `finished` when it ends.
    void retrySwitchOffs(std::function<void()> finished = {});
    // Arranges the next timed pass (live model only; one at a time).
    void scheduleSwitchOffRetry();
    void saveSwitchOffs();

    // The chain key of an entry: "b:" or "s:" and the board's id.
    static QString keyOf(const PendingSwitchOff& entry);
    // What the user is told while a link switched off on a share server the
    // settings no longer name is still open there.
    static QString stillOpenOn(const QUrl& server);
    // What the user is told when the list could not be saved ("Couldn't save: "
    // and why); the boards' failed saves say the same.
    static QString notSaved(const QString& why);

signals:
    void changed();

private:
    // The entry in the list, in place of one of the same kind, id and server.
    void enqueue(PendingSwitchOff entry);
    // What was queued saved, told, and a pass started at once.
    void startQueued();
    void step(std::shared_ptr<const std::vector<PendingSwitchOff>> pass, std::size_t index, ShareServer server,
              std::function<void()> finished);
    // One attempt; `done(yes)` on this thread: yes when the entry is finished.
    void switchOffOnce(const PendingSwitchOff& entry, const ShareServer& server, std::function<void(bool yes)> done);
    // The entry's link is on another server than the configured one.
    static bool elsewhere(const PendingSwitchOff& entry, const ShareServer& server);
    // An attempt on another server failed: told once for the entry.
    void tellStillOpen(const PendingSwitchOff& entry);

    std::vector<PendingSwitchOff> switchingOff_;
    std::vector<PendingSwitchOff> told_;  // entries the user has been told are still open
    Seams seams_;
    bool liveLinks_;
    bool retryWaiting_ = false;
    double switchOffWait_ = kFirstWait;
    // Set when the switch-offs go: a call still waiting on the service ends then.
    ShareServer::StopBit stop_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace wendle
