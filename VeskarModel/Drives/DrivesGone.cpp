#include "VeskarModel/Drives/DrivesGone.h"

#include "Platform/Volumes.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DrivesGoneHost.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeJudging.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/StopFlags.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Linux may keep a volume's folder once the volume has gone: it stayed only
// while a volume is still mounted there (or this computer's folder answers
// for it). A mount table that cannot be read says nothing against it.
bool goneDriveStillThere(const QString& path) {
    if (!ReadOnlyFile::info(path)) return false;
    const QString top = ReadOnlyFile::standardizedPath(path);
    if (const ReadOnlyFile::FolderVolumeHook folders = ReadOnlyFile::folderVolumeHook(); folders && folders(top))
        return true;
    const std::optional<std::vector<Platform::MountEntry>> table = Platform::readMounts();
    return !table || Platform::mountAt(top, *table).has_value();
}

// The state of a flow whose steps only wait or land.
struct DrivesGoneSteps {};

}  // namespace

DrivesGone::DrivesGone(DrivesGoneHost& host, CardSessions& cards, DriveSessions& sessions, KnownDrives& known,
                       DriveList& list, RoleQuestions& questions, VolumeMarks& marks, VolumeJudging& judging,
                       QObject* parent)
    : QObject(parent), host_(host), cards_(cards), sessions_(sessions), known_(known), list_(list), questions_(questions),
      marks_(marks), judging_(judging), vanished_(sessions, marks, questions) {
    connect(&vanished_, &VanishedVolumes::othersChanged, this, [this] { emit changed(Part::otherDrives); });
    // Each let-go of its own volume waits at once, however few cores there are.
    readsWaits_.setMaxThreadCount(16);
}

void DrivesGone::setFollowUp(double seconds, std::function<void()> followedUp) {
    followUpSeconds_ = seconds;
    followedUp_ = std::move(followedUp);
    const int wait = qRound(seconds * 1000);
    for (const auto& [number, letGo] : letGos_) {
        if (letGo.followUp && letGo.followUp->remainingTime() > wait) letGo.followUp->start(wait);
    }
}

SessionValues<QString> DrivesGone::mounts() const { return {sessions_, &DriveSession::mount}; }

bool DrivesGone::twin(const QString& id) const {
    const auto at = sessions_.find(id);
    return at != sessions_.end() && at->second->twin();
}

Tasks::Task DrivesGone::volumeWillUnmount(const QString& mountPoint) { return letGo(mountPoint, false); }

Tasks::Task DrivesGone::unmountStarted(const QString& mountPoint) { return letGo(mountPoint, true); }

Tasks::Task DrivesGone::letGo(const QString& mountPoint, bool holdBackups) {
    QStringList ids;
    for (const auto& [id, mount] : mounts()) {
        if (mount == mountPoint) ids << id;
    }
    // A card's first read runs before the card is among the mounts: it stops
    // by the mount point, and the card is let go with the volume (taken back
    // and read again when the volume stays).
    for (const QString& id : host_.stopReadsAt(mountPoint)) {
        if (!ids.contains(id)) ids << id;
    }
    for (const QString& id : ids) {
        if (!lettingGo_.contains(id)) lettingGo_.emplace(id, Tasks::startedPromise());
    }
    // Each let-go is under way until its own follow-up has looked, however
    // many others of the volume were asked for before it or after it.
    const int number = ++lastLetGo_;
    letGos_.emplace(number, LetGo{mountPoint, ids});
    // Held before they are stopped, so that no pump of the queue starts them again meanwhile.
    if (holdBackups) {
        for (const QString& id : ids) host_.holdBackups(id, true);
    }
    for (const QString& id : ids) stopWorkOn(id);

    // The alert names the drive as the user knows it: its record's name, else
    // the volume's own name (its mount folder's), never the mount path.
    QString name;
    for (const QString& id : ids) {
        if (const std::optional<DriveRecord> record = host_.drive(id); record && !record->name.isEmpty()) name = record->name;
    }
    if (name.isEmpty()) name = QFileInfo(mountPoint).fileName();
    if (name.isEmpty()) name = mountPoint;
    // The wait for open reads runs off this thread, so the window never freezes
    // and no thread waits for this one.
    return Flow<DrivesGoneSteps>(this, readsWaits_, QStringLiteral("letting go of ") + mountPoint)
        .step(
            [mountPoint, wait = readsWaitSeconds_](DrivesGoneSteps&, const WorkContext&) {
                try {
                    return ReadOnlyFile::letGo(mountPoint, wait);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("waiting for the reads of ") + mountPoint +
                                             QStringLiteral(" to end"));
                    return false;
                }
            },
            [this, name](DrivesGoneSteps&, bool closed) {
                if (!closed) host_.setMessage(ModelMessage::notice("Still reading " + name + ". Try ejecting again in a moment."));
            })
        // Followed up however the wait ended: the let-go is under way until then.
        .start([this, number, ids, holdBackups](DrivesGoneSteps&, const FlowResult&) { followUp(number, ids, holdBackups); });
}

