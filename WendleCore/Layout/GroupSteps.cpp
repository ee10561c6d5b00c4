/*
 * Works out where section pictures stand as tiles and carries pictures between sections and free
 * cards, on a board the caller passes in. tiles() combines the section frames with the mosaic
 * layout, and lift() narrows the result to a snapshot of marked pictures and their frames. move()
 * and regroup() take such a snapshot but look each picture up again by id through takeOut, so one
 * that is no longer in a section is skipped. pictureOf and imageCard convert between card and
 * picture in the two directions. Nothing is kept between calls.
 */
#include "WendleCore/Layout/GroupSteps.h"

#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wendle::GroupSteps {

namespace {

// The section holding the picture and the picture's index there.
std::optional<std::pair<std::size_t, std::size_t>> locate(const Board& board, const QUuid& picture) {
    for (std::size_t s = 0; s < board.sections.size(); ++s) {
        const auto& items = board.sections[s].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == picture) return std::pair(s, i);
    }
    return std::nullopt;
}

// Takes the picture out of its section; none when no section holds it.
std::optional<MediaItem> takeOut(Board& board, const QUuid& picture) {
    const auto at = locate(board, picture);
    if (!at) return std::nullopt;
    auto& items = board.sections[at->first].items;
    // Copied before the erase, which moves the later items down into this place.
    MediaItem item = items[at->second];
    items.erase(items.begin() + std::ptrdiff_t(at->second));
    return item;
}

// A line break is in neither group, so a title holding just a line break counts as text.
bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

}  // namespace

MediaItem pictureOf(const FreeCard& card) {
    // Needs card.media to be set; regroup checks that before it calls.
    MediaItem picture = *card.media;
    // An empty title passes all_of and so counts as blank: it never replaces the caption.
    const bool blankTitle = std::all_of(card.title.begin(), card.title.end(), isSpaceOrTab);
    if ((!picture.caption || picture.caption->isEmpty()) && !blankTitle) picture.caption = card.title;
    return picture;
}

FreeCard imageCard(const QUuid& id, double x, double y, double width, MediaItem picture) {
    FreeCard card(id, FreeKind::image, x, y, width);
    // The caption has to leave the picture before the picture is moved into the card, or it would
    // be held twice.
    if (picture.caption) card.title = *std::exchange(picture.caption, std::nullopt);
    card.media = std::move(picture);
    return card;
}

std::vector<Tile> tiles(const Board& board) {
    std::vector<Tile> out;
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (const BoardSection& section : board.sections) {
        if (!isMosaic(section.kind) || section.items.empty() || !frames.contains(section.id)) continue;
        const Rect f = frames.value(section.id);
        std::vector<double> aspects;
        for (const MediaItem& m : section.items) aspects.push_back(m.aspect);
        const std::int64_t rows = section.kind == SectionKind::moodboard ? 3 : 4;
        // The mosaic gets the frame less its title strip, so the strip is added back to y below:
        // in a frame at (160, 236), a tile at (0, 0) stands at (160, 270).
        const std::vector<QRectF> laid = Mosaic::section(aspects, rows, QSizeF(f.w(), f.h() - kTitleStrip), kTileGap);
        // The layout can return more frames than pictures (empty slots come last) or none at all,
        // so both lengths bound the loop.
        for (std::size_t i = 0; i < laid.size() && i < section.items.size(); ++i) {
            const QRectF& t = laid[i];
            out.push_back({section.id, section.items[i],
                           Rect(f.minX() + t.x(), f.minY() + kTitleStrip + t.y(), t.width(), t.height())});
        }
    }
    return out;
}

std::vector<LiftedPicture> lift(const Board& board, const std::set<QUuid>& marked) {
    std::vector<LiftedPicture> out;
    for (const Tile& tile : tiles(board))
        if (marked.count(tile.item.id)) out.push_back({tile.item, tile.frame});
    return out;
}

