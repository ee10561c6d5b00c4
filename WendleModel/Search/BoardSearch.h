#pragma once
#include "WendleModel/FeatureHost.h"
#include "WendleModel/Pictures/PictureWordReader.h"
#include "WendleModel/Search/SearchHit.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The board search: whether its panel is up, the hits for a query with the
// last search kept, bringing a chosen hit into view, and the words read in the
// boards' pictures that the search also looks through. The search and the
// reading run in the background and stop when the search goes.
class BoardSearch final : public QObject {
    Q_OBJECT

public:
    // `words`: none: the picture-words helper beside the program, made the first time it is needed.
    BoardSearch(FeatureHost& host, std::shared_ptr<PictureWordReader> words, QObject* parent = nullptr);
    ~BoardSearch() override;

    // The search panel is up over the board in front.
    bool searching() const { return searching_; }
    void setSearching(bool value);
    // Hits for the query (trimmed; fewer than 2 characters: none) on the board.
    // The kept hits when nothing has changed since they were found (the
    // query, the board, the picture words, and every board: one edited,
    // added, gone or moved counts); else the search starts in the background
    // and this gives what it has: the kept hits while they are for the same
    // query on the same board, none for another. `changed` follows once the
    // hits have landed.
    std::vector<SearchHit> search(const QString& query, const QUuid& board);
    // A background search for the latest query is under way: no hits yet is
    // not "nothing found".
    bool finding() const { return running_.has_value(); }
    // Every hit of the trimmed query on the board and on the other boards, in
    // board order: sections, free cards, lines, shots, other boards. Walks
    // every board where it is called.
    std::vector<SearchHit> findHits(const QString& query, const Board& board) const;
    // Called on the worker as each background search starts (tests hold one there).
    void setRunStart(std::function<void()> step) { runStart_ = std::move(step); }
    // Brings the hit into view: picks it and moves the camera to it (a zoom
    // below 0.5 becomes 0.75), switches to the shot list, or opens the board.
    void goTo(const SearchHit& hit);

    // Words read from media files, by file name; empty when nothing was read.
    // Never written to disk; an entry is never replaced.
    const std::map<QString, QString>& pictureWords() const { return pictureWords_; }
    // Reads, in the background, the board's pictures (loops left out) that
    // have no entry and are not being read already; all their words land in
    // one step. Returns at once; a run ends early when the search goes.
    void readPictureWords(const QUuid& board);
    // Words read from a picture are kept to this many characters.
    static constexpr qsizetype kMostPictureWords = 20'000;
    // Pictures bigger than this are not read.
    static constexpr qint64 kMostPictureBytes = 64LL * 1024 * 1024;

signals:
    // searching was set (also to the same value), picture words landed, or
    // the hits of a background search landed.
    void changed();

private:
    // The last search, kept so that drawing the panel again costs only comparisons.
    struct Memo {
        QString query;
        FeatureHost::BoardHandle board;
        std::size_t pictureWords = 0;
        FeatureHost::Boards boards;  // every board, in order, as searched: an edit to any is a new handle
        std::vector<SearchHit> hits;
        // The same search: query, board (the same one, or an equal copy), the
        // picture-word count and the very same handles of the other boards.
        bool sameAs(const Memo& other) const;
    };
    using PictureWordMap = std::map<QString, QString>;
    static std::vector<SearchHit> hitsIn(const QString& query, const Board& board, const FeatureHost::Boards& boards,
                                         const PictureWordMap& words, const std::atomic<bool>& stop);
    void startRun(Memo key);

    FeatureHost& host_;
    bool searching_ = false;
    std::optional<Memo> memo_;     // the last hits that landed
    std::optional<Memo> running_;  // the search under way (no hits yet), if any
    quint64 generation_ = 0;       // of the latest run; an earlier run's hits never land
    std::shared_ptr<std::atomic<bool>> runStop_ = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> runStart_;
    std::map<QString, QString> pictureWords_;
    std::shared_ptr<PictureWordReader> wordReader_;
    std::set<QString> wordsReading_;  // names a run is reading now
    std::shared_ptr<std::atomic<bool>> wordsStop_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace wendle
