#include "WendleModel/Sharing/BoardSharing.h"

#include "WendleCore/Share/SharePage.h"
#include "WendleCore/Share/WebFingerprint.h"
#include "WendleModel/Pictures/PictureReading.h"
#include "WendleModel/Printing/PrintingWords.h"
#include "WendleModel/Sharing/MissingUpload.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

// A board's send: the page built, its media made web copies and the logo
// read, what the service lacks uploaded, the PDF and preview when asked, the
// page and link put, and what was sent recorded quietly in the board. Every
// step lands on the GUI thread, where the link is checked and the progress
// entry lives; the entry goes on every way out.
namespace wendle {

namespace {

// One send's state, shared by its steps, which all land on the owner's thread
// (never once the sharing is gone).
struct BoardSend {
    Tasks::Promise promise = Tasks::startedPromise();
    QObject* owner = nullptr;
    FeatureHost* host = nullptr;
    Drawings* drawings = nullptr;
    SendSeams seams;
    std::function<void()> ended;  // the progress entry goes
    // Recording what was sent, with the live schedule left alone.
    std::function<void(const std::function<void()>&)> record;
    QUuid board;
    CardHeights heights;
    ShareServer server;
    bool publishedBefore = false;
    bool freshPDF = false;
    ShareSnapshot page;
    std::optional<QString> version;
    std::shared_ptr<UploadSet> uploads = std::make_shared<UploadSet>();
    std::optional<WebFingerprint> pdf;      // made by this send
    int unreadPictures = 0;                 // of the PDF made, drawn as empty tiles
    std::optional<WebFingerprint> preview;  // made by this send

