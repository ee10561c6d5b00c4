/*
 * Switches off share links on the service and keeps trying until each is confirmed, keeping the
 * pending list saved through a seam. Queuing an entry saves the list and starts a pass from the
 * event loop; a pass walks a copy of the list one entry at a time, each on the chain of its key.
 * The blocking call runs on a thread pool and its result comes back to this object, which drops
 * the entry or leaves it. A pass that ends with entries left schedules the next with a doubling
 * wait.
 */
#include "WendleSync/SwitchOffs.h"

#include "Common/Log.h"
#include "Common/Tasks.h"
#include "Common/WakeAfter.h"

#include "WendleCore/Store/Storage.h"
#include "WendleSync/SyncLog.h"

#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace wendle {

SwitchOffs::SwitchOffs(std::vector<PendingSwitchOff> saved, Seams seams, bool liveLinks, QObject* parent)
    : QObject(parent), switchingOff_(std::move(saved)), seams_(std::move(seams)), liveLinks_(liveLinks) {
    if (!seams_.after)
        seams_.after = [this](double seconds, std::function<void()> wake) {
            WakeAfter::wake(this, seconds, std::move(wake));
        };
    // Without a chain given, the work runs at once and its `ended` does nothing, so overlapping
    // passes are not put in order.
    if (!seams_.chained)
        seams_.chained = [](const QString&, std::function<void(std::function<void()>)> work) { work([] {}); };
}

// Calls still on the pool share this bit by pointer, so they can read it after this object is gone
// and give up.
SwitchOffs::~SwitchOffs() { stop_->store(true); }

std::unique_ptr<SwitchOffs> SwitchOffs::fromStore(std::shared_ptr<Storage> store, Seams seams, bool liveLinks,
                                                  QObject* parent) {
    std::vector<PendingSwitchOff> saved = store->loadSwitchOffs();
    // Replaces any `save` the caller put in the seams. The lambda shares ownership of the store,
    // which therefore lives as long as the seam.
    seams.save = [store](const std::vector<PendingSwitchOff>& list) { store->saveSwitchOffs(list); };
    return std::make_unique<SwitchOffs>(std::move(saved), std::move(seams), liveLinks, parent);
}

bool SwitchOffs::isSwitchingOff(PendingSwitchOff::Kind kind, const QUuid& board) const {
    return std::any_of(switchingOff_.begin(), switchingOff_.end(),
                       [&](const PendingSwitchOff& e) { return e.kind == kind && e.board == board; });
}

// The chain an entry waits on. The prefix keeps a board's client links apart from its shoot day;
// two client links of one board share a key and so take turns.
QString SwitchOffs::keyOf(const PendingSwitchOff& entry) {
    return (entry.kind == PendingSwitchOff::Kind::clientLink ? QStringLiteral("b:") : QStringLiteral("s:")) +
           entry.board.toString(QUuid::WithoutBraces).toUpper();
}

QString SwitchOffs::stillOpenOn(const QUrl& server) {
    return QStringLiteral("A link you switched off still works on %1, the share server it was on, which can't be "
                          "reached now. Veskar Wendle keeps trying.")
        .arg(server.host().isEmpty() ? server.toString() : server.host());
}

void SwitchOffs::queueSwitchOff(PendingSwitchOff entry) {
    enqueue(std::move(entry));
    startQueued();
}

void SwitchOffs::queueSwitchOff(const PendingSwitchOff& entry, const std::optional<std::vector<QUrl>>& servers) {
    // With no servers named, the entry is queued once and `enqueue` picks its server.
    if (!servers || servers->empty()) return queueSwitchOff(entry);
    for (const QUrl& server : *servers) {
        PendingSwitchOff on = entry;
        on.server = server;
        enqueue(std::move(on));
    }
    startQueued();
}

