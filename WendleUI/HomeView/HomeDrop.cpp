/*
 * Passes dropped places to the model, and tells drags with URLs from others.
 */
#include "WendleUI/HomeView/HomeDrop.h"

#include <QMimeData>

namespace wendle {

bool homeDrop(WendleModel& model, const QList<QUrl>& urls) { return model.dropOnHome(urls); }

// Null data counts as carrying none.
bool carriesPlaces(const QMimeData* data) { return data && data->hasUrls(); }

}  // namespace wendle