void DrivesGone::stopWorkOn(const QString& id) {
    // The card's own settle stops as a stop of it does: nothing of it lands
    // (its end would settle the card again, and the reads of the card being
    // ejected are refused: each file would pass for one the card cannot read).
    // It settles again once the card is taken back. Its media reads stop
    // too, for the same reason: each file's facts read would come back
    // empty, and a project made from them would carry no camera facts; they
    // end stopped, and the next check reads them again.
    if (CardSession* card = cards_.session(id)) {
        card->stopSettling();
        card->stopMediaReads();
    }
    // A card's check reading copies on this drive stops (a read of a volume
    // being ejected fails, and its file would pass for one whose copy cannot
    // be read); it checks again once the drive is taken back, or against the
    // drives left once it went.
    QStringList reading;
    for (const auto& [card, against] : cards_.values(&CardSession::verifyingAgainst)) {
        if (card != id && against.contains(id) && cards_.has(card, &CardSession::verifyJob)) reading << card;
    }
    for (const QString& card : reading) {
        cards_.session(card)->stopSettling();
        if (!settlesStopped_[id].contains(card)) settlesStopped_[id] << card;
    }
    if (const auto at = sessions_.find(id); at != sessions_.end()) {
        at->second->cancelJobs();
        at->second->stopWatching();
    }
    // Its read into the catalog stops too: its walk holds the volume open,
    // and the let-go waits for it to end.
    host_.stopReadsOf(id);
    host_.stopFlags().stop(id);
    if (const auto copy = cards_.value(id, &CardSession::copyWork); copy) copy->requestStop();
    host_.backupsLeave(id);
}

void DrivesGone::followUp(int letGo, const QStringList& drives, bool backupsHeld) {
    LetGo& waiting = letGos_.at(letGo);
    waiting.followUp = new QTimer(this);
    waiting.followUp->setObjectName(QStringLiteral("follow-up %1").arg(letGo));
    waiting.followUp->setSingleShot(true);
    connect(waiting.followUp, &QTimer::timeout, this, [this, letGo, drives, backupsHeld] {
        LetGo& looking = letGos_.at(letGo);
        looking.followUp->deleteLater();
        looking.followUp = nullptr;
        const QString mountPoint = looking.mountPoint;
        // Whether it is still there is looked at off this thread, on the
        // let-gos' own pool: reads of whole drives may hold every thread of
        // the read and user pools for as long as they take.
        const auto there = std::make_shared<bool>(false);
        Flow<DrivesGoneSteps>(this, readsWaits_, QStringLiteral("looking whether ") + mountPoint + QStringLiteral(" stayed"))
            .step([mountPoint](DrivesGoneSteps&, const WorkContext&) { return goneDriveStillThere(mountPoint); },
                  [there](DrivesGoneSteps&, bool stayed) { *there = stayed; })
            // A drive let go before it was among the mounts (its first read
            // stopped) is taken back once the drives were read again.
            .await([this, letGo, mountPoint, there](DrivesGoneSteps&) {
                const auto at = letGos_.find(letGo);
                if (!*there || at == letGos_.end()) return Tasks::done();
                const SessionValues<QString> mounted = mounts();
                const QStringList& drives = at->second.drives;
                const bool unlisted = std::any_of(drives.begin(), drives.end(), [&](const QString& id) {
                    const auto mount = mounted.find(id);
                    return mount == mounted.end() || mount->second != mountPoint;
                });
                return unlisted ? host_.refreshOffThread() : Tasks::done();
            })
            .start([this, letGo, drives, backupsHeld, there](DrivesGoneSteps&, const FlowResult&) {
                followedUp(letGo, drives, backupsHeld, *there);
            });
    });
    waiting.followUp->start(qRound(followUpSeconds_ * 1000));
}

