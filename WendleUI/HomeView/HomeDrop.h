#pragma once
#include "WendleModel/WendleModel.h"

#include <QList>
#include <QUrl>

class QMimeData;

namespace wendle {

// Files dropped on the home screen: when any is a movie, photo or document, a
// new untitled Production board goes first (one undo step on the home screen),
// opens, and takes the files; otherwise nothing is made and the model says why
// (a web link, or nothing a board can take). True when the drop was taken.
bool homeDrop(WendleModel& model, const QList<QUrl>& urls);
// The dragged data holds places (text/uri-list) the home screen may take.
bool carriesPlaces(const QMimeData* data);

}  // namespace wendle
