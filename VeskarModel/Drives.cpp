#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Check1Preview.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>
#include <exception>
#include <memory>

// Drives coming and going: a volume about to leave, the clean-up after drives
// went away, the follow-up of an eject that did not happen, and watching a
// working drive.

namespace {

bool stillThere(const QString& path) { return ReadOnlyFile::info(path).has_value(); }

}  // namespace

AppModel::Task AppModel::volumeWillUnmount(const QString& mountPoint) {
    onModelThread();
    QStringList ids;
    for (const auto& [id, mount] : mounts()) {
        if (mount == mountPoint) ids << id;
    }
    for (const QString& id : ids) {
        if (CardSession* card = cards_.session(id)) card->cancelVerifyJob();
        if (DriveSession* session = findDriveSession(id)) {
            session->cancelJobs();
            session->stopWatching();
        }
        stopFlags_.stop(id);
        if (const auto copy = cards_.value(id, &CardSession::copyWork); copy) copy->requestStop();
        // A backup to the drive or from it stops too, so the drive is free to go; its job stays queued.
        backupRunner_->driveLeaving(id);
    }

    // The wait for open reads runs off this thread, so the window never freezes
    // and no thread waits for this one.
    QFuture<bool> letGo = QtConcurrent::run(&userInitiated_, [mountPoint] {
        try {
            return ReadOnlyFile::letGo(mountPoint, 3);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("waiting for the reads of ") + mountPoint + QStringLiteral(" to end"));
            return false;
        }
    });
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // The alert names the drive as the user knows it: its record's name, else
    // the volume's own name (its mount folder's), never the mount path.
    QString name;
    for (const QString& id : ids) {
        if (const std::optional<DriveRecord> record = drive(id); record && !record->name.isEmpty()) name = record->name;
    }
    if (name.isEmpty()) name = QFileInfo(mountPoint).fileName();
    if (name.isEmpty()) name = mountPoint;
    Tasks::whenFinished<bool>(this, letGo, [this, name, mountPoint, ids, done](const QFuture<bool>& ended) {
        const bool closed = ended.resultCount() > 0 && ended.result();
        if (!closed) setMessage("Still reading " + name + ". Try ejecting again in a moment.");
        ejectFollowUp(mountPoint, ids);
        done->finish();
    });
    return done->future();
}

void AppModel::ejectFollowUp(const QString& mountPoint, const QStringList& drives) {
    QTimer::singleShot(qRound(ejectFollowUpSeconds_ * 1000), this, [this, mountPoint, drives] {
        // Released in every case: the let-go may have run after the unmount's own
        // release, and a volume of that name must be readable when it comes back.
        ReadOnlyFile::volumeReleased(mountPoint);
        // Whether it is still there is looked at off this thread.
        const QFuture<bool> look = QtConcurrent::run(&utility_, [mountPoint] { return stillThere(mountPoint); });
        Tasks::whenFinished<bool>(this, look, [this, mountPoint, drives](const QFuture<bool>& there) {
            if (there.resultCount() > 0 && there.result()) takeBackAfterEject(mountPoint, drives);
            if (ejectFollowedUp_) ejectFollowedUp_();
        });
    });
}

void AppModel::takeBackAfterEject(const QString& mountPoint, const QStringList& drives) {
    const bool listed = std::any_of(mounts().begin(), mounts().end(),
                                    [&](const auto& entry) { return entry.second == mountPoint; });
    if (!listed) return;
    for (const QString& id : drives) {
        const auto mount = mounts().find(id);
        if (mount == mounts().end() || mount->second != mountPoint) continue;
        stopFlags_.clear(id);
        // A copy of the card still waiting for its turn runs after all.
        if (cards_.has(id, &CardSession::copyWaiting)) cards_.open(id).setCopyWork(WorkContext());
        const std::optional<DriveRecord> record = drive(id);
        if (!record) continue;
        if (record->role == DriveRole::card)
            startSettling(id);
        else if (record->role == DriveRole::working)
            driveSession(id).watch(mountPoint);
    }
}


