#include "VeskarModel/Drives/DriveSession.h"

#include <utility>

DriveSession::DriveSession(QString id) : id_(std::move(id)) {}

DriveSession::~DriveSession() {
    // The steps that would land after the work are children of this object
    // and go with it.
    endWork();
}

void DriveSession::stopWatching() {
    if (watcher) watcher->stop();
    watcher.reset();
}

void DriveSession::cancelBackgroundJobs() {
    for (std::optional<Task>* job : {&knowJob, &fingerprintJob, &settleJob}) {
        if (*job) (*job)->cancel();
    }
}

void DriveSession::cancelJobs() {
    cancelBackgroundJobs();
    if (backupRead) backupRead->cancel();
}

void DriveSession::endWork() {
    stopWatching();
    cancelBackgroundJobs();
    work_.stopAndWait();
    lastWatchScan.reset();
    watchDeferred = watchPending = false;
    settling.reset();
    settleJob.reset();
    settleShownAt.reset();
    settleTried.reset();
    gettingToKnow.reset();
    knowJob.reset();
    knowSamples.reset();
    knowShownAt.reset();
    knowAgain = false;
    knowLanding.reset();
    fingerprinting.reset();
    fingerprintJob.reset();
    backupSamples.reset();
    backupShownAt.reset();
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

bool DriveSession::endsByItself() const { return backupRead || copyTurn || copyingTo; }

const QString& DriveSession::id() const { return id_; }

HeldWork* DriveSession::held() { return &work_; }

