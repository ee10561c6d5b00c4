#include "WendleModel/Phones/BoardPhones.h"

#include "WendleCore/Share/ShareServers.h"
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleModel/Phones/PhoneWords.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/MissingUpload.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleLog.h"

#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <memory>

// A board's phone send: the phones' ticks pulled first when the page went
// online before, the page built and versioned, its frames made web copies,
// the logo read and the preview drawn, what the service lacks uploaded, the
// page put once without the board (a first send: the crew's link works as
// soon as the shot list's own pictures are up), the board's media made and
// uploaded, the page put with the board, and what was sent recorded quietly
// on the link. Every step lands on the GUI thread and asks the link check
// after each wait: once the link is off, renewed or gone, the send ends
// quietly, and a page put meanwhile is taken off the service again. The
// progress entry lives from the first frame to every way out.
namespace wendle {

namespace {

struct PhoneSend {
    Tasks::Promise promise = Tasks::startedPromise();
    QPointer<BoardPhones> owner;
    FeatureHost* host = nullptr;
    BoardSharing* sharing = nullptr;
    Drawings* drawings = nullptr;
    QUuid board;
    CardHeights heights;
    ShareServer server;
    QString token;  // of the link the send started for
    bool first = false;
    std::optional<QString> version;
    ShootDaySnapshot page;
    std::optional<ShareSnapshot> boardPage;  // prepared while the page is up without it
    FeatureHost::BoardHandle pageOf;         // the board the pages were built from
    std::shared_ptr<UploadSet> pageUploads = std::make_shared<UploadSet>();
    std::shared_ptr<UploadSet> boardUploads = std::make_shared<UploadSet>();
    SendSeams seams;
    std::function<void()> ended;  // the progress entry goes

    explicit PhoneSend(ShareServer s) : server(std::move(s)) {}