void DrivesGone::followedUp(int letGo, const QStringList& drives, bool backupsHeld, bool there) {
    const auto at = letGos_.find(letGo);
    if (at == letGos_.end()) return;
    const QString mountPoint = at->second.mountPoint;
    const QStringList stillHere = at->second.drives;
    letGos_.erase(at);
    // What another let-go of the volume still holds stays let go: its own
    // follow-up releases it, and takes it back.
    QStringList free;
    for (const QString& id : stillHere) {
        if (!letGoOfDrive(id)) free << id;
    }
    // Released by the last let-go of it, whether it stayed or went: the let-go
    // may have run after the unmount's own release, and a volume of that name
    // must be readable when it comes back.
    if (!letGoOfMount(mountPoint)) ReadOnlyFile::volumeReleased(mountPoint);
    if (there) takeBack(mountPoint, free);
    // Whether the volume stayed or went, its backups are free again once
    // nothing else holds them (a drive that went is not mounted to start one).
    if (backupsHeld) {
        for (const QString& id : drives) host_.holdBackups(id, false);
    }
    for (const QString& id : free) endLetGoUnlessHeld(id);
    if (followedUp_) followedUp_();
}

bool DrivesGone::letGoOfMount(const QString& mountPoint) const {
    return std::any_of(letGos_.begin(), letGos_.end(),
                       [&](const auto& entry) { return entry.second.mountPoint == mountPoint; });
}

bool DrivesGone::letGoOfDrive(const QString& id) const {
    return std::any_of(letGos_.begin(), letGos_.end(), [&](const auto& entry) { return entry.second.drives.contains(id); });
}

void DrivesGone::takeBack(const QString& mountPoint, const QStringList& drives) {
    const SessionValues<QString> mounted = mounts();
    const bool listed =
        std::any_of(mounted.begin(), mounted.end(), [&](const auto& entry) { return entry.second == mountPoint; });
    if (!listed) return;
    for (const QString& id : drives) {
        const auto mount = mounted.find(id);
        if (mount == mounted.end() || mount->second != mountPoint) continue;
        host_.stopFlags().clear(id);
        // A copy of the card still waiting for its turn runs after all.
        if (cards_.has(id, &CardSession::copyQueued)) cards_.open(id).setCopyWork(WorkContext());
        againstTheDriveBack(id);
        const std::optional<DriveRecord> record = host_.drive(id);
        if (!record) continue;
        // A card whose read was asked for and never listed it (skipped in its
        // turn, or stopped by the eject) is read in turn now; a listed one settles.
        if (record->role == DriveRole::card && cards_.has(id, &CardSession::awaitsListing))
            host_.readInTurn(id, mountPoint, DriveRole::card);
        else if (record->role == DriveRole::card)
            host_.startSettling(id);
        else if (record->role == DriveRole::working && sessions_.at(id)->readOwed())
            // So is a working drive's (its read watches it and gets to know it as it ends).
            host_.readInTurn(id, mountPoint, DriveRole::working);
        else if (record->role == DriveRole::working) {
            // Getting to know it, stopped by the let-go, carries on (after a
            // run still ending, when one is).
            sessions_.at(id)->watch(mountPoint);
            sessions_.at(id)->getToKnow(mountPoint);
        } else if (record->role == DriveRole::backup)
            fingerprintAgain(id, mountPoint);
        endLetGoUnlessHeld(id);
    }
}

