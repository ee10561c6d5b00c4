#include "VeskarModel/AppModel.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/DriveReadOptions.h"
#include "VeskarModel/Drives/FingerprintWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

// Backup drives: reading one into the catalog, settling the working drives'
// files the backup check needs fingerprinted, the only-on-this-computer
// verdicts that follow each backup check, and the gate every background
// fingerprinting job asks before it reads on.

namespace {

struct SettleEnd {
    std::optional<int64_t> listing;  // the drive's listing changes the pass read (-1: unknown); none: it failed first
    bool asked = false;              // the scanner was asked for paths
    QSet<QString> failed;            // asked, and still without a fingerprint
};

// The drive's listing changes, -1 when they cannot be read (then nothing tried before counts).
int64_t settleListing(const Catalog& catalog, const QString& id) {
    try {
        return catalog.listingChanges(id);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the listing changes of ") + id);
        return -1;
    }
}

// A card's check worked again for whether its copies are only on this
// computer: the check it was worked from, and what came of it.
struct OnlyHereCard {
    QString card;
    std::shared_ptr<const Check1Result> from;
    Check1Result again;
};

// What working the checks again carries from step to step: the facts of the
// drives they are worked with, the checks being worked, and those worked from
// the check the card still has, kept until they all land at once.
struct OnlyHereRun {
    CardGroupFacts facts;
    std::vector<OnlyHereCard> cards;
    std::vector<OnlyHereCard> worked;
};

bool mayBeOnlyHere(const Check1Result& result) {
    return result.copiedAndChecked() && !result.computerNames.isEmpty();
}

}  // namespace

// ---- The gate ----

bool AppModel::cardWork() const {
    onModelThread();
    return cards_.any(&CardSession::verifyJob) || cards_.any(&CardSession::copyInFlight) || cards_.any(&CardSession::beingRead);
}

void AppModel::syncGate() {
    BackgroundGate::State state;
    state.cardWork = cardWork();
    state.userPaused = knownDrives_.flagged(&KnownDrive::knowPaused);
    // Settling waits for a drive's getting to know while that runs; one the user
    // paused is not running, and would otherwise hold the backup marks back until
    // the user resumes it.
    for (const auto& [id, session] : driveSessions_) {
        if (session->knowJob && !state.userPaused.contains(id)) state.knowing.insert(id);
    }
    gate_->set(std::move(state));
}

// The card-work tables change in many places; while background jobs run the
// gate is brought in step every tenth of a second as well as at once where
// this file's own tables change.
void AppModel::keepGateInStep() {
    syncGate();
    if (!gateWatch_) {
        gateWatch_ = new QTimer(this);
        gateWatch_->setInterval(100);
        connect(gateWatch_, &QTimer::timeout, this, [this] {
            syncGate();
            const bool jobs = std::any_of(driveSessions_.begin(), driveSessions_.end(), [](const auto& entry) {
                return entry.second->knowJob || entry.second->fingerprintJob || entry.second->settleJob;
            });
            if (!jobs) gateWatch_->stop();
        });
    }
    if (!gateWatch_->isActive()) gateWatch_->start();
}

int AppModel::readersFor(const QString& id) const {
    const std::optional<DriveRecord> d = drive(id);
    return DriveScanner::readersAtOnce(d ? d->medium : MediumType::unknown);
}

// ---- Reading a backup drive ----

void AppModel::readBackupDrive(const QString& id, const QString& mountPoint) {
    onModelThread();
    DriveSession& session = driveSession(id);
    if (session.backupRead) {
        session.backupReadAgain = true;
        return;
    }
    const std::optional<DriveRecord> record = drive(id);
    setBusy(id, QStringLiteral("Reading ") + (record ? record->name : QStringLiteral("the drive")) + u'\u2026');

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    session.backupRead = promise->future();

    // One flow: the scan off this thread, then what follows it here; the read
    // counts as running until the drives read after it have landed. The scan
    // is not stopped by stopping the read: it ends by itself, and a stopped
    // read only does nothing afterwards. Its error is told or logged once by
    // finishBackupRead.
    QPointer<AppModel> self(this);
    Catalog* catalog = catalog_.get();
    WorkContext work;
    work.onStatus([self, id](const QString& text) {
        BackgroundJob::post<AppModel>(self, [id, text](AppModel& m) {
            if (const DriveSession* s = m.findDriveSession(id); !s || !s->backupRead) return;
            m.setBusy(id, text);
        });
    });
    struct Run {
        QString id;
        QString mountPoint;
        std::exception_ptr error;
    };
    Flow<Run>(this, utility_, QStringLiteral("reading the backup drive ") + id, Run{id, mountPoint, nullptr})
        .stopWith(work)
        .step(
            [catalog](Run& run, const WorkContext& context) {
                DriveScanner scanner(*catalog);
                try {
                    scanner.scan(run.mountPoint, driveReadOptions(DriveRole::backup), context);
                    return std::exception_ptr();
                } catch (...) {
                    return std::current_exception();  // told or logged once the scan has landed
                }
            },
            [](Run& run, std::exception_ptr error) { run.error = std::move(error); })
        .await([this, promise](Run& run) { return finishBackupRead(run.id, run.error, promise->isCanceled()); })
        .start([promise](Run&, const FlowResult&) { promise->finish(); });
}

