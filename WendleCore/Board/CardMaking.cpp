/*
 * Puts new free cards and lines on a board value and moves them, changing the board in place. A
 * new card is built apart from the board, given its place, its content and its stacking number,
 * and appended last, so the search for a clear place never meets the card itself. That search is
 * clearBelow, which goes downwards past section frames, placed boxes and top-level cards. Line
 * ends are attached by looking up the card under a point.
 */
#include "WendleCore/Board/CardMaking.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wendle {

namespace CardMaking {

// Every kind not named here, one added later too, opens for typing through the default.
bool startsEditing(FreeKind kind) {
    switch (kind) {
    case FreeKind::image:
    case FreeKind::video:
    case FreeKind::swatch:
    case FreeKind::file:
        return false;
    default:
        return true;
    }
}

QString newBoardTitle() { return QStringLiteral("New board"); }

namespace {

// Runs before the card is on the board; of the kinds, only a shot makes use of the board. Kinds
// without a case keep what the constructor gave them.
void giveKindContent(Board& board, FreeCard& card, const std::optional<QString>& lastFill) {
    switch (card.kind) {
    case FreeKind::note:
        card.fill = lastFill;
        break;
    case FreeKind::image:
        if (card.media) card.width = card.media->aspect >= 1 ? 300 : 200;
        break;
    case FreeKind::column:
        card.title = QStringLiteral("Column");
        break;
    case FreeKind::board:
        card.title = newBoardTitle();
        break;
    case FreeKind::list:
        card.title = QStringLiteral("To do");
        card.items = {ListItem{}};
        break;
    case FreeKind::shot: {
        Shot shot = Board::blankShot();
        // The picture goes to the shot's frame and is cleared from the card below, so the shot
        // holds it and the shot card has none of its own.
        shot.frame = card.media;
        // With no scenes the index is 0, since taking 1 from an unsigned zero would wrap round to
        // a huge number; with three scenes it is 2.
        const auto last = static_cast<std::int64_t>(board.scenes.empty() ? 0 : board.scenes.size() - 1);
        card.shot = ShotList::add(std::move(shot), last, board.scenes);
        card.media.reset();
        break;
    }
    default:
        break;
    }
}

}  // namespace

void make(Board& board, FreeKind kind, std::optional<Point> at, std::optional<MediaItem> media, const QUuid& id,
          Point camera, const std::optional<QString>& lastFill, const std::optional<Rect>& inSight) {
    const auto topLevel = std::count_if(board.free.begin(), board.free.end(), [](const FreeCard& c) { return !c.parent; });
    // A note is 240 wide, so at (500, 200) it gets its left edge at 500 - 120 = 380 and its top at
    // 170.
    const double offset = defaultWidth(kind) / 2;
    // Without a point, the cascade's place moved down past what would lie
    // under the new card, as long as the card is still in sight there.
    Point p = at ? Point{at->x - offset, at->y - 30} : FreeLayout::spot(camera, topLevel, kind);
    if (!at) {
        const Point clear = clearSpot(board, p, defaultWidth(kind), estimatedHeight(kind));
        if (!inSight || clear.y + estimatedHeight(kind) <= inSight->maxY()) p = clear;
    }
    // The limit comes last and holds for a given point too: a note dropped at x 100 would start at
    // -20 and is put at 20.
    FreeCard card(id, kind, std::max(p.x, 20.0), std::max(p.y, 20.0));
    card.media = std::move(media);
    giveKindContent(board, card, lastFill);
    card.z = board.nextZ();
    board.free.push_back(std::move(card));
}

void move(Board& board, const QUuid& id, Point to, const std::optional<QUuid>& intoColumn) {
    const auto& cards = std::as_const(board.free);
    const auto at = std::find_if(cards.begin(), cards.end(), [&](const FreeCard& c) { return c.id == id; });
    if (at == cards.end()) return;
    // Only a column card on this board takes the card: any other id would
    // leave it inside nothing, drawn nowhere.
    const bool column = intoColumn && *intoColumn != id && at->kind != FreeKind::column &&
                        std::any_of(cards.begin(), cards.end(), [&](const FreeCard& c) {
                            return c.id == *intoColumn && c.kind == FreeKind::column && !c.parent;
                        });
    // Copied before the erase, which makes `at` unusable; `column` is worked out before it too, as
    // it reads the card's kind there.
    FreeCard card = *at;
    board.free.erase(at);
    if (column) {
        // x, y and z stay as they were, so a card whose parent is cleared later by
        // ColumnParents::repair lies at its earlier place.
        card.parent = intoColumn;
    } else {
        card.parent.reset();
        card.x = to.x;
        card.y = to.y;
        card.z = board.nextZ();
    }
    board.free.push_back(std::move(card));
}

QUuid addFileCard(Board& board, const QString& file, const QString& name, Point at) {
    FreeCard card(QUuid::createUuid(), FreeKind::file, std::max(at.x, 20.0), std::max(at.y, 20.0));
    card.title = name.section(u'/', -1);
    card.media = MediaItem(QUuid::createUuid(), file, 1, std::nullopt, false);
    card.z = board.nextZ();
    board.free.push_back(card);
    return card.id;
}

namespace {

// Whether two rectangles share some area (touching edges do not count).
bool sharesArea(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

namespace {

// What a new card must not cover: the sections' frames, their placed boxes
// and the top-level cards, each at its kind's estimated height.
std::vector<Rect> inTheWayOnBoard(const Board& board, const SectionFrameMap& frames) {
    std::vector<Rect> out;
    for (const BoardSection& section : board.sections)
        if (frames.contains(section.id)) out.push_back(frames.value(section.id));
    for (const PlacedBox& box : placedBoxes(board.sections, frames, board, false)) out.push_back(box.frame);
    // A card inside a column is drawn by that column, so its own x and y take up no room on the
    // board.
    for (const FreeCard& card : board.free)
        if (!card.parent) out.emplace_back(card.x, card.y, card.width, estimatedHeight(card.kind));
    return out;
}

// From (x, y) down: the first place where a rectangle of the size, with 12
// points kept clear around it, covers nothing, stepping 24 below the lowest
// thing in the way each time; after 50 tries the last place, unchecked.
Point clearBelow(const std::vector<Rect>& inTheWay, double x, double y, double width, double height) {
    // Each pass goes down by more than 12, as whatever is hit reaches below y - 12 and the next y
    // is 24 under the lowest of it. For a card 90 high at y 150 and a thing from 100 to 200, the
    // probe spans 138 to 252, y becomes 224, and the next probe starts at 212, clear of that
    // thing.
    for (int tries = 0; tries < 50; ++tries) {
        const Rect probe(x - 12, y - 12, width + 24, height + 24);
        double lowest = -std::numeric_limits<double>::infinity();
        for (const Rect& r : inTheWay)
            if (sharesArea(r, probe)) lowest = std::max(lowest, r.maxY());
        if (std::isinf(lowest)) return Point{x, y};
        y = lowest + 24;
    }
    return Point{x, y};
}

}  // namespace

std::optional<Point> freeSpot(const Board& board) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    if (frames.isEmpty()) return std::nullopt;
    const auto shots = std::find_if(board.sections.begin(), board.sections.end(),
                                    [](const BoardSection& s) { return s.kind == SectionKind::shots; });
    const bool underShots = shots != board.sections.end() && frames.contains(shots->id);
    std::optional<Rect> anchor;
    if (underShots) anchor = frames.value(shots->id);
    for (const BoardSection& section : board.sections) {
        if (!frames.contains(section.id)) continue;
        const Rect frame = frames.value(section.id);
        if (!underShots && (!anchor || frame.maxX() > anchor->maxX())) anchor = frame;
    }
    // Reading `anchor` needs a section with a frame, hence the early return for empty frames.
    // Starting 40 below leaves 28 between the anchor and the probe, so the anchor itself is not
    // hit.
    return clearBelow(inTheWayOnBoard(board, frames), anchor->minX(), anchor->maxY() + 40, 240, 90);
}

Point clearSpot(const Board& board, Point start, double width, double height) {
    return clearBelow(inTheWayOnBoard(board, sectionFrames(board.sections, board)), start.x, start.y, width, height);
}

Point documentSpot(const Board& board, Point camera, int index) {
    // Here `index` plays no part: the spot follows from the board alone, so documents added
    // together get different spots only if each is on the board before the next is asked for.
    if (const std::optional<Point> spot = freeSpot(board)) return *spot;
    const auto topLevel = std::count_if(board.free.begin(), board.free.end(), [](const FreeCard& c) { return !c.parent; });
    // Four top-level cards and index 3 make 7, which gives step 1: 26 right of and below the
    // cascade's start.
    const double k = double((topLevel + index) % 6);
    return Point{camera.x - 120 + 26 * k, camera.y - 60 + 26 * k};
}

Point swatchRowOrigin(std::size_t count, const std::optional<FreeCard>& beside, Point centre) {
    if (beside) return Point{beside->x + beside->width + 30, beside->y};
    // Four swatches count as 4 * 154 = 616, so the row starts 308 left of the centre.
    return Point{centre.x - double(count) * kSwatchStep * 0.5, centre.y - 80};
}

std::vector<QUuid> addSwatchRow(Board& board, const std::vector<QString>& colours, Point origin) {
    std::vector<QUuid> ids;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        FreeCard card(QUuid::createUuid(), FreeKind::swatch, origin.x + double(i) * kSwatchStep, origin.y);
        card.text = colours[i];
        card.z = board.nextZ();
        board.free.push_back(card);
        ids.push_back(card.id);
    }
    return ids;
}

}  // namespace CardMaking