void DrivesGone::againstTheDriveBack(const QString& id) {
    const auto at = settlesStopped_.find(id);
    if (at == settlesStopped_.end()) return;
    const QStringList cards = at->second;
    settlesStopped_.erase(at);
    for (const QString& card : cards) {
        if (cards_.session(card) && mounts().contains(card)) host_.startSettling(card);
    }
}

Tasks::Task DrivesGone::letGoOver(const QString& id) const {
    const auto at = lettingGo_.find(id);
    return at == lettingGo_.end() ? Tasks::done() : at->second->future();
}

void DrivesGone::holdLetGo(const QString& id, bool held) {
    if (held) {
        ++letGoHeld_[id];
        if (!lettingGo_.contains(id)) lettingGo_.emplace(id, Tasks::startedPromise());
        return;
    }
    const auto at = letGoHeld_.find(id);
    if (at == letGoHeld_.end() || --at->second > 0) return;
    letGoHeld_.erase(at);
    endLetGoUnlessHeld(id);
}

void DrivesGone::driveWent(const QString& id) {
    for (auto& [number, letGo] : letGos_) letGo.drives.removeAll(id);
    endLetGoUnlessHeld(id);
}

void DrivesGone::endLetGoUnlessHeld(const QString& id) {
    if (letGoOfDrive(id) || letGoHeld_.contains(id)) return;
    const auto at = lettingGo_.find(id);
    if (at == lettingGo_.end()) return;
    const Tasks::Promise ended = at->second;
    lettingGo_.erase(at);
    ended->finish();
    // A card taken back still holds what its check saw: a project that
    // waited while it was let go is made now, not at its next check.
    if (cards_.session(id))
        host_.trackJob([this, id]() -> Tasks::Task {
            CardSession* session = cards_.session(id);
            return session ? session->resumeWaitingShoot() : Tasks::done();
        });
}

void DrivesGone::fingerprintAgain(const QString& id, const QString& mountPoint) {
    // A read the let-go stopped ends its walk and does nothing more (it is
    // owed again): the drive is read again after it, and
    // fingerprinted after that, so that what the read lists is fingerprinted
    // too. So it is when a read was asked for while the stopped one ran ("Check
    // again"), and that one has ended already.
    const std::optional<Tasks::Task> reading = sessions_.at(id)->backupRead();
    const bool readAgain = reading || sessions_.at(id)->backupReadAgain();
    const std::optional<Tasks::Task> stopping = reading ? reading : sessions_.at(id)->fingerprintJob();
    if (!stopping) {
        if (readAgain) return sessions_.at(id)->readBackup(mountPoint);
        return sessions_.at(id)->fingerprint(mountPoint);
    }
    // The run the let-go stopped may still be ending: the next one starts
    // after it, on the drive still mounted there and not let go again.
    Flow<DrivesGoneSteps>(this, host_.readPool(), QStringLiteral("fingerprinting ") + id + QStringLiteral(" again"))
        .await([stopping](DrivesGoneSteps&) { return *stopping; })
        .now([this, id, mountPoint, read = readAgain](DrivesGoneSteps&) {
            const auto at = sessions_.find(id);
            if (at == sessions_.end() || at->second->mount() != mountPoint || host_.stopFlags().shouldStop(id)) return;
            if (read)
                at->second->readBackup(mountPoint);
            else
                at->second->fingerprint(mountPoint);
        })
        .start();
}