QStringList AppModel::targetKey(const QString& card) const {
    QStringList key;
    for (const Check1::Target& t : checkTargets(card)) key << (t.mount ? t.uuid : t.uuid + u'~');
    return key;
}

// The volumes whose paths may have vanished with the drives that went: those
// listed as other drives, the one asked about and those waiting to be asked.
// Their paths are looked at off this thread; once the look lands, what
// vanished goes, and how a volume was judged goes once nothing of it is left
// to hold it (before the questions move on: theirs go at the next clean-up).
AppModel::Task AppModel::lookForVanished() {
    onModelThread();
    QStringList paths;
    for (const auto& [key, session] : driveSessions_) {
        if (session->other()) paths << session->other()->mount;
    }
    paths << roleQuestions_.mounts();
    paths.removeDuplicates();
    const QFuture<QSet<QString>> look = QtConcurrent::run(&utility_, [paths] {
        QSet<QString> vanished;
        for (const QString& path : paths) {
            if (!stillThere(path)) vanished.insert(path);
        }
        return vanished;
    });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<QSet<QString>>(this, look, [this, done](const QFuture<QSet<QString>>& f) {
        const QSet<QString> vanished = f.resultCount() > 0 ? f.result() : QSet<QString>{};
        QStringList others;
        for (const auto& [key, session] : driveSessions_) {
            if (session->other() && vanished.contains(session->other()->mount)) others << key;
        }
        for (const QString& key : others) {
            dropOtherDrive(key);
            announce(Field::otherDrives);
        }
        for (const auto& [id, session] : driveSessions_) {
            if (!session->classification()) continue;
            const bool held = session->mount() || session->other() || roleQuestions_.holds(id);
            if (!held) session->setClassification(std::nullopt);
        }
        roleQuestions_.vanished(vanished);
        done->finish();
    });
    return done->future();
}

AppModel::Task AppModel::drivesGone() {
    onModelThread();
    // A refresh that sees drives gone cleans up after them as it lands; this
    // one then looks again at the drives mounted when it was asked (what is
    // cleaned up already is left as it is), at volumes whose paths vanished
    // and at checks whose targets changed.
    const auto ask = std::make_shared<GoneAsk>();
    for (const auto& [id, mount] : mounts()) ask->mounted << id;
    goneAsks_.push_back(ask);
    const Tasks::Promise done = Tasks::startedPromise();
    refreshThen([this, ask, done] {
        std::erase(goneAsks_, ask);
        Tasks::afterDone(this, drivesGoneSince(ask->mounted), [done] { done->finish(); });
    });
    return done->future();
}

