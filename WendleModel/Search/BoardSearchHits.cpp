/*
 * Gathers the hits for one query: first from the searched board's sections, cards, lines and
 * shots, then from the other boards. A Collector appends to a single list as its walks run, so the
 * order of the calls in hitsIn is the order of the results. findHits runs the whole walk where it
 * is called, while a background run calls hitsIn with a stop flag of its own.
 */
#include "WendleCore/Board/TextSearch.h"
#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleModel/Search/BoardSearch.h"
#include "WendleModel/WendleWords.h"

#include <algorithm>
#include <atomic>
#include <set>

// The board search's collection: every text of the board and of the other
// boards walked once, hits in board order, nothing sorted afterwards. It runs
// on a worker over boards that never change and a copy of the picture words.
namespace wendle {

namespace {

// Taken off the height the tiles are laid out in, then added back to the y of each tile's centre.
constexpr double kTitleStrip = 34;
constexpr double kTileGap = 4;

using PlaceKind = SearchHit::Place::Kind;

// Sections' title, text and budget hits all point here, so choosing any of them moves the camera
// to the same spot.
Point middle(const Rect& r) { return {r.midX(), r.midY()}; }

// A section's record of what the writer last put into one of its boxes, kept
// beside the box's own text; it is not on the board.
bool isWrittenRecord(const QString& key) { return key.startsWith(HouseStyle::writtenKey(QString())); }

// A budget line's words, in the budget's column order: its item, group and
// other words (its sums and receipt are not words).
std::vector<QString> lineWords(const Budget& budget, const BudgetLine& line) {
    // Column order matters: callers take the first word that matches, so an earlier column decides
    // the snippet.
    std::vector<QString> words;
    for (const BudgetColumn& column : budget.columns)
        if (!BudgetColumn::isMoney(column.kind) && column.kind != BudgetColumn::Kind::receipt)
            words.push_back(line.value(column));
    return words;
}

// Holds the board and the picture words by reference, so both must outlive it. The query is kept
// twice: prepared for matching, and as plain text for cutting snippets.
class Collector {
public:
    Collector(const QString& query, const Board& board, const std::map<QString, QString>& words)
        : query_(query), raw_(query), board_(board), words_(words) {}

    std::vector<SearchHit> hits;

    bool matches(const QString& text) const { return query_.matches(text); }
    QString snippet(const QString& text) const { return TextSearch::snippet(text, raw_); }
    // `at` is the board point goTo moves the camera to. Shots and other boards pass none, as goTo
    // returns for those before it reaches the camera.
    void add(PlaceKind kind, const QUuid& id, QString label, QString text, std::optional<Point> at) {
        hits.push_back({{kind, id}, std::move(label), std::move(text), at});
    }
    // A picture without an entry gives an empty string, the same as one in which nothing was read.
    QString wordsOf(const QString& file) const {
        const auto found = words_.find(file);
        return found == words_.end() ? QString() : found->second;
    }

    void sections() {
        const SectionFrameMap frames = sectionFrames(board_.sections, board_);
        for (const BoardSection& section : board_.sections) {
            // A section without a frame has no point to show, so its texts, budget lines and
            // pictures are all passed over.
            if (!frames.contains(section.id)) continue;
            const Rect frame = frames.value(section.id);
            // The checks from here on do not exclude each other: a section whose title, two texts
            // and one budget line match gives four hits.
            if (matches(section.title))
                add(PlaceKind::section, section.id, WendleWords::sectionHit(), snippet(section.title), middle(frame));
            // The title over each hit of the section's text is cut as the hits' own snippets are.
            const QString label = TextSearch::snippet(section.title, QString());
            // The text map is ordered by key already.
            for (const auto& [key, text] : section.text)
                if (!isWrittenRecord(key) && matches(text))
                    add(PlaceKind::section, section.id, label, snippet(text), middle(frame));
            // A budget's lines: one hit a line, from the first of its words that match.
            if (section.budget)
                for (const BudgetLine& line : section.budget->lines) {
                    // Kept in a local because `found` points into it until the snippet is cut.
                    const std::vector<QString> words = lineWords(*section.budget, line);
                    const auto found = std::find_if(words.begin(), words.end(), [&](const QString& w) { return matches(w); });
                    if (found != words.end())
                        add(PlaceKind::section, section.id, label, snippet(*found), middle(frame));
                }
            // Captions and picture words of a section's items are searched only in mosaic kinds,
            // where each item's place can be worked out.
            if (isMosaic(section.kind)) pictures(section, frame);
        }
    }

    // Lays the mosaic out again from the items' aspects, so that a hit points at its own picture
    // and not just at the section.
    void pictures(const BoardSection& section, const Rect& frame) {
        std::vector<double> aspects;
        for (const MediaItem& m : section.items) aspects.push_back(m.aspect);
        const std::int64_t rows = section.kind == SectionKind::moodboard ? 3 : 4;
        const std::vector<QRectF> tiles =
            Mosaic::section(aspects, rows, QSizeF(frame.w(), frame.h() - kTitleStrip), kTileGap);
        // Tiles belong to items by index. Stopping at the shorter list keeps both lookups in
        // range; an item without a tile gives no hit.
        for (std::size_t i = 0; i < tiles.size() && i < section.items.size(); ++i) {
            const MediaItem& item = section.items[i];
            // Tile places are relative to the area below the title strip. With the frame at (100,
            // 200) and a tile centred on (50, 40), the point is (150, 274).
            const Point at{frame.minX() + tiles[i].center().x(), frame.minY() + kTitleStrip + tiles[i].center().y()};
            const QString caption = item.caption.value_or(QString());
            // One hit a picture at most: the words read in it count only when the caption does not
            // match.
            if (matches(caption)) {
                add(PlaceKind::picture, item.id, WendleWords::captionHit(), snippet(caption), at);
            } else if (const QString words = wordsOf(item.file); matches(words)) {
                add(PlaceKind::picture, item.id, WendleWords::pictureWordsHit(), snippet(words), at);
            }
        }
    }

