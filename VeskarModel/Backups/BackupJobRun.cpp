#include "VeskarModel/Backups/BackupRunner.h"

#include "Common/Log.h"
#include "VeskarCore/Copy/BackupFolders.h"
#include "VeskarCore/Copy/BackupSummary.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupChoicesKeeping.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/CopyWork.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/TwinWatch.h"

#include <QMetaObject>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

// One queued job from its plan to its end, as one flow: the plan, the folders
// it needs, the verified copy with its progress, cataloguing the copies and how
// it ended. The plan, the folders, the copy and the cataloguing run on the
// runner's threads, one after another; every decision is made here, on the
// model's thread.

namespace {

// What the copy's thread hands back: the refusal of the folders, or the
// copy's report and whether both drives are still the volumes the plan named.
struct PlanRun {
    std::optional<BackupTo::Plan> plan;
    // Without a plan: stopped, or failed (told, as a run that fails).
    bool failed = false;
    // A plan with problems: whether both drives still answer.
    bool drivesAnswer = true;
};

struct CopyRun {
    std::optional<QString> refusal;
    // The folders refused: whether both drives still answer.
    bool drivesAnswer = true;
    VerifiedCopy::Report report;
    bool drivesThere = false;
    // Another volume carried the id of one of its drives while it ran: none of it counts.
    bool metTwin = false;
};

// A volume with that uuid is mounted there (Linux keeps a mount point as a folder after the drive went).
bool sameVolume(const QString& mount, const QString& uuid) {
    try {
        return ReadOnlyFile::volumeInfo(mount).uuid == uuid;
    } catch (const std::exception&) {
        // Expected once a drive has gone: its volume facts can't be read, so
        // it isn't the volume the plan named. Logged at debug level only.
        Log::missed(modelLog(), QStringLiteral("reading the volume facts of ") + mount);
        return false;
    }
}

// The volume with that uuid is mounted there and answers: its top folder
// lists. A drive pulled without ejecting stays in the mount table for a
// moment, and answers no more.
bool answers(const QString& mount, const QString& uuid) {
    if (mount.isEmpty() || !sameVolume(mount, uuid)) return false;
    try {
        (void)ReadOnlyFile::list(mount);
        return true;
    } catch (const std::exception&) {
        Log::missed(modelLog(), QStringLiteral("listing the top folder of ") + mount);
        return false;
    }
}

// The error is one a volume gives once it stopped answering under its mount
// (pulled without ejecting, or its FUSE program died).
bool stoppedAnswering(const std::exception& e) {
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    if (!system || system->code().category() != std::generic_category()) return false;
    switch (system->code().value()) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENOTCONN: return true;
    default: return false;
    }
}

// Both drives of the plan answer where the plan found them.
bool drivesAnswer(const BackupTo::Plan& plan) {
    return answers(plan.copy.target.mount, plan.copy.target.uuid) &&
           answers(plan.copy.sourceMount(), plan.copy.sourceUUID());
}

// The plan passed over some of the files it was given: changed moments ago or
// since they were catalogued, unsure, taken by another file, in no backup
// folder, or unknown to the catalog.
bool leavesSomeOut(const BackupTo::Plan& plan) {
    return !plan.notNow.isEmpty() || !plan.unsure.isEmpty() || !plan.changed.empty() || !plan.atTop.isEmpty() ||
           !plan.unknown.isEmpty() || !plan.copy.clashes.empty();
}

// The plan copies none of some of the files it was given: those it passed
// over, and those whose name is taken by other bytes (changed files kept
// beside the old copy under a dated name are copied).
bool leavesFilesOut(const BackupTo::Plan& plan) {
    return !plan.notNow.isEmpty() || !plan.unsure.isEmpty() || !plan.atTop.isEmpty() || !plan.unknown.isEmpty() ||
           !plan.copy.clashes.empty();
}

// A card's job knows the card's fingerprint of each of its files, and every
// copy it made now was read back with that fingerprint (the plan judged the
// copies already on the backup drive by it): the backup drive holds the
// card's own bytes.
bool holdsCardBytes(const BackupJob& job, const std::optional<VerifiedCopy::Report>& report) {
    if (!job.fingerprints) return false;
    const std::map<QString, QString>& expected = *job.fingerprints;
    if (!std::all_of(job.paths.begin(), job.paths.end(), [&](const QString& p) { return expected.contains(p); }))
        return false;
    if (!report) return true;
    const std::vector<VerifiedCopy::Outcome> copied = report->copied();
    return std::all_of(copied.begin(), copied.end(), [&](const VerifiedCopy::Outcome& o) {
        const auto bytes = expected.find(o.item.source);
        return bytes != expected.end() && o.item.hash == bytes->second;
    });
}