void DrivesGone::unmounted(const QString& mountPoint) {
    vanished_.unmounted(mountPoint);
    judging_.unmounted(mountPoint);
}

Tasks::Task DrivesGone::drivesGone() {
    // A refresh that sees drives gone cleans up after them as it lands; this
    // one then looks again at the drives mounted when it was asked (what is
    // cleaned up already is left as it is), at volumes whose paths vanished
    // and at checks whose targets changed.
    const auto ask = std::make_shared<GoneAsk>();
    for (const auto& [id, mount] : mounts()) ask->mounted << id;
    ask->readsBefore = host_.drivesReadsAsked();
    asks_.push_back(ask);
    // Cleaned up in the landing of the read, right after it is published.
    const auto cleaned = std::make_shared<Tasks::Task>(Tasks::done());
    return Flow<DrivesGoneSteps>(this, host_.userPool(), QStringLiteral("cleaning up after the drives that went"))
        .await([this, ask, cleaned](DrivesGoneSteps&) {
            return host_.refreshThen([this, ask, cleaned] {
                // No drives read since it was asked have landed (they could
                // not be read): the drives of before say nothing of what
                // went, and the first landing after it cleans up.
                if (host_.drivesReadLanded() <= ask->readsBefore) {
                    ask->owed = true;
                    return;
                }
                std::erase(asks_, ask);
                *cleaned = cleanUpSince(ask->mounted);
            });
        })
        .await([cleaned](DrivesGoneSteps&) { return *cleaned; })
        .start();
}

Tasks::Task DrivesGone::cleanUpAgain(const QStringList& mountPoints) {
    for (const QString& mountPoint : mountPoints) vanished_.unmounted(mountPoint);
    return drivesGone();
}

void DrivesGone::drivesLanded(const std::map<QString, QString>& before) {
    if (asks_.empty()) return;
    QStringList went;
    for (const auto& [id, mount] : before) {
        if (!mounts().contains(id)) went << id;
    }
    if (!went.isEmpty()) {
        // The clean-ups asked for leave these to this landing.
        for (const std::shared_ptr<GoneAsk>& ask : asks_) {
            for (const QString& id : went) ask->mounted.removeAll(id);
        }
        cleanUpSince(went);
    }
    // Those whose own read failed clean up now, with drives read after they
    // were asked, after the drives mounted when they were asked.
    std::vector<std::shared_ptr<GoneAsk>> owed;
    const int64_t landed = host_.drivesReadLanded();
    std::erase_if(asks_, [&owed, landed](const std::shared_ptr<GoneAsk>& ask) {
        const bool now = ask->owed && landed > ask->readsBefore;
        if (now) owed.push_back(ask);
        return now;
    });
    for (const std::shared_ptr<GoneAsk>& ask : owed) cleanUpSince(ask->mounted);
}

