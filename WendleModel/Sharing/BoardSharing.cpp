#include "WendleModel/Sharing/BoardSharing.h"

#include "WendleCore/Share/SharePage.h"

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
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [handle = std::move(handle), settings = host_.settings(), heights,
                              folder = videosFolder()] {
                                 return SharePage::build(*handle, settings, heights, folder);
                             })
        .then(this, [](const ShareSnapshot& page) { return std::optional<ShareSnapshot>(page); });
}

JsonKit::Result<QByteArray> BoardSharing::encode(const ShareSnapshot& page) { return SharePage::encode(page); }

}  // namespace wendle