AppModel::Task AppModel::drivesGoneSince(const QStringList& before) {
    QStringList gone;
    for (const QString& id : before) {
        if (!mounts().contains(id)) gone << id;
    }
    auto roleOf = [this](const QString& id) -> std::optional<DriveRole> {
        const std::optional<DriveRecord> d = drive(id);
        return d ? std::optional(d->role) : std::nullopt;
    };

    for (const QString& id : gone) {
        if (roleOf(id) != DriveRole::card) continue;
        const auto session = cards_.find(id);
        endCardSession(id, session != cards_.end() && session->second->ejecting());
    }
    QStringList stamped;
    for (const QString& id : gone) {
        const std::optional<DriveRole> role = roleOf(id);
        if (role == DriveRole::working || role == DriveRole::backup) stamped << id;
    }
    if (!stamped.isEmpty()) stampLastSeen(stamped, now());
    if (!gone.isEmpty()) refreshSoon();
    if (!twins().isEmpty()) recheckTwins();

    const Task vanished = trackJob([this] { return lookForVanished(); });

    // The drives' sessions go with them: their watchers stop and their jobs
    // end before anything else is looked at; what the jobs wrote is read again.
    // A refresh between the unmount and this clean-up may have dropped a drive
    // from `mounts` already: a session that works on a drive not mounted ends too.
    QStringList ended = gone;
    for (const auto& [id, session] : driveSessions_) {
        const bool working = session->watched() || session->backgroundJobs();
        if (working && !mounts().contains(id) && !ended.contains(id)) ended << id;
    }
    bool jobsEnded = false;
    for (const QString& id : ended) jobsEnded = endDriveSession(id) || jobsEnded;
    if (jobsEnded) refreshSoon();
    if (std::any_of(gone.begin(), gone.end(), [&](const QString& id) { return roleOf(id) == DriveRole::backup; }))
        requestCheck2();

    // Card checks whose targets changed: running ones stop, finished ones run again.
    QStringList stale;
    for (const auto& [card, job] : cards_.values(&CardSession::verifyJob)) {
        const auto against = cards_.value(card, &CardSession::checkedAgainst);
        if (!mounts().contains(card) || !against || *against != targetKey(card)) stale << card;
    }
    for (const QString& card : stale) stopSettling(card);
    QStringList again;
    const ByDrive<Check1Result> results = cards_.values(&CardSession::check1).snapshot();
    for (const auto& [card, result] : results) {
        if (result.waiting || !mounts().contains(card)) continue;
        if (isTwin(card)) continue;
        if (const auto against = cards_.value(card, &CardSession::checkedAgainst);
            against && *against == targetKey(card))
            continue;
        if (!checkTargets(card).empty()) {
            startSettling(card);
            again << card;
            continue;
        }
        trackJob([this, card = card] { return previewAgain(card); });
    }
    if (!again.isEmpty()) {
        // One card at a time, each after the one before has ended, however it ended.
        trackJob([this, again] {
            struct ChecksInTurn {};
            Flow<ChecksInTurn> checks(this, userInitiated_, QStringLiteral("checking again the cards whose targets changed"));
            for (const QString& card : again) checks.await([this, card](ChecksInTurn&) { return refreshCardCheck(card); });
            return checks.start();
        });
    }
    return vanished;
}

void AppModel::stampLastSeen(const QStringList& drives, Date seen) {
    for (const QString& id : drives) {
        knownDrives_.open(id).shownLastSeen = seen;
        driveList_.stampLastSeen(id, seen);
    }
    announce(Field::drives);
    // One write for all of them, on the settings' queue (the model waits for it
    // before the catalog closes).
    const Task written = writeSettingsLater([drives, seen](Catalog& catalog) {
        for (const QString& id : drives) {
            try {
                catalog.setLastSeen(id, seen);
            } catch (const std::exception&) {
                // The moment is only shown until the drives are read again; the next unplugging stamps it again.
                ModelFailure::passedOver(QStringLiteral("stamping when ") + id + QStringLiteral(" was last seen"));
            }
        }
    });
    // Drives read after the write hold what it wrote: from then on the stamps
    // are theirs to show (a later stamp of the same drive stays until its own write).
    trackJob([this, written, drives, seen] {
        const Tasks::Promise done = Tasks::startedPromise();
        Tasks::afterDone(this, written, [this, drives, seen, done] {
            const Task read = refreshOffThread([this, drives, seen] {
                for (const QString& id : drives) {
                    if (const Date* stamp = knownDrives_.value(id, &KnownDrive::shownLastSeen); stamp && *stamp == seen)
                        knownDrives_.drop(id, &KnownDrive::shownLastSeen);
                }
            });
            Tasks::afterDone(this, read, [done] { done->finish(); });
        });
        return done->future();
    });
}


AppModel::Task AppModel::previewAgain(const QString& card) {
    onModelThread();
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<Check1Result>(this, previewOffThread(card), [this, card, done](const QFuture<Check1Result>& f) {
        // Only a card still plugged in with no target to check against takes it.
        if (isTwin(card) || !mounts().contains(card) || !checkTargets(card).empty()) {
            done->finish();
            return;
        }
        try {
            cards_.open(card).setCheck1(f.result());
        } catch (...) {
            ModelFailure::passedOver(QStringLiteral("previewing the card ") + card);
            cards_.drop(card, &CardSession::dropCheck1);
        }
        announce(Field::check1);
        cards_.open(card).setCheckedAgainst({});
        if (cards_.drop(card, &CardSession::dropCopyPlan)) announce(Field::copyPlans);
        trackJob([this, card] { return cards_.open(card).readFacts(); });
        done->finish();
    });
    return done->future();
}
