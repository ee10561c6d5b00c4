// The stills a board is drawn with on paper: the posters of its videos, read
// by the media reader off the GUI thread, landed as one map.
#include "WendleModel/Videos/BoardVideos.h"

#include <QPromise>

namespace wendle {

QFuture<VideoStills> BoardVideos::videoStills(const QUuid& board) {
    auto promise = std::make_shared<QPromise<VideoStills>>();
    promise->start();
    QFuture<VideoStills> future = promise->future();
    const FeatureHost::BoardHandle handle = host_.boardHandle(board);
    std::vector<HeroVideo> videos;
    if (handle)
        for (const HeroVideo& video : handle->allVideos())
            if (!videoFile(video).isEmpty()) videos.push_back(video);
    // A movie found without a picture before is read again for paper: its
    // file may have come since (a card put back, a copy landed under its name).
    for (const HeroVideo& video : videos)
        if (const auto kept = posters_.find(videoFile(video)); kept != posters_.end() && !kept->second)
            posters_.erase(kept);
    // Every poster known: the map lands; false while some are still read (a
    // read the reader failed at is asked again, as far as videoPoster tries).
    const auto land = [this, videos, promise] {
        bool known = true;
        for (const HeroVideo& video : videos)
            if (!posters_.count(videoFile(video))) {
                known = false;
                (void)videoPoster(video);
            }
        if (!known) return false;
        VideoStills stills;
        for (const HeroVideo& video : videos)
            if (const std::optional<QImage>& poster = posters_.at(videoFile(video)); poster && !poster->isNull())
                stills.emplace(videoFile(video), *poster);
        promise->addResult(std::move(stills));
        promise->finish();
        return true;
    };
    if (land()) return future;
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(this, &BoardVideos::postersRead, this, [land, waiting] {
        if (land()) disconnect(*waiting);
    });
    return future;
}

}  // namespace wendle