    explicit BoardSend(ShareServer s) : server(std::move(s)) {}
};
using SendRef = std::shared_ptr<BoardSend>;

// Every way out: the entry goes, the task ends as the send did.
void endSend(const SendRef& send, std::exception_ptr failure) {
    send->ended();
    if (failure) send->promise->setException(failure);
    send->promise->finish();
}

// Runs `next` once the task has ended well; else the send ends with its error.
void thenOrEnd(const SendRef& send, const Tasks::Task& task, std::function<void()> next) {
    Tasks::whenFinished<void>(send->owner, task, [send, next = std::move(next)](const QFuture<void>& f) {
        try {
            QFuture<void>(f).waitForFinished();
        } catch (...) {
            return endSend(send, ShareWork::caught());
        }
        next();
    });
}

void uploadThen(const SendRef& send, std::function<void()> next) {
    thenOrEnd(send, MissingUpload::run(send->owner, send->uploads, send->server, QStringLiteral("Uploading"), send->seams),
              std::move(next));
}

// A drawing's bytes into the upload set under their fingerprint.
std::optional<WebFingerprint> takeDrawing(const SendRef& send, const std::optional<QByteArray>& drawn,
                                          const QString& type) {
    if (!drawn || drawn->isEmpty()) return std::nullopt;
    const WebFingerprint hash = WebFingerprint::of(*drawn);
    (*send->uploads)[hash.text()] = UploadFile::held(*drawn, type);
    return hash;
}

void recordSent(const SendRef& send, bool madePDF) {
    // The link switched off (or off and on) while the page went: what went was not this link.
    if (!send->seams.linkOn()) return endSend(send, nullptr);
    const Date at = send->host->now();
    send->record([&] {
        send->host->updateQuietly(send->board, [&](Board& changed) {
            if (!changed.share) return;
            ShareState& s = *changed.share;
            s.published = at;
            s.sentVersion = send->version;
            s.pdf = send->page.pdf;
            if (madePDF) s.pdfVersion = send->version;
            else if (!send->page.pdf) s.pdfVersion.reset();
            s.preview = send->page.preview;
        });
    });
    // Clients now download a PDF with empty tiles where pictures could not be read: the user is told.
    if (madePDF && send->unreadPictures > 0)
        send->host->setProblem(PrintingWords::sentWithoutPictures(send->unreadPictures));
    endSend(send, nullptr);
}

// The link checked once more, the page (with the new or kept PDF while
// clients may download it, and preview) and the link put, what was sent recorded.
void putPage(const SendRef& send) {
    if (!send->seams.linkOn()) return endSend(send, nullptr);
    const ShareState state = *send->host->boardHandle(send->board)->share;
    send->page.pdf = state.options.allowDownload ? (send->pdf ? send->pdf : state.pdf) : std::nullopt;
    send->page.preview = send->preview ? send->preview : state.preview;
    // The page goes; the link goes with it unless that would take away its password.
    const bool withLink = !BoardSharing::keepsUnreadPassword(*send->host, send->board);
    if (withLink) send->record([&] { BoardSharing::noteServer(*send->host, send->board, send->server); });
    const Tasks::Task put = QtConcurrent::run(&ShareWork::servicePool(), [send, link = *state.link, options = state.options,
                                                                         withLink] {
        send->server.putBoard(send->page);
        if (withLink) send->server.putLink(link, send->board, options);
    });
    thenOrEnd(send, put, [send, madePDF = send->pdf.has_value()] { recordSent(send, madePDF); });
}

// With a fresh PDF on a board published before: the PDF (only while clients
// may download it: no PDF goes where none is offered) and the preview picture,
// uploaded like the media.
void sendPapers(const SendRef& send) {
    if (!send->freshPDF || !send->drawings || !send->seams.linkOn()) return putPage(send);
    const auto preview = [send] {
        if (!send->drawings->boardPreviewJPEG) return putPage(send);
        Tasks::whenFinished<std::optional<QByteArray>>(
            send->owner, send->drawings->boardPreviewJPEG(send->board, send->heights),
            [send](const QFuture<std::optional<QByteArray>>& drawn) {
                send->preview = takeDrawing(send, drawn.resultCount() ? drawn.result() : std::nullopt,
                                            QStringLiteral("image/jpeg"));
                uploadThen(send, [send] { putPage(send); });
            });
    };
    const FeatureHost::BoardHandle now = send->host->boardHandle(send->board);
    if (!now->share->options.allowDownload || !send->drawings->boardPDF) return preview();
    Tasks::whenFinished<Drawings::Paper>(
        send->owner, send->drawings->boardPDF(send->board, send->heights),
        [send, preview](const QFuture<Drawings::Paper>& drawn) {
            const Drawings::Paper paper = drawn.resultCount() ? drawn.result() : Drawings::Paper();
            send->pdf = takeDrawing(send, paper.bytes, QStringLiteral("application/pdf"));
            if (send->pdf) send->unreadPictures = paper.unreadPictures;
            preview();
        });
}

// The studio logo read as stored: uploaded as PNG and named by its
// fingerprint, its source removed; left off the page when it cannot be read.
void logoThenUpload(const SendRef& send) {
    const std::optional<QString> source = send->page.logo ? send->page.logo->source : std::nullopt;
    const QFuture<std::optional<QByteArray>> logo =
        QtConcurrent::run(&PictureReading::pool(), [store = send->host->storage(), source]() -> std::optional<QByteArray> {
            if (!source || !store) return std::nullopt;
            return store->mediaData(*source);
        });
    Tasks::whenFinished<std::optional<QByteArray>>(send->owner, logo, [send, source](const QFuture<std::optional<QByteArray>>& f) {
        if (source) {
            if (const std::optional<QByteArray> bytes = f.result()) {
                const WebFingerprint hash = WebFingerprint::of(*bytes);
                (*send->uploads)[hash.text()] = UploadFile::held(*bytes, QStringLiteral("image/png"));
                send->page.logo->hash = hash;
                send->page.logo->source.reset();
            } else {
                send->page.logo.reset();
            }
        }
        uploadThen(send, [send] { sendPapers(send); });
    });
}

}  // namespace

QString BoardSharing::clientKey(const QUuid& board) {
    return QStringLiteral("b:") + board.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> BoardSharing::shareVersion(const QUuid& id, const CardHeights& heights) {
    const FeatureHost::BoardHandle board = host_.boardHandle(id);
    // Boards that went take their memos with them.
    versionMemo_.forgetGone([this](const QUuid& b) { return !host_.boardHandle(b); });
    if (!board) return std::nullopt;
    return versionMemo_.version(clientKey(id), *board, heights, host_.settings(), [&](const CardHeights& own) {
        std::optional<QString> version;
        if (auto bytes = encode(shareSnapshot(*board, own))) {
            QByteArray all = *bytes;
            all += "download:";
            all += board->share && board->share->options.allowDownload ? "true" : "false";
            version = WebFingerprint::of(all).text();
        }
        return version;
    });
}

Tasks::Task BoardSharing::shareNow(const QUuid& board, const CardHeights& heights, bool freshPDF) {
    const ShareServer server = reach_.shareServer();
    if (!server.online()) return ShareWork::switchedOff();
    // A board that is not here has nothing to send: the caller learns so.
    if (!host_.boardHandle(board)) return ShareWork::boardGone();
    QPointer<BoardSharing> self(this);
    return chained(clientKey(board), [self, board, heights, server, freshPDF]() -> Tasks::Task {
        if (!self) return Tasks::done();
        return self->sendBoard(board, heights, server, freshPDF);
    });
}

void BoardSharing::setSending(const QString& key, std::optional<SendProgress> progress) {
    if (progress) sending_[key] = *progress;
    else if (!sending_.erase(key)) return;
    emit changed();
}

SendSeams BoardSharing::seamsFor(const QString& key, const QUuid& board, const QUuid& link) {
    QPointer<BoardSharing> self(this);
    SendSeams seams;
    seams.linkOn = [self, board, link] {
        if (!self) return false;
        const FeatureHost::BoardHandle b = self->host_.boardHandle(board);
        return b && b->share && b->share->isOn() && b->share->link->id == link;
    };
    seams.setProgress = [self, key](const SendProgress& p) {
        if (self) self->setSending(key, p);
    };
    seams.progress = [self, key]() -> const SendProgress* {
        if (!self) return nullptr;
        const auto it = self->sending_.find(key);
        return it == self->sending_.end() ? nullptr : &it->second;
    };
    return seams;
}

Tasks::Task BoardSharing::sendBoard(const QUuid& board, const CardHeights& heights, const ShareServer& server,
                                    bool freshPDF) {
    const FeatureHost::BoardHandle b = host_.boardHandle(board);
    // Gone while it waited for its turn.
    if (!b) return ShareWork::boardGone();
    if (!b->share || !b->share->isOn()) return Tasks::done();
    const QString key = clientKey(board);
    QPointer<BoardSharing> self(this);
    auto send = std::make_shared<BoardSend>(server);
    send->owner = this;
    send->host = &host_;
    send->drawings = reach_.drawings ? &reach_.drawings() : nullptr;
    send->seams = seamsFor(key, board, b->share->link->id);
    send->ended = [self, key] {
        if (self) self->setSending(key, std::nullopt);
    };
    send->record = [self](const std::function<void()>& change) {
        if (!self) return change();
        self->recordingSend_ = true;
        change();
        self->recordingSend_ = false;
    };
    send->board = board;
    send->heights = heights;
    send->publishedBefore = b->share->published.has_value();
    // A first publication goes with video posters only and no PDF.
    send->freshPDF = freshPDF && send->publishedBefore;

    setSending(key, SendProgress{QStringLiteral("Getting the pictures ready"), 0, 0});
    send->page = shareSnapshot(*b, heights);
    send->version = shareVersion(board, heights);
    const QFuture<ShareMediaTable> copies =
        WebCopies::run(this, send->page.media, send->uploads, send->publishedBefore, webCopyCache_, makers(b), send->seams);
    Tasks::whenFinished<ShareMediaTable>(this, copies, [send](const QFuture<ShareMediaTable>& f) {
        send->page.media = f.result();
        logoThenUpload(send);
    });
    return send->promise->future();
}

}  // namespace wendle