AppModel::Task AppModel::finishBackupRead(const QString& id, const std::exception_ptr& error, bool cancelled) {
    const QString doing = QStringLiteral("reading the backup drive ") + id;
    if (error && mounts().contains(id)) {
        const std::optional<DriveRecord> record = drive(id);
        tellFailure(error, doing, ModelMessage::failed(error, record ? record->name : QStringLiteral("Backup drive")));
    } else if (error) {
        ModelFailure::passedOver(error, doing);  // the drive went meanwhile: nobody to tell
    }
    setBusy(id, std::nullopt);
    dropFreshMount(id);
    return refreshThen([this, id, cancelled] { backupReadLanded(id, cancelled); });
}

void AppModel::backupReadLanded(const QString& id, bool cancelled) {
    if (DriveSession* session = findDriveSession(id)) session->backupRead.reset();
    requestCheck2();
    const std::optional<DriveRecord> record = drive(id);
    // The drive's session may have ended meanwhile.
    DriveSession* session = findDriveSession(id);
    const bool again = session && std::exchange(session->backupReadAgain, false);
    if (cancelled || !record || record->role != DriveRole::backup) return;
    const auto mount = mounts().find(id);
    if (again) {
        if (mount != mounts().end()) readBackupDrive(id, mount->second);
        return;
    }
    if (mount != mounts().end()) startBackupFingerprint(id, mount->second);
}

// ---- Only on this computer ----

void AppModel::refreshOnlyOnComputer() {
    onModelThread();
    // Worked off this thread (whether a card is on a backup drive is read from
    // the catalog); each worked check lands only on the check it was worked
    // from. A check that came meanwhile is worked once more in its place, with
    // the drives as they are then. What changed is told once.
    OnlyHereRun start{groupFactsNow(), {}, {}};
    for (const auto& [card, result] : cards_.values(&CardSession::check1).snapshot()) {
        if (mayBeOnlyHere(result)) start.cards.push_back({card, std::make_shared<const Check1Result>(result), {}});
    }
    if (start.cards.empty()) return;
    Catalog* catalog = catalog_.get();
    const auto work = [catalog](OnlyHereRun& s, const WorkContext&) {
        for (OnlyHereCard& c : s.cards) {
            c.again = *c.from;
            s.facts.fillComputerFolders(c.again, *catalog);
        }
    };
    const auto stillFrom = [this](const OnlyHereCard& c) {
        const auto now = cards_.value(c.card, &CardSession::check1);
        return now && *now == *c.from;
    };
    const auto land = [this, stillFrom](OnlyHereRun& s) {
        std::vector<OnlyHereCard> again;
        for (OnlyHereCard& c : s.cards) {
            if (stillFrom(c)) {
                if (c.again.onlyOnComputer != c.from->onlyOnComputer) s.worked.push_back(std::move(c));
            } else if (const auto now = cards_.value(c.card, &CardSession::check1); now && mayBeOnlyHere(*now)) {
                again.push_back({c.card, std::make_shared<const Check1Result>(*now), {}});
            }  // else the card left, or its new check has no copies to look at
        }
        s.cards = std::move(again);
        s.facts = groupFactsNow();
    };
    const auto keep = [this, stillFrom](OnlyHereRun& s) {
        bool changedAny = false;
        for (OnlyHereCard& c : s.worked) {
            if (!stillFrom(c)) continue;
            cards_.open(c.card).setCheck1(std::move(c.again));
            changedAny = true;
        }
        if (changedAny) announce(Field::check1);
    };
    trackJob([this, work, land, keep, start]() -> Task {
        return Flow<OnlyHereRun>(this, userInitiated_,
                                 QStringLiteral("working out which cards are only on this computer"), start)
            .step(work, land)
            // Cards whose check changed meanwhile are worked once more; none: straight on to keeping.
            .when([](const OnlyHereRun& s) { return !s.cards.empty(); },
                  [work, land](auto& branch) { branch.step(work, land); })
            .now(keep)
            .start();
    });
}

// ---- Settling backup copies ----

