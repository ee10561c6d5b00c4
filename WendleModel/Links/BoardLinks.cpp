/*
 * Fetches the web preview of a link card and writes it into the board. fetchPreview filters the
 * requests and starts a fetch, landed sorts the outcome, and store applies it and gives up the
 * picture files no longer needed. A found picture goes through PhotoIntake before it reaches
 * store. fetching_ holds a card from the start of its fetch until endFetch, which both a failure
 * and store call, so a card has one fetch at a time.
 */
#include "WendleModel/Links/BoardLinks.h"

#include "Common/Tasks.h"
#include "WendleCore/Board/WebAddress.h"
#include "WendleModel/Links/StoredPreview.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "WendleModel/WendleLog.h"
#include "WendleSync/LinkPreview/PublicAddress.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

namespace {

// Preview fetches wait on the network for up to 25 s each: two at a time, apart
// from every other pool, so that slow sites hold up nothing else.
QThreadPool& previewPool() {
    static QThreadPool* previews = [] {
        auto* p = new QThreadPool;  // lives to the end of the process, like the picture pool
        p->setObjectName(QStringLiteral("wendle-link-previews"));
        p->setMaxThreadCount(BoardLinks::kFetchThreads);
        return p;
    }();
    return *previews;
}

const FreeCard* linkCardOf(const Board& board, const QUuid& card) {
    for (const FreeCard& c : board.free)
        if (c.id == card) return &c;
    return nullptr;
}

}  // namespace

BoardLinks::BoardLinks(FeatureHost& host, QObject* parent) : QObject(parent), host_(host) {
    // The lambdas hold the shared flag itself and not this object, so a fetch still running on the
    // pool can read it after the object is destroyed.
    fetcher_ = [stop = gone_](const QUrl& address) {
        return QtConcurrent::run(&previewPool(), [address, stop] { return LinkPreview::fetch(address, *stop); });
    };
}

BoardLinks::~BoardLinks() { gone_->store(true); }

void BoardLinks::fetchPreview(const QUuid& cardID, const QUuid& boardID) {
    const FeatureHost::BoardHandle board = host_.boardHandle(boardID);
    const FreeCard* card = board ? linkCardOf(*board, cardID) : nullptr;
    if (!card || card->kind != FreeKind::link) return;
    const std::optional<QUrl> address = WebAddress::of(*card);
    if (!address) return;
    const QString absolute = WebAddress::absolute(*address);
    // An address that gave no preview is recorded in fetched as well, so it is not asked for
    // again; a changed address no longer matches and passes.
    if (card->fetched == absolute) return;
    // A past failure blocks only the same address: the card may fetch again once it has another
    // one.
    if (fetching_.count(cardID) || unanswered_.count({cardID, absolute})) return;
    if (!fetcher_ || !LinkPreview::PublicAddress::isPublicWeb(*address)) return;
    fetching_.insert(cardID);
    emit changed();
    // The fetcher of this moment: one set later serves later fetches.
    const QFuture<Outcome> fetched = fetcher_(*address);
    Tasks::whenFinished<Outcome>(this, fetched,
                                 [this, cardID, boardID, address = *address, title = card->title](const QFuture<Outcome>& f) {
                                     landed(cardID, boardID, address, title, f);
                                 });
}

void BoardLinks::landed(const QUuid& card, const QUuid& board, const QUrl& address, const QString& titleAsked,
                        const QFuture<Outcome>& fetched) {
    // Counts as failed until a result is there: a future that was cancelled or ended without one
    // has nothing to read.
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    if (fetched.isValid() && fetched.resultCount() > 0) outcome = fetched.result();
    switch (outcome.kind) {
        case Outcome::Kind::failed:
            qCInfo(lcModel) << "no answer for the preview of" << address.host() << "- tried again at the next start";
            unanswered_.insert({card, WebAddress::absolute(address)});
            return endFetch(card);
        case Outcome::Kind::nothing: return store(card, board, StoredPreview(card, address, titleAsked, std::nullopt, std::nullopt));
        case Outcome::Kind::found: break;
    }
    LinkPreview::Found preview = outcome.preview;
    if (!preview.image) return store(card, board, StoredPreview(card, address, titleAsked, preview, std::nullopt));
    const QByteArray bytes = *preview.image;
    // The encoded bytes now have their own variable, so the callback's copy of preview does not
    // carry them.
    preview.image.reset();
    using Taken = PhotoIntake::Taken;
    photoLandings_.land<Taken>(this, PhotoIntake::importPhotos({PhotoIntake::Input{{}, bytes}}, host_.storage()),
                               [this, card, board, address, titleAsked, preview](const QFuture<Taken>& f) {
                                   const PhotoIntake::Landed taken = PhotoIntake::landed(f);
                                   if (taken.storeFailure)
                                       qCWarning(lcModel) << "a preview picture could not be stored:" << *taken.storeFailure;
                                   // Stays empty when the import gave no item; title and
                                   // description are stored all the same.
                                   std::optional<MediaItem> picture;
                                   if (!taken.items.empty()) picture = taken.items.front();
                                   store(card, board, StoredPreview(card, address, titleAsked, preview, picture));
                               });
}

void BoardLinks::store(const QUuid& card, const QUuid& board, StoredPreview preview) {
    endFetch(card);
    // Captured by reference: the one StoredPreview gathers, over the boards it is applied to,
    // which files were replaced and whether the new picture was used, and the two calls at the end
    // read that.
    const auto apply = [&preview](Board& b) { preview.apply(b); };
    // A card undone meanwhile stands in a kept step alone: the preview goes
    // there, so that Redo brings the card back with it and its picture is
    // not let go. A card whose address changed meanwhile takes nothing.
    const FeatureHost::BoardHandle present = host_.boardHandle(board);
    if (present && !linkCardOf(*present, card)) host_.updateKeptQuietly(board, apply);
    else host_.updateQuietly(board, apply);
    if (const std::optional<QString> unused = preview.unusedPicture()) host_.giveUpFile(*unused);
    for (const QString& file : preview.replaced()) host_.giveUpFile(file);
}

void BoardLinks::endFetch(const QUuid& card) {
    fetching_.erase(card);
    emit changed();
}

}  // namespace wendle
