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
