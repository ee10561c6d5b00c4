#pragma once
#include "WendleModel/WendleModel.h"

#include <QList>
#include <QUrl>

class QMimeData;

namespace wendle {

// Files dropped on the home screen, handed to the model (WendleModel::dropOnHome):
// a new board for what a board can take, nothing left of it when none of it
// lands. True when the drop was taken.
bool homeDrop(WendleModel& model, const QList<QUrl>& urls);
// The dragged data holds places (text/uri-list) the home screen may take.
bool carriesPlaces(const QMimeData* data);

}  // namespace wendle