void SwitchOffs::enqueue(PendingSwitchOff entry) {
    // The server is fixed now, so that a later change of settings does not send the call
    // elsewhere. While sharing is off it stays unset, and the entry then goes to whichever server
    // is configured when it is tried. This has to come before the comparison below, which includes
    // the server.
    if (!entry.server) {
        const ShareServer server = seams_.shareServer();
        if (server.online() && !server.base().isEmpty()) entry.server = server.base();
    }
    // A link on two servers is switched off on each: one entry apiece.
    const auto sameLink = [&](const PendingSwitchOff& e) {
        return e.kind == entry.kind && e.id == entry.id && e.server == entry.server;
    };
    std::erase_if(switchingOff_, sameLink);
    // Forgetting the notice lets the user be told again about a link that is queued again.
    std::erase_if(told_, sameLink);
    switchingOff_.push_back(std::move(entry));
}

void SwitchOffs::shootDayReplaced(const QUuid& board, const ShareServer& server) {
    const auto replaced = [&](const PendingSwitchOff& e) {
        return e.kind == PendingSwitchOff::Kind::phoneLink && e.board == board && !elsewhere(e, server);
    };
    std::erase_if(told_, replaced);
    // When nothing was pending, the list is neither saved nor announced.
    if (!std::erase_if(switchingOff_, replaced)) return;
    saveSwitchOffs();
    emit changed();
}

void SwitchOffs::startQueued() {
    // Saved before the first attempt, so an entry is still known if the program ends before the
    // service confirms it.
    saveSwitchOffs();
    emit changed();
    // The first attempt waits for nothing, not even a pass already under way.
    QPointer<SwitchOffs> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->retrySwitchOffs();
    });
}

void SwitchOffs::retrySwitchOffs(std::function<void()> finished) {
    const ShareServer server = seams_.shareServer();
    if (!server.online()) {
        // Sharing is off: nothing is tried or scheduled, the wait stays.
        if (finished) finished();
        return;
    }
    // The pass walks its own copy: entries erased or queued meanwhile do not shift its index, and
    // new ones are left to a later pass. The server is likewise the same for the whole pass.
    auto pass = std::make_shared<const std::vector<PendingSwitchOff>>(switchingOff_);
    step(std::move(pass), 0, server, std::move(finished));
}

void SwitchOffs::step(std::shared_ptr<const std::vector<PendingSwitchOff>> pass, std::size_t index,
                      ShareServer server, std::function<void()> finished) {
    if (index == pass->size()) {
        // The wait goes back to the first one only when nothing is left, so one entry that keeps
        // failing keeps the wait long for the others too.
        if (!switchingOff_.empty()) scheduleSwitchOffRetry();
        else switchOffWait_ = kFirstWait;
        if (finished) finished();
        return;
    }
    const PendingSwitchOff entry = (*pass)[index];
    QPointer<SwitchOffs> self(this);
    // Each path through this work calls `ended` exactly once, also when this object has gone; a
    // chain that waits for it would otherwise stand still.
    seams_.chained(keyOf(entry), [self, entry, server, pass, index, finished](std::function<void()> ended) {
        if (!self) {
            ended();
            return;
        }
        // Passes overlap: one that went before on this chain may have switched
        // this entry off already, and the service is not asked twice.
        if (std::find(self->switchingOff_.begin(), self->switchingOff_.end(), entry) == self->switchingOff_.end()) {
            ended();
            // Looked at again because `ended` runs code from outside, which may have destroyed
            // this object.
            if (self) self->step(pass, index + 1, server, finished);
            return;
        }
        self->switchOffOnce(entry, server, [self, entry, server, pass, index, finished, ended](bool yes) {
            if (!self) {
                ended();
                return;
            }
            if (yes) {
                // Only this very entry: one queued again meanwhile has a new `since`.
                std::erase(self->switchingOff_, entry);
                std::erase(self->told_, entry);
                self->saveSwitchOffs();
                emit self->changed();
            } else if (elsewhere(entry, server)) {
                // Only a failure on a server other than the configured one is told to the user; on
                // the configured one the entry just stays for the next pass.
                self->tellStillOpen(entry);
            }
            ended();
            if (self) self->step(pass, index + 1, server, finished);
        });
    });
}

