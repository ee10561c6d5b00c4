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

void AppModel::changeRole(const DriveRecord& drive, DriveRole role) {
    onModelThread();
    parts_->changeRole(drive, role);
}

void AppModel::checkAgain(const DriveRecord& drive) {
    onModelThread();
    parts_->checkAgain(drive);
}

void AppModel::eject(const DriveRecord& drive) {
    onModelThread();
    parts_->eject(drive);
}

void AppModel::dontCount(const QString& ext) {
    onModelThread();
    parts_->dontCount(ext);
}

void AppModel::openSort() {
    onModelThread();
    parts_->openSort();
}

std::vector<Check1Result::Group> AppModel::homelessGroups(const QString& card) {
    onModelThread();
    return parts_->homelessGroups(card);
}

std::optional<CameraClock::Wrong> AppModel::clockLooksWrong(const QString& card, const std::optional<QString>& day) {
    onModelThread();
    return parts_->clockLooksWrong(card, day);
}

void AppModel::rememberDestination(const QString& folder, const QString& card,
                                   const std::vector<Check1Result::Group>& groups) {
    onModelThread();
    parts_->rememberDestination(folder, card, groups);
}

AppModel::Task AppModel::scanVolume(const QString& drive, const QString& mountPoint, DriveRole role, bool quietly) {
    onModelThread();
    return parts_->scanVolume(drive, mountPoint, role, quietly);
}

bool AppModel::copyRunning() {
    onModelThread();
    return parts_->copyRunning();
}
