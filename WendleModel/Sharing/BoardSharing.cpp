/*
 * Builds the page of a shared board, either at once or on a worker, and gathers what making web
 * copies of its media takes. shareSnapshot and pageLater both feed the board, settings, heights
 * and videos folder to SharePage::build, so they differ in the thread that does the work.
 * makeWebCopies hands WebCopies::run the makers chosen here, together with one picture cache that
 * lasts as long as the object and is shared by its calls.
 */
#include "WendleModel/Sharing/BoardSharing.h"

#include "Common/Tasks.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleCore/Share/SharePage.h"
#include "WendleMedia/WebCopy.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/Videos/VideoCopier.h"

#include <QDir>

#include <QPromise>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

// makeSwitchOffs reads host_ and reach_ and wires callbacks to this object, so it relies on
// switchOffs_ being declared, and therefore initialised, after the other members.
BoardSharing::BoardSharing(FeatureHost& host, Reach reach, QObject* parent)
    : QObject(parent), host_(host), reach_(std::move(reach)),
      webCopyCache_(std::make_shared<WebCopies::Cache>(WebCopies::kCacheCost)), switchOffs_(makeSwitchOffs()) {
    settingWrites_.setMaxThreadCount(1);
}

// Waits on the queue itself, as the saved layouts do: the list is in its file
// once the sharing is gone.
BoardSharing::~BoardSharing() {
    while (!switchOffsWritten_.isFinished()) SaveQueue::pool().waitForDone();
}

QString BoardSharing::videosFolder() const {
    // Without a store the folder is an empty string, and pages are still built with it.
    const std::shared_ptr<Storage>& storage = host_.storage();
    return storage ? storage->videosFolder() : QString();
}

ShareSnapshot BoardSharing::shareSnapshot(const Board& board, const CardHeights& heights) const {
    return SharePage::build(board, host_.settings(), heights, videosFolder());
}

QFuture<std::optional<ShareSnapshot>> BoardSharing::pageLater(const QUuid& board, const CardHeights& heights) {
    FeatureHost::BoardHandle handle = host_.boardHandle(board);
    // An unknown board gives a finished future holding nullopt, which a caller can tell from a
    // cancelled one, which holds no result at all.
    if (!handle) return QtFuture::makeReadyFuture(std::optional<ShareSnapshot>());
    // The board is a shared value nobody changes: the worker reads it as it is.
    const QFuture<ShareSnapshot> work = QtConcurrent::run(
        QThreadPool::globalInstance(), [handle = std::move(handle), settings = host_.settings(), heights,
                                        folder = videosFolder()] {
            // Everything read here was captured by value on the calling thread, so the worker
            // touches no member and later changes to the settings do not reach this page.
            return SharePage::build(*handle, settings, heights, folder);
        });
    // The promise lives in the landing step: once the sharing is gone, it goes
    // unfulfilled and its future ends cancelled.
    auto landed = std::make_shared<QPromise<std::optional<ShareSnapshot>>>();
    landed->start();
    QFuture<std::optional<ShareSnapshot>> out = landed->future();
    Tasks::whenFinished<ShareSnapshot>(this, work, [landed](const QFuture<ShareSnapshot>& built) {
        landed->addResult(std::optional<ShareSnapshot>(built.result()));
        landed->finish();
    });
    return out;
}

WebCopies::Makers BoardSharing::makers(const FeatureHost::BoardHandle& board) {
    WebCopies::Makers out;
    out.storage = host_.storage();
    // The page names a video's copy only when its words name the videos
    // folder; one that names it by another path is looked at with its links
    // resolved.
    if (board && out.storage)
        out.videoFile = [board, folder = out.storage->videosFolder()](const QString& source) {
            for (const HeroVideo& video : board->allVideos())
                if (video.path == source && video.copy && VideoCopier::usableCopy(*video.copy, folder))
                    return QDir::cleanPath(*video.copy);
            // No video with this path has a usable copy: the source goes on unchanged.
            return source;
        };
    out.poster = reach_.poster;
    out.webVideo = reach_.webVideo;
    out.pending = reach_.pendingPicture;
    // The helper is made at most once, and not at all while both makers come from reach_. The
    // store gets its video maker at that same moment.
    if (!out.poster || !out.webVideo) {
        if (!mediaReader_) {
            mediaReader_ = std::make_shared<HelperFrameExtractor>(HelperFrameExtractor::programPath(), 1);
            if (const std::shared_ptr<Storage>& store = host_.storage())
                store->setWebVideoMaker([reader = mediaReader_](const QString& from, const QString& to, double s) {
                    reader->webVideo(from, to, s);
                });
        }
        // The lambdas share ownership of the reader instead of capturing this, so they stay valid
        // after the sharing is gone.
        const std::shared_ptr<HelperFrameExtractor> reader = mediaReader_;
        if (!out.poster)
            out.poster = [reader](const QString& movie) {
                return WebCopy::poster(movie, [reader](const QString& m, double at, int side, double quality) {
                    return reader->frameAt(m, at, side, quality);
                });
            };
        if (!out.webVideo)
            out.webVideo = [store = host_.storage()](const QString& movie, double seconds) -> QString {
                // A missing store fails here, when a video is asked for, so posters can still be
                // made without one.
                if (!store) throw std::runtime_error("no store to keep web copies in");
                return store->videoForWeb(movie, seconds);
            };
    }
    return out;
}

QFuture<ShareMediaTable> BoardSharing::makeWebCopies(ShareMediaTable media, std::shared_ptr<UploadSet> uploads,
                                                     bool videos, SendSeams seams, FeatureHost::BoardHandle board) {
    return WebCopies::run(this, std::move(media), std::move(uploads), videos, webCopyCache_, makers(board),
                          std::move(seams));
}

JsonKit::Result<QByteArray> BoardSharing::encode(const ShareSnapshot& page) { return SharePage::encode(page); }

}  // namespace wendle