void SwitchOffs::switchOffOnce(const PendingSwitchOff& entry, const ShareServer& server,
                               std::function<void(bool yes)> done) {
    if (entry.kind == PendingSwitchOff::Kind::phoneLink) {
        // A newer shoot day sent under a link that is on has replaced the old
        // one (and its token digest) on the service: nothing is left to delete.
        // Only on the configured server, the one `sent` speaks of: an old
        // shoot day on another stays there until deleted.
        const auto link = seams_.phoneLink ? seams_.phoneLink(entry.board) : std::nullopt;
        // Answered at once on the calling thread, without a pool thread, so `done` may run before
        // this method returns.
        if (link && link->isOn() && link->sent && !elsewhere(entry, server)) {
            done(true);
            return;
        }
    }
    // Holds copies only and never touches this object, since it runs on a pool thread that may
    // outlast it. An entry of another server gets a client for that address.
    auto call = [entry, server = elsewhere(entry, server) ? server.at(*entry.server) : server, stop = stop_]() -> bool {
        try {
            if (entry.kind == PendingSwitchOff::Kind::clientLink) server.revoke(entry.id, stop);
            else server.revokeShootDay(entry.board, stop);
            return true;
        } catch (const ShareServer::Problem& p) {
            // The service no longer holds it: that is the goal.
            if (p.kind() == ShareServer::Problem::Kind::notOnServer) return true;
            qCInfo(lcSync).noquote() << "Switch-off" << keyOf(entry) << "on" << server.base().host()
                                     << "not confirmed, tried again later -" << p.message();
            return false;
        } catch (const ShareServer::Stopped&) {
            return false;  // the switch-offs went; the entry stays in the file
        } catch (...) {
            Log::passedOver(lcSync(), QStringLiteral("switching off %1 on %2").arg(keyOf(entry), server.base().host()));
            return false;
        }
    };
    // Lands here, and nowhere once the switch-offs are gone (a continuation
    // with a context asserts when its context goes first).
    QThreadPool* pool = seams_.pool ? seams_.pool : QThreadPool::globalInstance();
    // A future that ended without a result counts as not confirmed, so the entry is kept.
    Tasks::whenFinished<bool>(this, QtConcurrent::run(pool, std::move(call)),
                              [done](const QFuture<bool>& f) { done(f.resultCount() > 0 && f.result()); });
}

// An entry without a server counts as one of the configured server, which also makes it safe to
// read `entry.server` wherever this is true.
bool SwitchOffs::elsewhere(const PendingSwitchOff& entry, const ShareServer& server) {
    return entry.server && *entry.server != server.base();
}

void SwitchOffs::tellStillOpen(const PendingSwitchOff& entry) {
    // One notice per entry, however many passes fail on it.
    if (std::find(told_.begin(), told_.end(), entry) != told_.end()) return;
    told_.push_back(entry);
    if (seams_.problem) seams_.problem(stillOpenOn(*entry.server));
}

void SwitchOffs::scheduleSwitchOffRetry() {
    // One timer at a time: overlapping passes that all end with entries left neither stack retries
    // nor double the wait more than once.
    if (!liveLinks_ || retryWaiting_) return;
    const double wait = switchOffWait_;
    // With a first wait of w the retries come after w, 2w, 4w and so on, up to `kLongestWait`.
    switchOffWait_ = std::min(wait * 2, kLongestWait);
    retryWaiting_ = true;
    QPointer<SwitchOffs> self(this);
    seams_.after(wait, [self] {
        if (!self) return;
        // Cleared before the pass, or the pass could not schedule the one after it.
        self->retryWaiting_ = false;
        self->retrySwitchOffs();
    });
}

void SwitchOffs::saveSwitchOffs() {
    try {
        seams_.save(switchingOff_);
    } catch (const std::exception& e) {
        // A failed save is reported and the list in memory stays as it is, so the attempts go on
        // and the next change saves the whole list again.
        if (seams_.problem) seams_.problem(notSaved(QString::fromUtf8(e.what())));
    }
}

QString SwitchOffs::notSaved(const QString& why) { return QStringLiteral("Couldn't save: ") + why; }

}  // namespace wendle
