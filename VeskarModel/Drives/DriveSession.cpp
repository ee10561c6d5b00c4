#include "VeskarModel/Drives/DriveSession.h"

#include "VeskarModel/Drives/DriveServices.h"

#include <utility>

DriveSession::DriveSession(QString id, DriveServices& services) : id_(std::move(id)), services_(services) {}

DriveSession::~DriveSession() {
    // The steps that would land after the work are children of this object
    // and go with it.
    endWork();
}

void DriveSession::cancelBackgroundJobs() {
    for (std::optional<Task>* job : {&knowJob_, &fingerprintJob_, &settleJob_}) {
        if (*job) (*job)->cancel();
    }
}

void DriveSession::cancelJobs() {
    cancelBackgroundJobs();
    if (backupRead_) backupRead_->cancel();
}

void DriveSession::endWork() {
    stopWatching();
    cancelBackgroundJobs();
    work_.stopAndWait();
    lastWatchScan_.reset();
    watchDeferred_ = watchPending_ = false;
    settling_.reset();
    settleJob_.reset();
    settleShownAt_.reset();
    settleTried_.reset();
    gettingToKnow_.reset();
    knowJob_.reset();
    knowSamples_.reset();
    knowShownAt_.reset();
    knowAgain_ = false;
    knowLanding_.reset();
    fingerprinting_.reset();
    fingerprintJob_.reset();
    backupSamples_.reset();
    backupShownAt_.reset();
    freeSpace_.reset();
    forgetSeen();
}

void DriveSession::forgetSeen() {
    mount_.reset();
    classification_.reset();
    cardLook_.reset();
    other_.reset();
    freshMount_ = twin_ = false;
}

std::optional<int64_t> DriveSession::freeBytes() const {
    if (!mount_ || !freeSpace_ || freeSpace_->mount != *mount_) return std::nullopt;
    return freeSpace_->free;
}

void DriveSession::takeCopyTurn(const Task& copy, int64_t turn) {
    copyTurn_ = copy;
    copyTurnId_ = turn;
}

void DriveSession::handOnCopyTurn(int64_t turn) {
    if (copyTurnId_ != turn) return;
    copyTurn_.reset();
    copyTurnId_.reset();
}

void DriveSession::copyEnded() {
    if (!copyingTo_) return;
    if (*copyingTo_ <= 1)
        copyingTo_.reset();
    else
        --*copyingTo_;
}

bool DriveSession::endsByItself() const { return backupRead_ || copyTurn_ || copyingTo_; }

const QString& DriveSession::id() const { return id_; }

HeldWork* DriveSession::held() { return &work_; }

void DriveSession::holdJob(Job job, std::optional<Task> task) {
    switch (job) {
    case Job::knowing: knowJob_ = std::move(task); break;
    case Job::fingerprinting: fingerprintJob_ = std::move(task); break;
    case Job::settling: settleJob_ = std::move(task); break;
    case Job::backupRead: backupRead_ = std::move(task); break;
    }
}

void DriveSession::showProgress(Job job, std::optional<KnowProgress> progress) {
    switch (job) {
    case Job::knowing:
        gettingToKnow_ = progress;
        return services_.drivePartChanged(id_, DrivePart::gettingToKnow);
    case Job::fingerprinting:
        fingerprinting_ = progress;
        return services_.drivePartChanged(id_, DrivePart::fingerprinting);
    case Job::settling:
        settling_ = progress;
        return services_.drivePartChanged(id_, DrivePart::settling);
    case Job::backupRead: return;  // a backup read shows its busy line instead
    }
}