std::optional<QUuid> sectionAt(const Board& board, Point at) {
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    // Where sections overlap, the earlier one in board order wins.
    for (const BoardSection& section : board.sections)
        if (isMosaic(section.kind) && frames.contains(section.id) && frames.value(section.id).contains(at))
            return section.id;
    return std::nullopt;
}

std::vector<QUuid> markedImageCards(const Board& board, const std::set<QUuid>& marked) {
    std::vector<const FreeCard*> cards;
    for (const FreeCard& card : board.free)
        if (marked.count(card.id) && card.kind == FreeKind::image && card.media) cards.push_back(&card);
    std::stable_sort(cards.begin(), cards.end(),
                     [](const FreeCard* a, const FreeCard* b) { return std::pair(a->y, a->x) < std::pair(b->y, b->x); });
    std::vector<QUuid> ids;
    for (const FreeCard* card : cards) ids.push_back(card->id);
    return ids;
}

void move(Board& board, const std::set<QUuid>& marked, const std::vector<LiftedPicture>& pictures, double dx, double dy) {
    // A marked card that has a parent keeps its own x and y.
    board.free.editWhere([&](const FreeCard& card) { return !card.parent && marked.count(card.id); },
                         [&](FreeCard& card) {
                             card.x += dx;
                             card.y += dy;
                         });
    board.lines.editWhere([&](const Line& line) { return marked.count(line.id) > 0; }, [&](Line& line) {
        line.x1 += dx, line.x2 += dx;
        line.y1 += dy, line.y2 += dy;
    });
    for (const LiftedPicture& picture : pictures) {
        // A tile of a section lying at infinity (after sections of absurd
        // widths) stays in it: a board holding a card there could not be written.
        const double x = picture.frame.minX() + dx, y = picture.frame.minY() + dy, width = picture.frame.w();
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width)) continue;
        // Runs after the finite check because it already removes the picture. The card is built
        // from the board's present item; the lifted copy supplies the id and the frame.
        std::optional<MediaItem> item = takeOut(board, picture.item.id);
        if (!item) continue;
        if (board.cover == item->id) board.cover.reset();
        // The card gets a fresh id, while the picture inside it keeps its own.
        FreeCard card = imageCard(QUuid::createUuid(), x, y, width, std::move(*item));
        card.z = board.nextZ();
        board.free.push_back(std::move(card));
    }
}

void regroup(Board& board, const QUuid& section, const std::vector<LiftedPicture>& pictures,
             const std::vector<QUuid>& cards) {
    const auto target = std::find_if(board.sections.begin(), board.sections.end(),
                                     [&](const BoardSection& s) { return s.id == section; });
    // Leaves before anything is taken out, so an unknown section loses no picture.
    if (target == board.sections.end()) return;
    const std::size_t index = std::size_t(target - board.sections.begin());
    for (const LiftedPicture& picture : pictures) {
        auto& held = board.sections[index].items;
        // A picture already in the target keeps its position rather than moving to the end.
        if (std::any_of(held.begin(), held.end(), [&](const MediaItem& m) { return m.id == picture.item.id; })) continue;
        if (std::optional<MediaItem> item = takeOut(board, picture.item.id))
            board.sections[index].items.push_back(std::move(*item));
    }
    // Only cards that hold a picture leave the board.
    std::set<QUuid> gone;
    for (const QUuid& id : cards) {
        const FreeCard* card = std::as_const(board.free).firstWhere([&](const FreeCard& c) { return c.id == id; });
        if (!card || !card->media) continue;
        board.sections[index].items.push_back(pictureOf(*card));
        gone.insert(id);
    }
    board.free.removeIf([&](const FreeCard& c) { return gone.count(c.id) > 0; });
    // One end on a removed card is enough to drop a line, even if its other end is on a card that
    // stays.
    board.lines.removeIf([&](const Line& l) {
        return (l.from && gone.count(*l.from)) || (l.to && gone.count(*l.to));
    });
}

}  // namespace wendle::GroupSteps
