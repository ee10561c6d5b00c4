#include "VeskarModel/ModelParts.h"



void ModelParts::loadBackupJobs() {}
void ModelParts::pumpBackups() {}
void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
void ModelParts::openSort() {}
bool ModelParts::backingUp() { return false; }
std::optional<QString> ModelParts::decideCopyTarget(const QString&, const Check1Result&) { return std::nullopt; }
void ModelParts::findSameDayShoots(const QString&) {}
void ModelParts::resumeWaitingShoot(const QString&) {}
void ModelParts::cardCopied(const QString&, const VerifiedCopy::Plan&, const VerifiedCopy::Report&) {}