// The copy stopped because one of its drives went away or stopped answering:
// it saw so at the file it was on, though the drive may still be in the mount
// table for a moment (a drive pulled without ejecting).
bool stoppedByADriveGone(const VerifiedCopy::Report& report) {
    using Kind = VerifiedCopy::CopyError::Kind;
    return report.stopCause && (report.stopCause->kind == Kind::driveGone || report.stopCause->kind == Kind::cardGone);
}

// How often a card's backup looks again at files that changed moments ago
// before it goes on without them: a minute of settling.
constexpr int settleLooks = 20;

// The latest progress of a backup's copy, kept by its work context for the gate.
struct LatestCopyProgress {
    std::mutex lock;
    std::optional<VerifiedCopy::Progress> progress;
};

// Plans the job's backup; runs off the GUI thread. `planning` is told first.
// `place` is where backups go on the backup drive as the model keeps it (the
// catalog may not have stored the user's latest choice yet); none for a drive
// whose choices were not read, whose plan reads the catalog's.
PlanRun planBackup(const BackupJob& job, const std::optional<BackupTo::Place>& place, const QStringList& projects,
                   Catalog& catalog, const WorkContext& work,
                   const std::function<void(const QString& backup)>& planning) {
    PlanRun run;
    try {
        if (planning) planning(job.backup);
        QStringList files;
        for (const QString& folder : job.folders) files << BackupTo::files(folder, job.working, catalog);
        for (const QString& path : job.paths) files << path;
        DriveScanner scanner(catalog);
        run.plan = BackupTo::plan(job.working, job.backup, files, catalog, job.keepBoth, place, &scanner,
                                  Date::now(), projects, {}, work,
                                  job.fingerprints.value_or(std::map<QString, QString>{}));
        if (!run.plan->copy.problems.empty()) run.drivesAnswer = drivesAnswer(*run.plan);
    } catch (const WorkContext::Stopped&) {
        // The runner went or the backup was stopped: no plan, nothing told.
    } catch (const std::exception& e) {
        ModelFailure::passedOver(QStringLiteral("planning the backup of ") + job.label);
        run.failed = true;
        // A drive that stopped answering under its mount keeps the job for its return.
        run.drivesAnswer = !stoppedAnswering(e);
    }
    return run;
}

// The drive of the plan whose id another plugged-in volume carries now, or
// did since the job began (`twins` looks at the backup drive first); none
// while each id stayed its drive's alone.
std::optional<VerifiedCopy::Drive> twinnedDrive(const BackupTo::Plan& plan, const TwinWatch& twins) {
    const std::optional<QString> met = twins.met();
    if (!met) return std::nullopt;
    if (*met == plan.copy.target.uuid) return plan.copy.target;
    return VerifiedCopy::Drive{plan.copy.sourceName(), plan.copy.sourceUUID(), plan.copy.sourceMount()};
}