namespace LineSteps {

namespace {

std::optional<QUuid> cardUnder(const Board& board, Point p, const std::optional<QUuid>& other,
                               const CardHeights& heights) {
    const std::optional<QUuid> card = FreeLayout::cardAt(p, board.free, heights);
    // A point on the other end's card leaves this end loose; a card lying beneath that one is not
    // looked for.
    if (card && other && *card == *other) return std::nullopt;
    return card;
}

}  // namespace

// The points are stored even for an attached end, because moveEnd measures the line's length from
// them.
void add(Board& board, const QUuid& id, Point from, Point to, const CardHeights& heights) {
    const std::optional<QUuid> a = FreeLayout::cardAt(from, board.free, heights);
    const std::optional<QUuid> b = cardUnder(board, to, a, heights);
    board.lines.emplace_back(id, a, b, from.x, from.y, to.x, to.y);
}

void moveEnd(Board& board, const QUuid& id, bool start, Point to, const CardHeights& heights) {
    Line* line = board.lines.firstWhere([&](const Line& l) { return l.id == id; });
    if (!line) return;
    // Dropped on the other end, the line would be left with no length to
    // click, or hidden under the card it starts on: it stays as it was.
    const Point other = start ? Point{line->x2, line->y2} : Point{line->x1, line->y1};
    // The stored points count here, not the cards: 10 across and 6 down is about 11.7 away and
    // changes nothing, 12 across and 5 down is 13 and moves the end.
    if (std::hypot(to.x - other.x, to.y - other.y) <= kShortest) return;
    const std::optional<QUuid> card = cardUnder(board, to, start ? line->to : line->from, heights);
    if (start) {
        line->from = card;
        line->x1 = to.x, line->y1 = to.y;
    } else {
        line->to = card;
        line->x2 = to.x, line->y2 = to.y;
    }
}

}  // namespace LineSteps
}  // namespace wendle