Tasks::Task DrivesGone::cleanUpSince(const QStringList& before) {
    QStringList gone;
    for (const QString& id : before) {
        if (!mounts().contains(id)) gone << id;
    }
    auto roleOf = [this](const QString& id) -> std::optional<DriveRole> {
        const std::optional<DriveRecord> d = host_.drive(id);
        return d ? std::optional(d->role) : std::nullopt;
    };

    for (const QString& id : gone) {
        const std::optional<DriveRecord> record = host_.drive(id);
        if (!record || record->role != DriveRole::card) continue;
        const auto session = cards_.find(id);
        // A copy still waiting for its turn can never run from a card that
        // went: it is withdrawn now, as a stop withdraws it, rather than told
        // as copying until the copies ahead of it have ended; the user is told
        // it was not made, as a copy that finds its card gone tells it.
        if (session != cards_.end() && session->second->copyQueued()) {
            session->second->stopCopy();
            const QString name = DriveList::shownNameOpening(*record);
            host_.setMessage(ModelMessage::notice(VerifiedCopy::cardNotPluggedIn(name), name));
        }
        host_.endCardSession(id, session != cards_.end() && session->second->ejecting());
    }
    for (const QString& id : gone) {
        // The cards checked against a drive that went are checked again
        // against the drives left (below).
        settlesStopped_.erase(id);
        host_.stopReadsOf(id);  // its walk would only hold what is left of it open
        driveWent(id);
    }
    QStringList stamped;
    for (const QString& id : gone) {
        const std::optional<DriveRole> role = roleOf(id);
        if (role == DriveRole::working || role == DriveRole::backup) stamped << id;
    }
    if (!stamped.isEmpty()) stampLastSeen(stamped, host_.now());
    if (!gone.isEmpty()) host_.refreshSoon();
    if (std::any_of(sessions_.begin(), sessions_.end(), [](const auto& entry) { return entry.second->twin(); }))
        judging_.recheckTwins();

    const Tasks::Task vanished = host_.trackJob([this] { return vanished_.look(host_.readPool()); });

    // The drives' sessions go with them: their watchers stop and their jobs
    // end before anything else is looked at; what the jobs wrote is read again.
    // A refresh between the unmount and this clean-up may have dropped a drive
    // from the mounts already: a session that works on a drive not mounted ends too.
    QStringList ended = gone;
    for (const auto& [id, session] : sessions_) {
        // A watcher still starting counts: its walk is of the drive that went.
        const bool working = session->watched() || session->watchStart().has_value() || session->backgroundJobs();
        if (working && !mounts().contains(id) && !ended.contains(id)) ended << id;
    }
    bool jobsEnded = false;
    for (const QString& id : ended) jobsEnded = endSession(id) || jobsEnded;
    if (jobsEnded) host_.refreshSoon();
    if (std::any_of(gone.begin(), gone.end(), [&](const QString& id) { return roleOf(id) == DriveRole::backup; }))
        host_.requestCheck2();
    checkAgainstNewTargets();
    return vanished;
}

bool DrivesGone::endSession(const QString& id) {
    const auto at = sessions_.find(id);
    if (at == sessions_.end()) return false;
    DriveSession& session = *at->second;
    const bool hadJobs = session.backgroundJobs();
    const bool settling = session.settling().has_value();
    const bool knowing = session.gettingToKnow().has_value();
    const bool fingerprinting = session.fingerprinting().has_value();
    const bool listed = session.other().has_value();
    session.endWork();
    // Its busy line goes with it: the work that set it no longer finds it to clear.
    const bool lineGone = session.busy() && !session.endsByItself();
    if (!session.endsByItself()) sessions_.erase(at);
    host_.syncGate();
    if (lineGone) host_.drivePartChanged(id, DrivePart::busy);
    if (settling) host_.drivePartChanged(id, DrivePart::settling);
    if (knowing) host_.drivePartChanged(id, DrivePart::gettingToKnow);
    if (fingerprinting) host_.drivePartChanged(id, DrivePart::fingerprinting);
    if (listed) emit changed(Part::otherDrives);
    return hadJobs;
}

void DrivesGone::checkAgainstNewTargets() {
    const SessionValues<QString> mounted = mounts();
    QStringList stale;
    for (const auto& [card, job] : cards_.values(&CardSession::verifyJob)) {
        const auto against = cards_.value(card, &CardSession::checkedAgainst);
        if (!mounted.contains(card) || !against || *against != targetKey(card)) stale << card;
    }
    for (const QString& card : stale)
        if (CardSession* session = cards_.session(card)) session->stopSettling();
    QStringList again;
    const std::map<QString, Check1Result> results = cards_.values(&CardSession::check1).snapshot();
    for (const auto& [card, result] : results) {
        if (result.waiting || !mounted.contains(card)) continue;
        if (twin(card)) continue;
        if (const auto against = cards_.value(card, &CardSession::checkedAgainst); against && *against == targetKey(card))
            continue;
        if (!host_.checkTargets(card).empty()) {
            host_.startSettling(card);
            again << card;
            continue;
        }
        host_.trackJob([this, card = card] { return previewAgain(card); });
    }
    if (again.isEmpty()) return;
    // One card at a time, each after the one before has ended, however it ended.
    host_.trackJob([this, again] {
        Flow<DrivesGoneSteps> checks(this, host_.userPool(), QStringLiteral("checking again the cards whose targets changed"));
        for (const QString& card : again) checks.await([this, card](DrivesGoneSteps&) { return host_.refreshCardCheck(card); });
        return checks.start();
    });
}