// Makes the plan's folders and copies its files; runs off the GUI thread.
// `atGate` is asked after every report of the copy's, with its latest
// progress: whether the copy goes on (it waits there while the gate holds it).
// The copy stops at once, too, when another volume carries the id of either
// of its drives, or did since the job began (`twins`). A stop asked since the
// plan (`stop`) ends it before it makes anything, with WorkContext::Stopped.
CopyRun copyBackup(const BackupJob& job, const BackupTo::Plan& plan, Catalog& catalog, const TwinWatch& twins,
                   const WorkContext& stop,
                   const std::function<bool(const std::optional<VerifiedCopy::Progress>&)>& atGate) {
    CopyRun run;
    // A clone of either drive came since the plan was made: no folder is made
    // on a drive that can no longer be told apart from its clone.
    if (const std::optional<VerifiedCopy::Drive> twin = twinnedDrive(plan, twins)) {
        CopyWork::countNoneForTwin(run.report, *twin);
        run.metTwin = true;
        return run;
    }
    // Nor on one whose backup was stopped since the plan was made.
    stop.throwIfStopped();
    try {
        BackupFolders::make(plan, catalog, true, true);
    } catch (const std::exception& e) {
        run.refusal = ModelFailure::toldNotMade(QStringLiteral("making the backup folders of ") + job.label);
        run.drivesAnswer = !stoppedAnswering(e) && drivesAnswer(plan);
        return run;
    }
    // The context keeps the copy's latest progress; its stop check, asked
    // after every report of the copy's, is where the copy waits at the gate.
    auto latest = std::make_shared<LatestCopyProgress>();
    WorkContext work;
    work.onProgress([latest](const WorkContext::Progress& p) {
        if (const std::optional<VerifiedCopy::Progress> shown = CopyWork::progressOf(p)) {
            const std::lock_guard held(latest->lock);
            latest->progress = shown;
        }
    });
    work.stopWhen([atGate, latest, &plan, &twins] {
        if (twinnedDrive(plan, twins)) return true;
        std::optional<VerifiedCopy::Progress> progress;
        {
            const std::lock_guard held(latest->lock);
            progress = latest->progress;
        }
        return !atGate(progress);
    });
    run.report = VerifiedCopy::run(plan.copy, true, true, catalog, work);
    // Which of the two volumes holds what it wrote cannot be told: nothing of
    // it is catalogued, as on either drive.
    if (const std::optional<VerifiedCopy::Drive> twin = twinnedDrive(plan, twins)) {
        CopyWork::countNoneForTwin(run.report, *twin);
        run.metTwin = true;
        return run;
    }
    // The copies are catalogued here, as soon as the copy ends: a runner going
    // away (the program quitting) runs no step after this one, and copies left
    // unknown would be taken for other files of the same names by the next
    // plan. Nothing is catalogued on a backup drive that went.
    // A file changed on either drive since it was read is not backed up:
    // neither catalogued with the bytes read, nor counted or told as done.
    VerifiedCopy::failChangedSince(run.report, plan.copy);
    try {
        VerifiedCopy::catalogueCopies(run.report, plan.copy.target.uuid, plan.copy.target.mount, catalog,
                                      plan.copy.sourceUUID());
    } catch (const std::exception&) {
        // The copies stand; the backup drive's next read catalogues them.
        ModelFailure::passedOver(QStringLiteral("cataloguing the backup copies of ") + job.label);
    }
    run.drivesThere = sameVolume(plan.copy.target.mount, plan.copy.target.uuid) &&
                      sameVolume(plan.copy.sourceMount(), plan.copy.sourceUUID());
    return run;
}

// One job's way through the flow.
struct JobRun {
    BackupJob job;
    std::optional<BackupTo::Plan> plan;
    CopyRun copied;
    BackupRunner::Outcome outcome = BackupRunner::Outcome::stays;
};

}  // namespace

QString BackupRunner::startFailure(const QString& label, const QString& backupName) {
    return QStringLiteral("Backing ") + label + QStringLiteral(" to ") + backupName + QStringLiteral(" didn't start.");
}

