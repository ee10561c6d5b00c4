#include "WendleModel/Sharing/BoardSharing.h"

#include "WendleCore/Share/PendingSwitchOff.h"
#include "WendleCore/Share/ShareServers.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// The client link of a board: switched on with the studio's defaults, renewed,
// its options changed and switched off, each a quiet change of the board. A
// link switched off is queued for the service whether sharing is on or not:
// the queue keeps it until sharing is on, so no switched-off link stays open.
// Every share server a link is put on is noted with it first, and its
// switch-off goes to each of them, whatever server the settings name by then.
namespace wendle {

void BoardSharing::shareLinkOn(const QUuid& board) {
    const StudioSettings& settings = host_.settings();
    const ShareOptions defaults(settings.askToApprove, true, settings.allowPDF, std::nullopt);
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) {
        if (!changed.share) changed.share = ShareState(defaults);
        if (changed.share->isOn()) return;
        // A new link the service has never had: not online until a send of it has gone.
        changed.share->link = ShareLink(QUuid::createUuid(), ShareToken::make(), at);
        changed.share->published.reset();
    });
}

void BoardSharing::shareLinkOff(const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->share || !b->share->isOn()) return;
    const ShareLink link = *b->share->link;
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) {
        if (changed.share && changed.share->link) changed.share->link->revoked = at;
    });
    switchOffs_->queueSwitchOff(PendingSwitchOff(PendingSwitchOff::Kind::clientLink, link.id, board, at), link.servers);
}

void BoardSharing::newShareLink(const QUuid& board) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->share) return;
    shareLinkOff(board);
    const Date at = host_.now();
    host_.updateQuietly(board, [&](Board& changed) {
        if (!changed.share) return;
        changed.share->link = ShareLink(QUuid::createUuid(), ShareToken::make(), at);
        changed.share->published.reset();
    });
}

void BoardSharing::noteServer(FeatureHost& host, const QUuid& board, const ShareServer& server) {
    const FeatureHost::BoardHandle b = host.boardHandle(board);
    if (!b || !b->share || !b->share->link) return;
    std::optional<std::vector<QUrl>> servers = b->share->link->servers;
    if (!ShareServers::add(servers, server.base())) return;
    const QUuid link = b->share->link->id;
    host.updateQuietly(board, [&](Board& changed) {
        if (changed.share && changed.share->link && changed.share->link->id == link) changed.share->link->servers = servers;
    });
}

bool BoardSharing::keepsUnreadPassword(const FeatureHost& host, const QUuid& board) {
    const FeatureHost::BoardHandle b = host.boardHandle(board);
    return b && b->share && b->share->published && !b->share->options.password && host.storage() &&
           host.storage()->linkPasswordUnknown(board);
}

void BoardSharing::setShareOptions(const ShareOptions& options, const QUuid& board) {
    host_.updateQuietly(board, [&](Board& changed) {
        if (changed.share) changed.share->options = options;
    });
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    if (!b || !b->share || !b->share->isOn() || !reach_.shareServer) return;
    const ShareServer server = reach_.shareServer();
    if (!server.online()) return optionsNotSent(board, b->share->link->id);
    QPointer<BoardSharing> self(this);
    chained(clientKey(board), [self, board, server]() -> Tasks::Task {
        if (!self) return Tasks::done();
        // The options as they are when the call's turn comes. A first page
        // still going read the link before they changed: once it is up
        // (published by then), they follow it; not yet published, the first
        // send takes them.
        const FeatureHost::BoardHandle now = self->host_.boardHandle(board);
        if (!now || !now->share || !now->share->isOn() || !now->share->published) return Tasks::done();
        if (keepsUnreadPassword(self->host_, board)) {
            qCWarning(lcModel) << "Share options: not sent - the link's password cannot be read on this computer;"
                                  " they go once a password is typed again";
            return Tasks::done();
        }
        noteServer(self->host_, board, server);
        const Tasks::Task put = QtConcurrent::run(&ShareWork::servicePool(), [server, board, link = *now->share->link,
                                                                             options = now->share->options] {
            server.putLink(link, board, options);
        });
        Tasks::afterDone(self, put, [self, put, board, link = now->share->link->id] {
            try {
                try {
                    QFuture<void>(put).waitForFinished();
                    return;
                } catch (...) {
                    std::rethrow_exception(ShareWork::caught());
                }
            } catch (const ShareServer::Problem& problem) {
                qCWarning(lcModel).noquote() << "Share options: not sent -" << problem.message();
            } catch (const std::exception& e) {
                qCWarning(lcModel).noquote() << "Share options: not sent -" << e.what();
            } catch (...) {
                qCWarning(lcModel).noquote() << "Share options: not sent";
            }
            if (self) self->optionsNotSent(board, link);
        });
        return put;
    });
}

void BoardSharing::optionsNotSent(const QUuid& board, const QUuid& link) {
    host_.updateQuietly(board, [&](Board& changed) {
        if (changed.share && changed.share->link && changed.share->link->id == link) changed.share->sentVersion.reset();
    });
}

}  // namespace wendle
