#include "VeskarModel/AppModel.h"

// Placeholders until the side-by-side feature lands on the model; they do nothing.

void AppModel::openBoth(const QString&, const QString&) { onModelThread(); }

void AppModel::openNearestFolder(const QString&, const DriveRecord&) { onModelThread(); }