void BackupRunner::runJob(const Job& job, Then then) {
    if (!model_) return then(Outcome::stays);
    progress_[job.backup] = Progress{.job = job.id, .label = job.label, .waiting = gettingReady};
    announce(Field::progress);

    QStringList projects;
    if (const Check2Result* check = knownValue(model_->known(job.working), &KnownDrive::check2)) {
        for (const auto& project : check->projects) projects << project.path;
    }
    const std::optional<BackupTo::Place> place = model_->backupChoicesKeeping().choices().place(job.backup);
    Catalog* catalog = &model_->catalog();
    // The twin keys of its drives are noted now: a clone plugged in from here
    // on stops it, even one gone again before the copy looked.
    auto twins = std::make_shared<const TwinWatch>(model_->stopFlags(), QStringList{job.backup, job.working});
    // The plan stops once the runner goes or the drive's backup is stopped; the
    // copy waits at the gate, which says when it stops.
    WorkContext planWork;
    planWork.stopWhen([gone = gone_, gate = gate_, backup = job.backup] { return gone->load() || gate->stopped(backup); });
    auto throttle = std::make_shared<ProgressThrottle>();
    Flow<JobRun>(this, threads_, QStringLiteral("backing up ") + job.label, JobRun{job})
        .step([place, projects, catalog, planWork, planning = planning_](JobRun& s, const WorkContext&) {
                  return planBackup(s.job, place, projects, *catalog, planWork, planning);
              },
              [this](JobRun& s, PlanRun run) {
                  if (!run.plan) {
                      // A plan that failed is told and its job leaves the queue,
                      // as for a run that fails: kept first, it would hold up
                      // the drive's other jobs. A stop ends it untold; a drive that
                      // stopped answering keeps the job for its return.
                      if (run.failed && model_ && !gate_->stopped(s.job.backup)) {
                          const QString failed = startFailure(s.job.label, driveName(s.job.backup));
                          s.outcome = notStarted(s.job, QStringList{failed}, run.drivesAnswer);
                      }
                      return FlowNext::end;
                  }
                  // A stop asked while the plan was made leaves it unused: the
                  // job is not told of, nor kept waiting for folders.
                  if (gate_->stopped(s.job.backup)) {
                      s.outcome = Outcome::stays;
                      return FlowNext::end;
                  }
                  s.plan = std::move(run.plan);
                  if (const std::optional<Outcome> decided = planned(s.job, *s.plan, run.drivesAnswer)) {
                      s.outcome = *decided;
                      return FlowNext::end;
                  }
                  copyStarts(s.job, *s.plan);
                  return FlowNext::go;
              })
        .step([this, catalog, twins, throttle, planWork](JobRun& s, const WorkContext&) {
                  if (planned_) planned_(s.job.backup);
                  return copyBackup(s.job, *s.plan, *catalog, *twins, planWork,
                                    [this, job = s.job, throttle](const std::optional<VerifiedCopy::Progress>& progress) {
                                        return waitAtGate(job.backup, job.label, progress, throttle);
                                    });
              },
              [this](JobRun& s, CopyRun run) {
                  s.outcome = Outcome::stays;
                  if (!model_) return FlowNext::end;
                  if (run.refusal) {
                      const QString failed = startFailure(s.job.label, s.plan->copy.target.name);
                      s.outcome = notStarted(s.job, QStringList{failed, *run.refusal}, run.drivesAnswer);
                      return FlowNext::end;
                  }
                  s.copied = std::move(run);
                  return FlowNext::go;
              })
        .now([this](JobRun& s) { s.outcome = copyEnded(s.job, *s.plan, s.copied.report, s.copied.drivesThere,
                                                      s.copied.metTwin); })
        .start([this, then](JobRun& s, const FlowResult& result) {
            if (result.done()) return then(s.outcome);
            if (!result.failed() || !model_) return then(Outcome::stays);
            // A run that failed (logged with its kind) is told, and its job
            // leaves the queue: kept, it would fail again and again ahead of
            // the drive's other jobs.
            const QString backupName = s.plan ? s.plan->copy.target.name : driveName(s.job.backup);
            then(notStarted(s.job, QStringList{startFailure(s.job.label, backupName)}, true));
        });
}

BackupRunner::Outcome BackupRunner::notStarted(const Job& job, const QStringList& why, bool drivesAnswer) {
    // A drive that went meanwhile keeps the job for when it is back, unreported.
    if (!mounted(job.working) || !mounted(job.backup)) return Outcome::later;
    tell(why);
    // One still mounted that stopped answering (pulled moments ago, or
    // failing) keeps the job too: it carries on once the drive is back.
    return drivesAnswer ? Outcome::leaves : Outcome::later;
}

std::optional<BackupRunner::Outcome> BackupRunner::planned(const Job& job, const BackupTo::Plan& plan,
                                                           bool drivesAnswer) {
    if (!model_) return Outcome::stays;
    if (!plan.copy.problems.empty())
        return notStarted(job, QStringList{startFailure(job.label, plan.copy.target.name)} + plan.copy.problemTexts(),
                          drivesAnswer);
    if (!plan.missingAbove.isEmpty() && !job.aboveOK) {
        needsFolders_[job.id] = std::vector<QString>(plan.missingAbove.begin(), plan.missingAbove.end());
        announce(Field::needsFolders);
        return Outcome::stays;
    }
    // A card's files were copied to the working drive moments ago: its backup
    // waits until they have settled rather than pass over them.
    if (job.card && !plan.notNow.isEmpty() && settleLooks_[job.id]++ < settleLooks) return Outcome::settling;
    settleLooks_.erase(job.id);
    if (plan.copy.items.empty()) {
        finishJob(job, plan, std::nullopt);
        return Outcome::leaves;
    }
    return std::nullopt;
}