    void cards() {
        // `shot` points into this vector, so it has to live as long as the loop.
        const std::vector<Shot> shots = board_.shots();
        for (const FreeCard& card : board_.free) {
            const Shot* shot = nullptr;
            if (card.shot) {
                const auto s = std::find_if(shots.begin(), shots.end(), [&](const Shot& x) { return x.id == *card.shot; });
                if (s != shots.end()) shot = &*s;
            }
            // A card with a parent is shown at the parent's place, one level up only. If the
            // parent is not among the board's free cards, the card's own place is used.
            const FreeCard* placed = &card;
            if (card.parent) {
                const auto p = std::find_if(board_.free.begin(), board_.free.end(),
                                            [&](const FreeCard& c) { return c.id == *card.parent; });
                if (p != board_.free.end()) placed = &*p;
            }
            // Half the width across and 60 down from y: a card at (100, 300) that is 240 wide
            // gives (220, 360).
            const Point at{placed->x + placed->width * 0.5, placed->y + 60};
            // The first match in this order becomes the card's only hit, so a title goes before
            // the text, and list items come last.
            std::vector<QString> texts{card.title, card.text, card.detail, shot ? shot->summary : QString()};
            for (const ListItem& item : card.items) texts.push_back(item.text);
            const auto found = std::find_if(texts.begin(), texts.end(), [&](const QString& t) { return matches(t); });
            if (found != texts.end()) {
                add(PlaceKind::card, card.id, WendleWords::cardKindLabel(card.kind), snippet(*found), at);
            } else if (card.media) {
                // Reached only when none of the card's own texts match, so a card never gives two
                // hits.
                if (const QString words = wordsOf(card.media->file); matches(words))
                    add(PlaceKind::card, card.id, WendleWords::pictureWordsHit(), snippet(words), at);
            }
        }
    }

    // The hit carries the whole label instead of a snippet and points halfway between the line's
    // ends: from (0, 10) to (100, 50) gives (50, 30).
    void lines() {
        for (const Line& line : board_.lines)
            if (line.label && matches(*line.label))
                add(PlaceKind::line, line.id, WendleWords::lineHit(), *line.label,
                    Point{(line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2});
    }

    void shots() {
        // Shots shown on a free card are left out below, as cards() has already looked through
        // their summaries; otherwise one summary could be listed twice.
        std::set<QUuid> onCards;
        for (const FreeCard& card : board_.free)
            if (card.shot) onCards.insert(*card.shot);
        for (const Shot& shot : board_.shots()) {
            if (onCards.contains(shot.id)) continue;
            // The summary goes before the talent when both match, so a shot gives one hit.
            const QString* text = matches(shot.summary) ? &shot.summary : matches(shot.talent) ? &shot.talent : nullptr;
            if (text) add(PlaceKind::shot, shot.id, WendleWords::shotHit(shot.number), snippet(*text), std::nullopt);
        }
    }

    // Gives at most one hit for the whole board, labelled with its title. `hit` adds it and
    // returns true, and the walk then returns at once. The order of the steps decides which text
    // is shown: title, client, cards, section texts, budget lines, shot summaries.
    void otherBoard(const Board& other) {
        const QString label = other.title.isEmpty() ? WendleWords::untitledBoard() : other.title;
        const auto hit = [&](const QString& text) {
            if (!matches(text)) return false;
            add(PlaceKind::board, other.id, label, snippet(text), std::nullopt);
            return true;
        };
        if (hit(other.title) || hit(other.client)) return;
        for (const FreeCard& card : other.free)
            if (hit(card.title) || hit(card.text) || hit(card.detail)) return;
        for (const BoardSection& section : other.sections)
            for (const auto& [key, text] : section.text)
                if (!isWrittenRecord(key) && hit(text)) return;
        for (const BoardSection& section : other.sections)
            if (section.budget)
                for (const BudgetLine& line : section.budget->lines)
                    for (const QString& words : lineWords(*section.budget, line))
                        if (hit(words)) return;
        for (const ShotScene& scene : other.scenes)
            for (const Shot& shot : scene.shots)
                if (hit(shot.summary)) return;
    }

private:
    TextSearch::Query query_;
    QString raw_;
    const Board& board_;
    const std::map<QString, QString>& words_;
};

}  // namespace

std::vector<SearchHit> BoardSearch::findHits(const QString& query, const Board& board) const {
    // Stays false, so this walk runs to its end.
    const std::atomic<bool> going{false};
    return hitsIn(query, board, host_.boards(), pictureWords_, going);
}

// Static, with all it reads passed in: a worker can run it without touching the BoardSearch, which
// may be destroyed while the run is still going.
std::vector<SearchHit> BoardSearch::hitsIn(const QString& query, const Board& board, const FeatureHost::Boards& boards,
                                           const PictureWordMap& words, const std::atomic<bool>& stop) {
    Collector collect(query, board, words);
    collect.sections();
    collect.cards();
    collect.lines();
    collect.shots();
    // A stopped search's hits are never shown: it ends at the next board.
    for (const FeatureHost::BoardHandle& other : boards) {
        if (stop.load()) break;
        // Compared by id, not by handle: the searched board may be an equal copy of the one in the
        // list, and must not come up as another board.
        if (other && other->id != board.id) collect.otherBoard(*other);
    }
    // A member of a local is not moved on return by itself; without the move the hits would be
    // copied.
    return std::move(collect.hits);
}

}  // namespace wendle
