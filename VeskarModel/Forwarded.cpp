#include "VeskarModel/AppModel.h"

// Members whose features are not built yet: each goes to the model's
// ModelParts (see ModelParts.h), which does nothing unless a test records it.

void AppModel::volumeSeen(const QString& mountPoint, bool alreadyMounted) {
    onModelThread();
    parts_->volumeSeen(mountPoint, alreadyMounted);
}

void AppModel::assign(DriveRole role, const PendingDrive& drive) {
    onModelThread();
    parts_->assign(role, drive);
}

void AppModel::startDriveWork(const DriveRecord& drive, const QString& mountPoint) {
    onModelThread();
    parts_->startDriveWork(drive, mountPoint);
}

AppModel::Task AppModel::checkCard(const QString& card, bool quietly) {
    onModelThread();
    return parts_->checkCard(card, quietly);
}

void AppModel::refreshCopyPlan(const QString& card) {
    onModelThread();
    parts_->refreshCopyPlan(card);
}

void AppModel::refreshOnlyOnMac() {
    onModelThread();
    parts_->refreshOnlyOnMac();
}

void AppModel::settleBackups() {
    onModelThread();
    parts_->settleBackups();
}

void AppModel::startDownloadsWatch() {
    onModelThread();
    parts_->startDownloadsWatch();
}

bool AppModel::asleep() {
    onModelThread();
    return parts_->asleep();
}
