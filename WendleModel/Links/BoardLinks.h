#pragma once
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pictures/PhotoLandings.h"
#include "WendleSync/LinkPreview/LinkPreview.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace wendle {

class StoredPreview;

// Link cards and their previews: the page's title, description and picture
// fetched once per address and kept in the board, quietly (no undo step, in
// the undo copies too), so a card shows its preview offline and after Undo.
// A fetch that got no answer (no connection, a time-out, a server error)
// changes nothing and is not tried again for that card and address until the
// next start; one that got an answer without a preview is recorded like a
// found one. Fetches run on a pool of two threads of their own, pictures are
// read and stored on the picture pool; fetches still going when the links go
// are stopped and land nowhere.
class BoardLinks final : public QObject {
    Q_OBJECT

public:
    using Outcome = LinkPreview::Outcome;
    // From an address to its preview, off the GUI thread.
    using Fetcher = std::function<QFuture<Outcome>(const QUrl& address)>;
    static constexpr int kFetchThreads = 2;

    explicit BoardLinks(FeatureHost& host, QObject* parent = nullptr);
    ~BoardLinks() override;

    // Fetches the preview of the board's link card when its address has not
    // been fetched (or tried in vain in this run), no fetch for the card is
    // going, and the address is a public web address; else nothing. Cheap:
    // the canvas asks whenever a link card's face is built.
    void fetchPreview(const QUuid& card, const QUuid& board);
    // The link cards whose preview is being fetched.
    const std::set<QUuid>& fetchingPreview() const { return fetching_; }

    // The fetcher fetches start with; by default the public web's.
    const Fetcher& linkPreviews() const { return fetcher_; }
    void setLinkPreviews(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    // The preview pictures being stored, landed on their cards at once when quitting.
    PhotoLandings& photoLandings() { return photoLandings_; }

signals:
    // fetchingPreview changed.
    void changed();

private:
    void landed(const QUuid& card, const QUuid& board, const QUrl& address, const QString& titleAsked,
                const QFuture<Outcome>& fetched);
    void store(const QUuid& card, const QUuid& board, StoredPreview preview);
    void endFetch(const QUuid& card);

    FeatureHost& host_;
    Fetcher fetcher_;
    std::set<QUuid> fetching_;
    PhotoLandings photoLandings_;
    // Card and address of the fetches that got no answer in this run.
    std::set<std::pair<QUuid, QString>> unanswered_;
    // Raised when the links go: fetches under way stop at their next moment.
    std::shared_ptr<std::atomic<bool>> gone_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace wendle
