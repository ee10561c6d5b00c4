#include "VeskarModel/ModelParts.h"



void ModelParts::volumeSeen(const QString&, bool) {}
void ModelParts::assign(DriveRole, const ModelRecords::PendingDrive&) {}
void ModelParts::startDriveWork(const DriveRecord&, const QString&) {}
void ModelParts::forgetCardCheck(const QString&) {}
void ModelParts::startSettling(const QString&) {}
QFuture<void> ModelParts::refreshCardCheck(const QString&) { return QtFuture::makeReadyFuture(); }
void ModelParts::recheckTwins() {}
void ModelParts::watchEventArrived(const QString&) {}
QFuture<void> ModelParts::checkCard(const QString&, bool) { return QtFuture::makeReadyFuture(); }
void ModelParts::refreshCopyPlan(const QString&) {}
void ModelParts::refreshOnlyOnMac() {}
void ModelParts::settleBackups() {}
void ModelParts::loadBackupJobs() {}
void ModelParts::pumpBackups() {}
void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
void ModelParts::changeRole(const DriveRecord&, DriveRole) {}
void ModelParts::checkAgain(const DriveRecord&) {}
void ModelParts::eject(const DriveRecord&) {}
void ModelParts::dontCount(const QString&) {}
void ModelParts::openSort() {}
std::vector<Check1Result::Group> ModelParts::homelessGroups(const QString&) { return {}; }
std::optional<CameraClock::Wrong> ModelParts::clockLooksWrong(const QString&, const std::optional<QString>&) {
    return std::nullopt;
}
void ModelParts::rememberDestination(const QString&, const QString&, const std::vector<Check1Result::Group>&) {}
QFuture<void> ModelParts::scanVolume(const QString&, const QString&, DriveRole, bool) {
    return QtFuture::makeReadyFuture();
}
bool ModelParts::copyRunning() { return false; }
bool ModelParts::backingUp() { return false; }
