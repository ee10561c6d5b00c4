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
