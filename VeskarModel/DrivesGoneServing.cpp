#include "VeskarModel/AppModel.h"

// What the work around drives that leave reaches of the model
// (Drives/DrivesGoneHost.h). Its card step is the model's own member of the
// same name (endCardSession), which implements the host's.

AppModel::Task AppModel::volumeWillUnmount(const QString& mountPoint) {
    onModelThread();
    return gone_.volumeWillUnmount(mountPoint);
}

AppModel::Task AppModel::drivesGone() {
    onModelThread();
    return gone_.drivesGone();
}

DrivesGone& AppModel::gone() {
    onModelThread();
    return gone_;
}

void AppModel::backupsLeave(const QString& drive) { backupRunner_->driveLeaving(drive); }
