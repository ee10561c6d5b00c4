#include "WendleUI/HomeView/HomeDrop.h"

#include <QMimeData>

namespace wendle {

bool homeDrop(WendleModel& model, const QList<QUrl>& urls) {
    if (!BoardDrops::acceptsDrop(urls)) {
        // An id that names no board: the model only says why nothing was taken.
        model.drops().dropURLs(urls, QUuid::createUuid(), std::nullopt);
        return false;
    }
    const QUuid board = model.createBoard(QString(), QString(), LayoutKind::production);
    return model.drops().dropURLs(urls, board, std::nullopt).has_value();
}

bool carriesPlaces(const QMimeData* data) { return data && data->hasUrls(); }

}  // namespace wendle
