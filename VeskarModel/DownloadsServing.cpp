#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// The Downloads watch and its prompt (DownloadsWatch) as the model hands them
// out and serves them.

DownloadsWatch& AppModel::downloadsWatch() { return *downloadsWatch_; }

const DownloadsWatch& AppModel::downloadsWatch() const { return *downloadsWatch_; }

int AppModel::downloadsRecheckMs() const { return downloadsRecheckMs_; }

void AppModel::promptChanged() { announce(Field::sortPrompt); }
