/*
 * Sends a canvas drop one of two ways: the first movie file found starts a video, otherwise
 * everything goes to dropFiles.
 */
#include "WendleModel/FileKinds.h"
#include "WendleModel/WendleModel.h"

#include <algorithm>

namespace wendle {

// Negative coordinates are raised to 0: a drop at (-12, 40) is passed on as (0, 40).
WendleModel::Task WendleModel::dropOnCanvas(const QList<QUrl>& urls, const QList<QByteArray>& images, Point at,
                                            const QUuid& board) {
    onModelThread();
    const Point point{std::max(at.x, 0.0), std::max(at.y, 0.0)};
    for (const QUrl& url : urls) {
        if (!FileKinds::isFile(url, FileKinds::Kind::movie)) continue;
        return videos_->startVideo(url.toLocalFile(), board, point, std::nullopt);
    }
    return dropFiles(urls, images, point, board);
}

}  // namespace wendle
