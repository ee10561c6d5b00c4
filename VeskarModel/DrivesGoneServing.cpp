#include "VeskarModel/ModelCore.h"

// What the work around drives that leave reaches of the model
// (Drives/DrivesGoneHost.h). Its card step is the model's own member of the
// same name (endCardSession), which implements the host's.

ModelCore::Task ModelCore::volumeWillUnmount(const QString& mountPoint) {
    onModelThread();
    return gone_.volumeWillUnmount(mountPoint);
}

ModelCore::Task ModelCore::drivesGone() {
    onModelThread();
    return gone_.drivesGone();
}

DrivesGone& ModelCore::gone() {
    onModelThread();
    return gone_;
}

void ModelCore::backupsLeave(const QString& drive) { backupRunner_->driveLeaving(drive); }

void ModelCore::holdBackups(const QString& drive, bool held) {
    if (held)
        backupRunner_->holdWhileLeaving(drive);
    else
        backupRunner_->ejected(drive);
}

void ModelCore::stopReadsOf(const QString& drive) { volumeReads_.stop(drive); }

QStringList ModelCore::stopReadsAt(const QString& mountPoint) { return volumeReads_.stopAt(mountPoint); }
