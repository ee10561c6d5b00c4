#include "VeskarModel/ModelParts.h"

void ModelParts::loadBackupJobs() {}
void ModelParts::pumpBackups() {}
void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
bool ModelParts::backingUp() { return false; }
void ModelParts::cardCopied(const QString&, const VerifiedCopy::Plan&, const VerifiedCopy::Report&) {}
