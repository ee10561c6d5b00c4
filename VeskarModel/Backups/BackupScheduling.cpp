#include "VeskarModel/Backups/BackupRunner.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/KeepAwake.h"

#include <QSet>
#include <QTimer>
#include <QtConcurrent>

// Which queued job runs when: one task per backup drive, working through the
// drive's eligible jobs in queue order, and the timer that tells running copies
// that card work is going on.

void BackupRunner::pump() {
    if (!model_ || model_->asleep()) return;
    readSavedAgain();
    QSet<QString> drives;
    for (const Job& job : jobs_) drives.insert(job.backup);
    bool started = false;
    for (const QString& backup : drives) {
        if (running_.contains(backup)) continue;
        const bool any = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return eligible(j, backup); });
        if (!any) continue;
        running_.emplace(backup, DriveTask{});
        started = true;
        // The task starts after this call, on this thread, like every step after it.
        QTimer::singleShot(0, this, [this, backup] { runQueue(backup); });
    }
    keepAwake();
    if (started) startGateTimer();
    closeWindowWhenIdle();
}

void BackupRunner::runQueue(const QString& backup) {
    // An old stop request does not stop the new run.
    gate_->clearStop(backup);
    nextJob(backup);
}

void BackupRunner::nextJob(const QString& backup) {
    if (!model_ || model_->asleep()) return endDrive(backup);
    const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return eligible(j, backup); });
    if (job == jobs_.end()) return endDrive(backup);
    const QUuid id = job->id;
    runJob(*job, [this, backup, id](Outcome outcome) {
        if (outcome == Outcome::leaves) removeJob(id);
        // A drive that went away ends the task; the pump after the drive is
        // back starts it again.
        if (outcome == Outcome::later) return endDrive(backup);
        // The task waits with its job: the progress window stays open, and
        // the computer awake, for the backups still to come.
        if (outcome == Outcome::settling) {
            QTimer::singleShot(static_cast<int>(BackupTo::settleSeconds * 1000), this,
                               [this, backup] { afterJob(backup); });
            return;
        }
        afterJob(backup);
    });
}

void BackupRunner::afterJob(const QString& backup) {
    if (gate_->stopped(backup)) {
        endDrive(backup);
        // Jobs queued while the stopped one wound down start now, afresh.
        if (std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return eligible(j, backup); })) pump();
        return;
    }
    nextJob(backup);
}

void BackupRunner::endDrive(const QString& backup) {
    const auto task = running_.find(backup);
    if (task == running_.end()) return;
    const Tasks::Promise done = task->second.done;
    running_.erase(task);
    clocks_.erase(backup);
    if (progress_.erase(backup) > 0) announce(Field::progress);
    if (running_.empty()) gate_->setCardBusy(false);
    keepAwake();
    closeWindowWhenIdle();
    done->finish();
}

void BackupRunner::startGateTimer() {
    if (!gateTimer_) {
        gateTimer_ = new QTimer(this);
        gateTimer_->setInterval(static_cast<int>(gateSeconds_ * 1000));
        connect(gateTimer_, &QTimer::timeout, this, [this] {
            if (running_.empty()) {
                gateTimer_->stop();
                return;
            }
            gate_->setCardBusy(model_ && model_->cardWork());
        });
    }
    gate_->setCardBusy(model_ && model_->cardWork());
    if (!gateTimer_->isActive()) gateTimer_->start();
}

void BackupRunner::closeWindowWhenIdle() {
    if (!window_.shown || !running_.empty() || !needsFolders_.empty()) return;
    window_.idle();
    announce(Field::window);
    if (model_) model_->hooks().windows.closeBackupProgress();
}

void BackupRunner::keepAwake() {
    const bool wanted = !running_.empty() && model_ && model_->backupChoicesKeeping().choices().keepsAwake;
    if (!wanted) {
        awake_.reset();  // closing the descriptor lets the computer sleep again
        return;
    }
    if (awake_ || askingToStayAwake_) return;
    askingToStayAwake_ = true;
    const KeepAwake::Where where = KeepAwake::where();
    const QFuture<std::optional<QDBusUnixFileDescriptor>> asked = QtConcurrent::run(&threads_, [where] {
        return KeepAwake::onPower(where) ? KeepAwake::inhibit(where) : std::nullopt;
    });
    Tasks::whenFinished<std::optional<QDBusUnixFileDescriptor>>(
        this, asked, [this](const QFuture<std::optional<QDBusUnixFileDescriptor>>& ended) {
            askingToStayAwake_ = false;
            // Backups that ended meanwhile need it no more.
            if (ended.resultCount() > 0 && !running_.empty()) awake_ = ended.result();
        });
}
