#include "VeskarModel/ModelParts.h"

void ModelParts::startDownloadsWatch() {}
bool ModelParts::asleep() { return false; }