    std::optional<PhoneLink> link() const {
        return owner ? owner->currentPhoneLink(board, token) : std::optional<PhoneLink>();
    }
};
using PhoneSendRef = std::shared_ptr<PhoneSend>;

void endPhoneSend(const PhoneSendRef& send, std::exception_ptr failure) {
    if (send->ended) send->ended();
    if (failure) send->promise->setException(failure);
    send->promise->finish();
}

// Runs `next` once the task has ended well; else the send ends with its error.
void phoneThenOrEnd(const PhoneSendRef& send, const Tasks::Task& task, std::function<void()> next) {
    if (!send->owner) return endPhoneSend(send, nullptr);
    Tasks::whenFinished<void>(send->owner, task, [send, next = std::move(next)](const QFuture<void>& f) {
        try {
            QFuture<void>(f).waitForFinished();
        } catch (...) {
            return endPhoneSend(send, ShareWork::caught());
        }
        next();
    });
}

// The logo as stored, uploaded as PNG under its fingerprint without its
// file name; left off the page when it has no file or the file cannot be read.
void phoneLogoThen(const PhoneSendRef& send, std::optional<ShareLogo>& logo, std::shared_ptr<UploadSet> uploads,
                   std::function<void()> next) {
    if (logo && !logo->source) logo.reset();
    if (!logo) return next();
    if (!send->owner) return endPhoneSend(send, nullptr);
    const QFuture<std::optional<QByteArray>> read = QtConcurrent::run(
        &PictureReading::pool(), [store = send->host->storage(), source = *logo->source]() -> std::optional<QByteArray> {
            if (!store) return std::nullopt;
            return store->mediaData(source);
        });
    Tasks::whenFinished<std::optional<QByteArray>>(
        send->owner, read, [&logo, uploads, next = std::move(next)](const QFuture<std::optional<QByteArray>>& f) {
            const std::optional<QByteArray> bytes = f.resultCount() ? f.result() : std::nullopt;
            if (!bytes) {
                logo.reset();
            } else {
                const WebFingerprint hash = WebFingerprint::of(*bytes);
                (*uploads)[hash.text()] = UploadFile::held(*bytes, QStringLiteral("image/png"));
                logo->hash = hash;
                logo->source.reset();
            }
            next();
        });
}

// The server noted with the link before its shoot day is put there, so that
// its switch-off reaches it whatever the settings name later.
void notePhoneServer(const PhoneSendRef& send, const PhoneLink& link) {
    std::optional<std::vector<QUrl>> servers = link.servers;
    if (!ShareServers::add(servers, send->server.base())) return;
    send->host->updateQuietly(send->board, [&](Board& changed) {
        if (changed.phone && changed.phone->token == link.token) changed.phone->servers = servers;
    });
}

// The page put; right after it the link is asked again: gone meanwhile, the
// page comes off the service (whatever that answers) and the send ends.
void putPhonePage(const PhoneSendRef& send, ShootDaySnapshot page, std::function<void(const PhoneLink&)> next) {
    const std::optional<PhoneLink> link = send->link();
    if (!link) return endPhoneSend(send, nullptr);
    notePhoneServer(send, *link);
    // The page says the phones' ticks it holds: those taken when it was built.
    // Ticks fetched since (the board on screen follows them) are in the shot
    // list here but not on this page; the service shows them over it.
    PhoneLink putWith = *link;
    putWith.applied = send->pageOf->phone ? send->pageOf->phone->applied : std::nullopt;
    const Tasks::Task put = QtConcurrent::run(&ShareWork::servicePool(), [server = send->server, page = std::move(page),
                                                                         link = std::move(putWith)] {
        server.putShootDay(page, link);
    });
    phoneThenOrEnd(send, put, [send, next = std::move(next)] {
        const std::optional<PhoneLink> still = send->link();
        if (still) return next(*still);
        const Tasks::Task revoke = QtConcurrent::run(&ShareWork::servicePool(), [server = send->server, board = send->board] {
            // A failure is only logged: the off switch's own queued switch-off tries again.
            try {
                server.revokeShootDay(board);
            } catch (const ShareServer::Problem& problem) {
                qCInfo(lcModel).noquote() << "Phone send: the page put while its link went stays for now -"
                                          << problem.message();
            } catch (const std::exception& e) {
                qCInfo(lcModel).noquote() << "Phone send: the page put while its link went stays for now -" << e.what();
            }
        });
        if (!send->owner) return endPhoneSend(send, nullptr);
        Tasks::afterDone(send->owner, revoke, [send] { endPhoneSend(send, nullptr); });
    });
}

void recordPhoneSent(const PhoneSendRef& send, bool withVersion) {
    const Date at = send->host->now();
    send->host->updateQuietly(send->board, [&](Board& changed) {
        if (!changed.phone) return;
        changed.phone->sent = at;
        if (withVersion) changed.phone->sentVersion = send->version;
    });
}

void finalPhonePut(const PhoneSendRef& send) {
    ShootDaySnapshot page = send->page;
    page.board = send->boardPage;
    putPhonePage(send, std::move(page), [send](const PhoneLink&) {
        recordPhoneSent(send, true);
        endPhoneSend(send, nullptr);
    });
}

// The board's own media and logo, into the board's upload table, uploaded.
void sendPhoneBoard(const PhoneSendRef& send) {
    if (!send->boardPage) return finalPhonePut(send);
    if (!send->owner) return endPhoneSend(send, nullptr);
    const QString step = send->first ? PhoneWords::addingBoard() : QStringLiteral("Getting the board ready");
    send->seams.setProgress(SendProgress{step, 0, 0});
    const QFuture<ShareMediaTable> copies =
        send->sharing->makeWebCopies(send->boardPage->media, send->boardUploads, true, send->seams, send->pageOf);
    Tasks::whenFinished<ShareMediaTable>(send->owner, copies, [send](const QFuture<ShareMediaTable>& f) {
        send->boardPage->media = f.result();
        phoneLogoThen(send, send->boardPage->logo, send->boardUploads, [send] {
            const QString step = send->first ? PhoneWords::addingBoard() : QStringLiteral("Uploading");
            phoneThenOrEnd(send, MissingUpload::run(send->owner, send->boardUploads, send->server, step, send->seams),
                           [send] { finalPhonePut(send); });
        });
    });
}

// A first send puts the shot list at once, without the board. Shots ticked
// here since the page was built are not on it, and had no page to go to:
// now that it is online they go to the phones as ticks made now.
void firstPhonePut(const PhoneSendRef& send) {
    if (!send->first) return sendPhoneBoard(send);
    ShootDaySnapshot page = send->page;
    page.board.reset();
    putPhonePage(send, std::move(page), [send](const PhoneLink&) {
        recordPhoneSent(send, false);
        send->host->noteLocalTicks({send->pageOf});
        sendPhoneBoard(send);
    });
}

// The page's frames, logo and preview, uploaded where the service lacks them.
void sendPhonePage(const PhoneSendRef& send) {
    if (!send->owner) return endPhoneSend(send, nullptr);
    const QFuture<ShareMediaTable> copies =
        send->sharing->makeWebCopies(send->page.media, send->pageUploads, true, send->seams, send->pageOf);
    Tasks::whenFinished<ShareMediaTable>(send->owner, copies, [send](const QFuture<ShareMediaTable>& f) {
        send->page.media = f.result();
        phoneLogoThen(send, send->page.logo, send->pageUploads, [send] {
            const auto upload = [send] {
                phoneThenOrEnd(send,
                               MissingUpload::run(send->owner, send->pageUploads, send->server,
                                                  QStringLiteral("Uploading"), send->seams),
                               [send] { firstPhonePut(send); });
            };
            if (!send->drawings || !send->drawings->shotListPreviewJPEG) return upload();
            Tasks::whenFinished<std::optional<QByteArray>>(
                send->owner, send->drawings->shotListPreviewJPEG(send->board),
                [send, upload](const QFuture<std::optional<QByteArray>>& drawn) {
                    if (drawn.resultCount() > 0 && drawn.result() && !drawn.result()->isEmpty()) {
                        const WebFingerprint hash = WebFingerprint::of(*drawn.result());
                        (*send->pageUploads)[hash.text()] = UploadFile::held(*drawn.result(), QStringLiteral("image/jpeg"));
                        send->page.preview = hash;
                    }
                    upload();
                });
        });
    });
}

}  // namespace

Tasks::Task BoardPhones::sendToPhone(const QUuid& board, const CardHeights& heights) {
    const ShareServer server = reach_.shareServer();
    if (!server.online()) return ShareWork::switchedOff();
    // A board that is not here has nothing to send: the caller learns so.
    if (!host_.boardHandle(board)) return ShareWork::boardGone();
    QPointer<BoardPhones> self(this);
    return sharing_.chained(phoneKey(board), [self, board, heights, server]() -> Tasks::Task {
        if (!self) return Tasks::done();
        return self->runPhoneSend(board, heights, server);
    });
}

Tasks::Task BoardPhones::runPhoneSend(const QUuid& board, const CardHeights& heights, const ShareServer& server) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    // Gone while it waited for its turn.
    if (!b) return ShareWork::boardGone();
    if (!b->phone || !b->phone->isOn()) return Tasks::done();
    auto send = std::make_shared<PhoneSend>(server);
    send->owner = this;
    send->host = &host_;
    send->sharing = &sharing_;
    send->drawings = reach_.drawings ? &reach_.drawings() : nullptr;
    send->board = board;
    send->heights = heights;
    // The phones' ticks come first, so the new page does not undo them.
    const Tasks::Task ticks = b->phone->sent && reach_.takePhoneTicks ? reach_.takePhoneTicks(board) : Tasks::done();
    phoneThenOrEnd(send, ticks, [send] {
        BoardPhones* self = send->owner;
        const FeatureHost::BoardHandle now = self->host_.boardHandle(send->board);
        if (!now || !now->phone || !now->phone->isOn()) return endPhoneSend(send, nullptr);
        send->token = now->phone->token;
        send->first = !now->phone->sent;
        const QString key = phoneKey(send->board);
        QPointer<BoardPhones> weak(self);
        send->seams.linkOn = [weak, board = send->board, token = send->token] {
            return weak && weak->currentPhoneLink(board, token).has_value();
        };
        send->seams.setProgress = [weak, key](const SendProgress& p) {
            if (weak) weak->setSending(key, p);
        };
        send->seams.progress = [weak, key]() -> const SendProgress* {
            if (!weak) return nullptr;
            const auto it = weak->sending_.find(key);
            return it == weak->sending_.end() ? nullptr : &it->second;
        };
        send->ended = [weak, key] {
            if (weak) weak->setSending(key, std::nullopt);
        };
        send->version = self->phoneVersion(*now, send->heights);
        send->page = self->shootDaySnapshot(*now, send->heights);
        send->pageOf = now;
        send->boardPage = send->page.board;
        send->seams.setProgress(SendProgress{QStringLiteral("Getting the frames ready"), 0, 0});
        sendPhonePage(send);
    });
    return send->promise->future();
}

}  // namespace wendle