void BackupRunner::copyStarts(const Job& job, const BackupTo::Plan& plan) {
    const QString backup = job.backup;
    clocks_[backup] = CopyClock();
    progress_[backup] = Progress{.job = job.id,
                                 .label = job.label,
                                 .files = static_cast<int64_t>(plan.copy.items.size()),
                                 .bytesTotal = plan.copy.bytes};
    announce(Field::progress);
}

BackupRunner::Outcome BackupRunner::copyEnded(const Job& job, const BackupTo::Plan& plan,
                                              const VerifiedCopy::Report& report, bool drivesThere, bool metTwin) {
    if (!model_) return Outcome::stays;
    model_->backupCheck().request();
    // A clone of one of its drives was plugged in: the user is told why the
    // backup stopped and that nothing of it counts, and the job waits until
    // the drive's id is its own again. (The clone stops the drive's backup
    // too.) One the user stopped and dropped meanwhile ends untold.
    if (metTwin) {
        const bool dropped = std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.id == job.id; });
        if (dropped) return Outcome::stays;
        tell(BackupTo::summary(report, plan));
        return Outcome::later;
    }
    const bool gone = !drivesThere || !mounted(job.working) || !mounted(job.backup);
    // A drive that went keeps the job for later, unreported; a stop that
    // dropped the job has taken it out of the queue already.
    if (report.stopped && gone) return Outcome::later;
    // The copy met a drive that stopped answering while it is still mounted:
    // one pulled moments ago whose mount has not gone yet, or one failing. The
    // user is told what stopped, and the job waits for the drive's return.
    if (report.stopped && stoppedByADriveGone(report)) {
        tell(BackupTo::summary(report, plan));
        return Outcome::later;
    }
    if (report.stopped && gate_->stopped(job.backup)) return Outcome::stays;
    finishJob(job, plan, report);
    return Outcome::leaves;
}

void BackupRunner::finishJob(const Job& job, const BackupTo::Plan& plan,
                             const std::optional<VerifiedCopy::Report>& report) {
    if (!model_) return;
    // A project's backup was asked for every file of its folders: those the
    // plan left out (a name taken by other bytes, not settled, unsure, outside
    // a backup folder) are told, also when nothing else went wrong. Untold,
    // the backup would read as one that took the whole project.
    const bool projectLeftOut = !job.card && leavesFilesOut(plan);
    const auto lines = [&](const VerifiedCopy::Report& r) {
        return projectLeftOut ? BackupTo::summaryLeavingOut(r, plan) : BackupTo::summary(r, plan);
    };
    bool told = false;
    if (report) {
        if (!report->complete()) return tell(lines(*report));
        // Complete, but with something to know: a hidden copy left behind, or
        // copies the backup drive's memory may have answered for.
        if (!report->leftovers.isEmpty() || VerifiedCopy::fromMemoryLine(*report, plan.copy.target.name)) {
            tell(lines(*report));
            told = true;
        }
    }
    if (!job.card) {
        if (projectLeftOut && !told) tell(lines(report.value_or(VerifiedCopy::Report{})));
        // None of the project's files were found (its folder renamed or
        // emptied since the backup was asked for): told, or the job would
        // leave the queue as one that took the project.
        else if (!report && BackupTo::foundNone(plan)) tell(BackupTo::summaryFindingNone(job.label, plan));
        return;
    }
    // The card counts as backed up only when every one of its files is on the
    // backup drive: the job's files must be all of the card's, and the plan
    // must have left none of them out.
    if (!job.wholeCard.value_or(false)) {
        qCWarning(modelLog) << "the backup of" << job.label << "to" << plan.copy.target.name
                            << "does not cover every file of the card: not all of them are known to be on"
                            << plan.copy.sourceName() << "(copied now, or checked there before)"
                            << "; the card is not counted as backed up";
        return;
    }
    if (!holdsCardBytes(job, report)) {
        qCWarning(modelLog) << "the backup of" << job.label << "to" << plan.copy.target.name
                            << "is not known to hold the card's own bytes of every file"
                            << "; the card is not counted as backed up";
        return;
    }
    if (leavesSomeOut(plan)) {
        qCWarning(modelLog) << "the backup of" << job.label << "to" << plan.copy.target.name << "left"
                            << plan.notNow.size() + plan.unsure.size() + plan.atTop.size() + plan.changed.size() +
                                   plan.unknown.size()
                            << "of the card's files out; the card is not counted as backed up";
        // The user is told too: the card is not wholly on the backup drive.
        tell(BackupTo::summaryLeavingOut(report.value_or(VerifiedCopy::Report{}), plan));
        return;
    }
    const QString backupName = plan.copy.target.name;
    std::vector<CardBackup>& done = cardDone_[*job.card];
    auto on = std::find_if(done.begin(), done.end(), [&](const CardBackup& b) { return b.backup == job.backup; });
    if (on == done.end()) on = done.insert(done.end(), CardBackup{.backup = job.backup, .name = backupName});
    for (const auto& [path, print] : *job.fingerprints) on->prints.insert(print);
    ++recordedOn_[job.backup];
    announce(Field::cardDone);
    // The card as its latest check finds it now (plugged in again, shot on
    // since) may hold files this backup never took: it is not told that every
    // file on it has a copy, and its own notification stays. Nor while that
    // check is not finished (a preview from what it held before): what is on
    // it now is not known yet, and its own check tells it.
    const Check1Result* now = cardValue(model_->card(*job.card), &CardSession::check1);
    if (now && (!now->checked() || !on->holdsEvery(*now))) return;
    const std::optional<DriveRecord> card = model_->drive(*job.card);
    const QString title = (card ? DriveList::shownNameOpening(*card) : job.label) + QStringLiteral(" is backed up");
    const QString body = QStringLiteral("Every file on it has a checked copy on ") + plan.copy.sourceName() +
                         QStringLiteral(" and on ") + backupName + QStringLiteral(".");
    model_->hooks().notifications.notify(title, body, *job.card);
}

