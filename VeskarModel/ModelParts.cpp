#include "VeskarModel/ModelParts.h"



void ModelParts::volumeSeen(const QString&, bool) {}
void ModelParts::volumeWillUnmount(const QString&) {}
void ModelParts::drivesGone() {}
void ModelParts::assign(DriveRole, const ModelRecords::PendingDrive&) {}
void ModelParts::startDriveWork(const DriveRecord&, const QString&) {}
void ModelParts::selectionChanged(const std::optional<QString>&) {}
QFuture<void> ModelParts::checkCard(const QString&, bool) { return QtFuture::makeReadyFuture(); }
void ModelParts::refreshCopyPlan(const QString&) {}
void ModelParts::refreshOnlyOnMac() {}
void ModelParts::settleBackups() {}
void ModelParts::loadBackupJobs() {}
void ModelParts::pumpBackups() {}
void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
void ModelParts::goBack() {}
void ModelParts::goForward() {}
void ModelParts::dismissMessage(const std::optional<QString>&) {}
std::optional<Status> ModelParts::status(const DriveRecord&) { return std::nullopt; }
std::optional<DriveRecord> ModelParts::workingDrive() { return std::nullopt; }
void ModelParts::changeRole(const DriveRecord&, DriveRole) {}
void ModelParts::checkAgain(const DriveRecord&) {}
void ModelParts::eject(const DriveRecord&) {}
void ModelParts::dontCount(const QString&) {}
void ModelParts::openSort() {}