QStringList DrivesGone::targetKey(const QString& card) const {
    QStringList key;
    for (const Check1::Target& t : host_.checkTargets(card)) key << (t.mount ? t.uuid : t.uuid + u'~');
    return key;
}

Tasks::Task DrivesGone::previewAgain(const QString& card) {
    return Flow<DrivesGoneSteps>(this, host_.userPool(), QStringLiteral("previewing the card ") + card)
        .await([this, card](DrivesGoneSteps&) { return host_.previewOffThread(card); },
               [this, card](DrivesGoneSteps&, const QFuture<Check1Result>& f) {
                   // Only a card still plugged in with no target to check against takes it.
                   if (twin(card) || !mounts().contains(card) || !host_.checkTargets(card).empty()) return;
                   try {
                       cards_.open(card).setCheck1(f.result());
                   } catch (...) {
                       ModelFailure::passedOver(QStringLiteral("previewing the card ") + card);
                       cards_.drop(card, &CardSession::dropCheck1);
                   }
                   host_.cardChanged(card, CardPart::check);
                   cards_.open(card).setCheckedAgainst({});
                   if (cards_.drop(card, &CardSession::dropCopyPlan)) host_.cardChanged(card, CardPart::copyPlan);
                   host_.trackJob([this, card] { return cards_.open(card).readFacts(); });
               })
        .start();
}

void DrivesGone::stampLastSeen(const QStringList& drives, Date seen) {
    for (const QString& id : drives) {
        known_.open(id).shownLastSeen = seen;
        list_.stampLastSeen(id, seen);
    }
    emit changed(Part::drives);
    // One write for all of them, on the settings' queue (the model waits for it
    // before the catalog closes).
    const Tasks::Task written = host_.writeSettingsLater([drives, seen](Catalog& catalog) {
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
    host_.trackJob([this, written, drives, seen] {
        return Flow<DrivesGoneSteps>(this, host_.userPool(), QStringLiteral("stamping when drives were last seen"))
            .await([written](DrivesGoneSteps&) { return written; })
            .await([this, drives, seen](DrivesGoneSteps&) {
                return host_.refreshOffThread([this, drives, seen] {
                    for (const QString& id : drives) {
                        if (const Date* stamp = known_.value(id, &KnownDrive::shownLastSeen); stamp && *stamp == seen)
                            known_.drop(id, &KnownDrive::shownLastSeen);
                    }
                });
            })
            .start();
    });
}

void DrivesGone::stopAllWork() {
    for (auto& [id, session] : sessions_) session->stopWatching();
    for (auto& [id, session] : cards_) {
        session->cancelVerifyJob();
        session->dropVerifyJob();
    }
    QStringList reading;
    for (const auto& [card, count] : cards_.values(&CardSession::reading)) reading << card;
    QStringList readingBytes;
    for (const auto& [card, bytes] : cards_.values(&CardSession::readingBytes)) readingBytes << card;
    cards_.clear(&CardSession::dropReading);
    cards_.clear(&CardSession::dropReadingBytes);
    for (const QString& card : reading) host_.cardChanged(card, CardPart::reading);
    for (const QString& card : readingBytes) host_.cardChanged(card, CardPart::readingBytes);
    for (auto& [id, session] : sessions_) session->cancelJobs();
}