bool BackupRunner::waitAtGate(const QString& backup, const QString& label,
                              const std::optional<VerifiedCopy::Progress>& progress,
                              const std::shared_ptr<ProgressThrottle>& throttle) {
    if (const double pace = pace_ ? pace_(progress ? progress->file : 0) : 0; pace > 0) QThread::usleep(static_cast<unsigned long>(pace * 1e6));
    std::optional<BackupGate::Hold> posted;
    for (;;) {
        if (gone_->load()) return false;
        bool stop = false;
        const BackupGate::Hold hold = gate_->hold(backup, &stop);
        if (stop || hold == BackupGate::Hold::none) break;
        if (hold != posted) {
            const QString why = hold == BackupGate::Hold::paused ? pausedText : waitingForCard;
            QMetaObject::invokeMethod(this, [this, backup, why] { setWaiting(backup, why); }, Qt::QueuedConnection);
            posted = hold;
        }
        QThread::usleep(static_cast<unsigned long>(gateSeconds_ * 1e6));
    }
    if (posted) {
        QMetaObject::invokeMethod(this, [this, backup] { setWaiting(backup, std::nullopt); }, Qt::QueuedConnection);
    }
    if (progress && throttle->shouldReport(progress->file, progress->bytesDone, progress->bytesTotal)) {
        const CopyClock::Time at = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(
            this, [this, backup, label, progress = *progress, at] { noteProgress(backup, label, progress, at); },
            Qt::QueuedConnection);
    }
    return !gate_->stopped(backup) && !gone_->load();
}

void BackupRunner::setWaiting(const QString& backup, const std::optional<QString>& waiting) {
    const auto entry = progress_.find(backup);
    if (entry == progress_.end()) return;
    entry->second.waiting = waiting;
    announce(Field::progress);
}

void BackupRunner::noteProgress(const QString& backup, const QString& label, const VerifiedCopy::Progress& progress,
                                CopyClock::Time at) {
    CopyClock& clock = clocks_[backup];
    clock.note(progress.bytesDone, progress.bytesTotal, at);
    const auto entry = progress_.find(backup);
    if (entry == progress_.end()) return;
    entry->second = Progress{.job = entry->second.job,
                             .label = label,
                             .file = progress.file,
                             .files = progress.files,
                             .bytesDone = progress.bytesDone,
                             .bytesTotal = progress.bytesTotal,
                             .secondsLeft = clock.secondsLeft};
    announce(Field::progress);
}