void AppModel::settleBackups() {
    onModelThread();
    if (!hasBackupDrives()) return;
    for (const DriveRecord& d : connectedWorking()) {
        const QString id = d.uuid;
        const auto mount = mounts().find(id);
        if (const DriveSession* s = findDriveSession(id); (s && s->settleJob) || mount == mounts().end()) continue;
        const QString mountPoint = mount->second;
        const int readers = DriveScanner::readersAtOnce(d.medium);
        DriveSession& session = driveSession(id);
        // What the last pass tried counts only while the drive's listing has not
        // moved since; the listing is read with the rest, off this thread.
        const std::optional<SettleTry> tried = session.settleTried;

        QPointer<AppModel> self(this);
        Catalog* catalog = catalog_.get();
        const std::shared_ptr<BackgroundGate> gate = gate_;
        session.settleJob = BackgroundJob::start<SettleEnd>(
            &session, background_, QStringLiteral("fingerprinting what the backup check asks of ") + id,
            [catalog, gate, self, id, mountPoint, readers, tried](const std::function<bool()>& stopped) {
                SettleEnd end;
                end.listing = settleListing(*catalog, id);
                // A failure to read what is asked, or to fingerprint it, ends the job with
                // nothing asked (SettleEnd{}), logged by the job: the next pass asks again.
                QSet<QString> asked = Check2::toSettle(*catalog, id).working;
                if (tried && tried->listing == *end.listing) asked.subtract(tried->paths);
                if (asked.isEmpty() || stopped()) return end;
                end.asked = true;
                DriveScanner scanner(*catalog);
                try {
                    scanner.fingerprintRemaining(
                        id, mountPoint, std::nullopt, std::nullopt, asked, std::nullopt, readers,
                        FingerprintWork::make(stopped, [gate, id] { return gate->settleWaits(id); },
                                              [self, id](int64_t done, int64_t total) {
                                                  BackgroundJob::post<AppModel>(self, [id, done, total](AppModel& m) {
                                                      m.settleProgress(id, done, total);
                                                  });
                                              }));
                } catch (const std::exception&) {
                    // What could not be fingerprinted counts as failed below.
                    ModelFailure::passedOver(QStringLiteral("fingerprinting the files asked of ") + id);
                }
                if (stopped()) return end;
                const std::optional<ReadOnlyFile::Info> top = ReadOnlyFile::info(mountPoint);
                if (!top || top->kind != ReadOnlyFile::Info::Kind::directory) return end;  // the drive went away
                try {
                    for (const FileRecord& f : catalog->files(id)) {
                        if (asked.contains(f.path) && !f.hash) end.failed.insert(f.path);
                    }
                } catch (const std::exception&) {
                    // None is marked failed: the next pass asks for them again.
                    ModelFailure::passedOver(QStringLiteral("reading which files of ") + id +
                                             QStringLiteral(" are still without fingerprints"));
                }
                return end;
            },
            [this, id](SettleEnd end) { finishSettle(id, end.listing, end.failed, end.asked); }, session.held());
        keepGateInStep();
    }
}

void AppModel::settleProgress(const QString& id, int64_t done, int64_t total) {
    onModelThread();
    DriveSession* session = findDriveSession(id);
    if (!session || !session->settleJob) return;
    const Date last = session->settleShownAt.value_or(distantPast());
    if (!session->settling || done >= total || now().secondsSince(last) >= 2) {
        session->settleShownAt = now();
        session->settling = KnowProgress{done, total};
        announce(Field::settlingBackups);
    }
    requestCheck2IfDue();
}

void AppModel::finishSettle(const QString& id, std::optional<int64_t> listing, const QSet<QString>& failed,
                            bool asked) {
    onModelThread();
    DriveSession* session = findDriveSession(id);
    const bool cancelled = session && session->settleJob && session->settleJob->isCanceled();
    if (session) {
        session->settleJob.reset();
        if (std::exchange(session->settling, std::nullopt)) announce(Field::settlingBackups);
        session->settleShownAt.reset();
        // What was tried before a move of the listing no longer counts.
        std::optional<SettleTry>& tried = session->settleTried;
        if (listing && (!tried || tried->listing != *listing)) tried = SettleTry{*listing, {}};
    }
    if (!asked || cancelled) return;
    if (session && session->settleTried) session->settleTried->paths.unite(failed);
    requestCheck2AfterRefresh();
}

std::optional<QString> AppModel::settleLine(const DriveRecord& d) const {
    onModelThread();
    const DriveSession* session = findDriveSession(d.uuid);
    if (!session || !session->settling) return std::nullopt;
    const KnowProgress& progress = *session->settling;
    QString line = QStringLiteral("Checking against backups \u00b7 ") + Summary::bytes(progress.doneBytes) +
                   QStringLiteral(" of ") + Summary::bytes(progress.totalBytes);
    if (cardWork()) line += QStringLiteral(" \u00b7 waiting for the card");
    return line;
}
