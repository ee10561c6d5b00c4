#include "VeskarModel/AppModel.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/FingerprintWork.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>
#include <exception>
#include <memory>

// Backup drives: reading one into the catalog, settling the working drives'
// files the backup check needs fingerprinted, the only-on-this-computer
// verdicts that follow each backup check, and the gate every background
// fingerprinting job asks before it reads on.

namespace {

struct ReadEnd {
    std::exception_ptr error;  // the scan's failure, told on the model's thread
};

struct SettleEnd {
    bool asked = false;     // the scanner was asked for paths
    QSet<QString> failed;   // asked, and still without a fingerprint
};

}  // namespace

// ---- The gate ----

bool AppModel::cardWork() const {
    onModelThread();
    return !verifyJobs_.empty() || !copyInFlight_.empty() || !readingCards_.empty();
}

void AppModel::syncGate() {
    BackgroundGate::State state;
    state.cardWork = cardWork();
    state.userPaused = knowPausedByUser_;
    // Settling waits for a drive's getting to know while that runs; one the user
    // paused is not running, and would otherwise hold the backup marks back until
    // the user resumes it.
    for (const auto& [id, task] : knowJobs_) {
        if (!knowPausedByUser_.contains(id)) state.knowing.insert(id);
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
            if (knowJobs_.empty() && fingerprintJobs_.empty() && settleJobs_.empty()) gateWatch_->stop();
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
    if (backupReads_.contains(id)) {
        backupReadAgain_.insert(id);
        return;
    }
    const std::optional<DriveRecord> record = drive(id);
    busy_[id] = QStringLiteral("Reading ") + (record ? record->name : QStringLiteral("the drive")) + u'\u2026';
    announce(Field::busy);

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    backupReads_[id] = promise->future();

    QPointer<AppModel> self(this);
    Catalog* catalog = catalog_.get();
    // The scan is not stopped by stopping the read: it ends by itself, and a
    // stopped read only does nothing afterwards.
    const QFuture<ReadEnd> scan = QtConcurrent::run(&utility_, [catalog, mountPoint, self, id]() -> ReadEnd {
        DriveScanner scanner(*catalog);
        WorkContext work;
        work.onStatus([self, id](const QString& text) {
            BackgroundJob::post<AppModel>(self, [id, text](AppModel& m) {
                if (!m.backupReads_.contains(id)) return;
                m.busy_[id] = text;
                m.announce(Field::busy);
            });
        });
        DriveScanner::Options options;
        options.role = DriveRole::backup;
        options.fingerprintAll = false;
        options.fingerprintCard = true;
        options.parallelReads = 6;
        try {
            scanner.scan(mountPoint, options, work);
            return {};
        } catch (...) {
            return {std::current_exception()};
        }
    });
    Tasks::whenFinished<ReadEnd>(this, scan, [this, id, promise](const QFuture<ReadEnd>& done) {
        const ReadEnd end = done.resultCount() > 0 ? done.result() : ReadEnd{};
        finishBackupRead(id, end.error, promise->isCanceled());
        promise->finish();
    });
}

void AppModel::finishBackupRead(const QString& id, const std::exception_ptr& error, bool cancelled) {
    const QString doing = QStringLiteral("reading the backup drive ") + id;
    if (error && mounts_.contains(id)) {
        const std::optional<DriveRecord> record = drive(id);
        tellFailure(error, doing, ModelMessage::failed(error, record ? record->name : QStringLiteral("Backup drive")));
    } else if (error) {
        ModelFailure::passedOver(error, doing);  // the drive went meanwhile: nobody to tell
    }
    if (busy_.erase(id)) announce(Field::busy);
    backupReads_.erase(id);
    freshMounts_.remove(id);
    refresh();
    requestCheck2();

    const std::optional<DriveRecord> record = drive(id);
    if (cancelled || !record || record->role != DriveRole::backup) {
        backupReadAgain_.remove(id);
        return;
    }
    const auto mount = mounts_.find(id);
    if (backupReadAgain_.remove(id)) {
        if (mount != mounts_.end()) readBackupDrive(id, mount->second);
        return;
    }
    if (mount != mounts_.end()) startBackupFingerprint(id, mount->second);
}

// ---- Only on this computer ----

void AppModel::refreshOnlyOnComputer() {
    onModelThread();
    bool changedAny = false;
    const ByDrive<Check1Result> results = check1_.snapshot();
    for (const auto& [card, result] : results) {
        if (!result.copiedAndChecked() || result.computerNames.isEmpty()) continue;
        Check1Result again = result;
        fillComputerFolderFacts(again);
        if (again.onlyOnComputer == result.onlyOnComputer) continue;
        check1_[card] = std::move(again);
        changedAny = true;
    }
    if (changedAny) announce(Field::check1);
}

// ---- Settling backup copies ----

void AppModel::settleBackups() {
    onModelThread();
    if (!hasBackupDrives()) return;
    for (const DriveRecord& d : connectedWorking()) {
        const QString id = d.uuid;
        const auto mount = mounts_.find(id);
        if (settleJobs_.contains(id) || mount == mounts_.end()) continue;
        const QString mountPoint = mount->second;
        const int readers = DriveScanner::readersAtOnce(d.medium);

        int64_t listing = 0;
        try {
            listing = catalog_->listingChanges(id);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the listing changes of ") + id);
            listing = -1;  // unknown: nothing tried counts
        }
        auto tried = settleTried_.find(id);
        if (tried == settleTried_.end() || tried->second.listing != listing)
            tried = settleTried_.insert_or_assign(id, SettleTry{listing, {}}).first;
        const QSet<QString> triedPaths = tried->second.paths;

        QPointer<AppModel> self(this);
        Catalog* catalog = catalog_.get();
        const std::shared_ptr<BackgroundGate> gate = gate_;
        DriveSession& session = driveSession(id);
        settleJobs_[id] = BackgroundJob::start<SettleEnd>(
            &session, background_, QStringLiteral("fingerprinting what the backup check asks of ") + id,
            [catalog, gate, self, id, mountPoint, readers, triedPaths](const std::function<bool()>& stopped) {
                SettleEnd end;
                // A failure to read what is asked, or to fingerprint it, ends the job with
                // nothing asked (SettleEnd{}), logged by the job: the next pass asks again.
                QSet<QString> asked = Check2::toSettle(*catalog, id).working;
                asked.subtract(triedPaths);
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
            [this, id](SettleEnd end) { finishSettle(id, end.failed, end.asked); }, session.held());
        keepGateInStep();
    }
}

void AppModel::settleProgress(const QString& id, int64_t done, int64_t total) {
    onModelThread();
    if (!settleJobs_.contains(id)) return;
    const auto shown = settleShownAt_.find(id);
    const Date last = shown == settleShownAt_.end() ? distantPast() : shown->second;
    if (!settlingBackups_.contains(id) || done >= total || now().secondsSince(last) >= 2) {
        settleShownAt_[id] = now();
        settlingBackups_[id] = KnowProgress{done, total};
        announce(Field::settlingBackups);
    }
    requestCheck2IfDue();
}

void AppModel::finishSettle(const QString& id, const QSet<QString>& failed, bool asked) {
    onModelThread();
    const auto job = settleJobs_.find(id);
    const bool cancelled = job != settleJobs_.end() && job->second.isCanceled();
    if (job != settleJobs_.end()) settleJobs_.erase(job);
    if (settlingBackups_.erase(id)) announce(Field::settlingBackups);
    settleShownAt_.erase(id);
    if (!asked || cancelled) return;
    if (const auto tried = settleTried_.find(id); tried != settleTried_.end()) tried->second.paths.unite(failed);
    refresh();
    requestCheck2();
}

std::optional<QString> AppModel::settleLine(const DriveRecord& d) const {
    onModelThread();
    const auto progress = settlingBackups_.find(d.uuid);
    if (progress == settlingBackups_.end()) return std::nullopt;
    QString line = QStringLiteral("Checking against backups \u00b7 ") + Summary::bytes(progress->second.doneBytes) +
                   QStringLiteral(" of ") + Summary::bytes(progress->second.totalBytes);
    if (cardWork()) line += QStringLiteral(" \u00b7 waiting for the card");
    return line;
}
