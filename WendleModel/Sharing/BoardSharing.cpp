#include "WendleModel/Sharing/BoardSharing.h"

#include "Common/Tasks.h"
#include "WendleCore/Share/SharePage.h"

#include <QPromise>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

BoardSharing::BoardSharing(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {}

BoardSharing::~BoardSharing() = default;

QString BoardSharing::videosFolder() const {
    const std::shared_ptr<Storage>& storage = host_.storage();
    return storage ? storage->videosFolder() : QString();
}

ShareSnapshot BoardSharing::shareSnapshot(const Board& board, const CardHeights& heights) const {
    return SharePage::build(board, host_.settings(), heights, videosFolder());
}

QFuture<std::optional<ShareSnapshot>> BoardSharing::pageLater(const QUuid& board, const CardHeights& heights) {
    FeatureHost::BoardHandle handle = host_.boardHandle(board);
    if (!handle) return QtFuture::makeReadyFuture(std::optional<ShareSnapshot>());
    // The board is a shared value nobody changes: the worker reads it as it is.
    const QFuture<ShareSnapshot> work = QtConcurrent::run(
        QThreadPool::globalInstance(), [handle = std::move(handle), settings = host_.settings(), heights,
                                        folder = videosFolder()] {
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

JsonKit::Result<QByteArray> BoardSharing::encode(const ShareSnapshot& page) { return SharePage::encode(page); }

}  // namespace wendle
