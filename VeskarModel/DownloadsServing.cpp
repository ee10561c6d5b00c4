#include "VeskarModel/ModelCore.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// The Downloads watch and its prompt (DownloadsWatch) as the model hands them
// out and serves them.

DownloadsWatch& ModelCore::downloadsWatch() { return *downloadsWatch_; }

const DownloadsWatch& ModelCore::downloadsWatch() const { return *downloadsWatch_; }

int ModelCore::downloadsRecheckMs() const { return downloadsRecheckMs_; }

void ModelCore::promptChanged() { announce(Field::sortPrompt); }
