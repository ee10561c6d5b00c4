#include "VeskarModel/ModelParts.h"



QFuture<void> ModelParts::rescanDrive(const QString&, const QString&, bool, bool) { return QtFuture::makeReadyFuture(); }
void ModelParts::forgetCardCheck(const QString&) {}
void ModelParts::startSettling(const QString&) {}
QFuture<void> ModelParts::refreshCardCheck(const QString&) { return QtFuture::makeReadyFuture(); }
void ModelParts::watchEventArrived(const QString&) {}
QFuture<void> ModelParts::checkCard(const QString&, bool) { return QtFuture::makeReadyFuture(); }
void ModelParts::refreshCopyPlan(const QString&) {}
void ModelParts::fillMacFolderFacts(Check1Result&) {}
void ModelParts::loadBackupJobs() {}
void ModelParts::pumpBackups() {}
void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
void ModelParts::dontCount(const QString&) {}
void ModelParts::openSort() {}
void ModelParts::rememberDestination(const QString&, const QString&, const std::vector<Check1Result::Group>&) {}
bool ModelParts::copyRunning() { return false; }
bool ModelParts::backingUp() { return false; }
