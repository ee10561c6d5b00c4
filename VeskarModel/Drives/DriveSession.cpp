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
    freeSpace.reset();
    forgetSeen();
}

void DriveSession::forgetSeen() {
    mount.reset();
    classification.reset();
    cardLook.reset();
    other.reset();
    freshMount = twin = false;
}

std::optional<int64_t> DriveSession::freeBytes() const {
    if (!mount || !freeSpace || freeSpace->mount != *mount) return std::nullopt;
    return freeSpace->free;
}

bool DriveSession::endsByItself() const { return backupRead_ || copyTurn || copyingTo; }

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
