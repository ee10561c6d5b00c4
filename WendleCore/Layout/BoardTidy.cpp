/*
 * Tidies a board in place, each step working on what the one before left. Loose pictures move from
 * the free cards into sections, stray boxes return to the default frames of their section, and the
 * remaining top-level cards are laid in rows under it all. Section frames are worked out afresh
 * between steps, as gathering pictures can add a section.
 */
#include "WendleCore/Layout/BoardTidy.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSize.h"
#include "WendleCore/Layout/Tidy.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace wendle {

namespace {

// The cards are pointers into board.free, so this must run before any card is removed.
void appendPictures(Board& board, std::size_t index, const std::vector<const FreeCard*>& cards) {
    for (const FreeCard* c : cards) board.sections[index].items.push_back(GroupSteps::pictureOf(*c));
}

// Gives an index, not a reference, since appending a section can move the others in memory.
std::size_t moodboardIndex(Board& board) {
    for (std::size_t i = 0; i < board.sections.size(); ++i)
        if (board.sections[i].kind == SectionKind::moodboard) return i;
    return appendMoodboard(board);
}

// Needs section.boxes to be set. Box places are relative to the area under the title strip, so a
// box at x -60 and 100 wide has its centre at -10 and is stray, while one at x -40 has it at 10
// and is not, as far as x goes.
void returnStrays(Board& board, BoardSection& section, const Rect& frame) {
    const Rect area(0, 0, frame.w(), frame.h() - SectionSize::titleStrip);
    std::set<QString> strays;
    for (const auto& [key, box] : *section.boxes)
        if (!area.contains({box.x + box.width / 2, box.y + box.height / 2})) strays.insert(key);
    if (strays.empty()) return;
    // Defaults are asked for without the stored boxes, because a stored "video" box would
    // otherwise serve as the area of the video row and bring the stray place back.
    BoardSection unplaced = section;
    unplaced.boxes.reset();
    const BoxFrames defaults = defaultBoxFrames(unplaced, board, area.w(), area.h());
    std::vector<Rect> occupied;
    BoxFrames videos, others;
    for (const auto& [key, box] : *section.boxes)
        if (!strays.contains(key)) occupied.emplace_back(box.x, box.y, box.width, box.height);
    for (const QString& key : strays) {
        const auto it = defaults.find(key);
        // A stray key without a default frame keeps its stored place.
        if (it == defaults.end()) continue;
        // Returned videos take their default places unpushed and count as obstacles for the text
        // boxes.
        if (isVideoBoxKey(key)) {
            occupied.push_back(it->second);
            videos.insert(*it);
        } else {
            others.insert(*it);
        }
    }
    // Boxes beside a portrait video give way sideways; below a row of videos, downwards.
    const auto goal = defaults.find(QStringLiteral("goal"));
    // The goal box starts right of x 0 only in the portrait layout; in the row layout it starts at
    // 0.
    const bool sideways = section.kind == SectionKind::hero && goal != defaults.end() && goal->second.minX() > 0;
    // The text boxes shift together: if they start at y 150 and hit a box ending at 200, all move
    // down 60, leaving a gap of 10.
    BoxFrames moved = pushBoxesClear(std::move(others), occupied, sideways);
    moved.insert(videos.begin(), videos.end());
    for (const auto& [key, r] : moved) {
        // Only place and size are written, so the box keeps its stored z.
        BoxFrame& box = section.boxes->at(key);
        box.x = r.minX();
        box.y = r.minY();
        box.width = r.w();
        box.height = r.h();
    }
}

}  // namespace

void tidyBoardChange(Board& board, const CardHeights& heights) {
    gatherLoosePictures(board);
    returnStrayBoxes(board);
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    Rect all = unionOfFrames(frames);
    if (all.isNull()) {
        layOutCardRows(board, heights, BoardTidy::topWithoutSections);
        return;
    }
    // Boxes can reach below their section: with frames ending at 900 and a box at 960, the rows
    // start at 1030.
    for (const PlacedBox& box : placedBoxes(board.sections, frames, board, false)) all = all.united(box.frame);
    layOutCardRows(board, heights, all.maxY() + BoardTidy::gapBelow);
}

void gatherLoosePictures(Board& board) {
    std::vector<const FreeCard*> loose;
    for (const FreeCard& c : board.free)
        if (!c.parent && c.kind == FreeKind::image && c.media) loose.push_back(&c);
    if (loose.empty()) return;
    // Stable, so cards on the same spot keep their list order.
    std::stable_sort(loose.begin(), loose.end(), [](const FreeCard* a, const FreeCard* b) {
        return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    std::vector<const FreeCard*> timed, plain;
    for (const FreeCard* c : loose) (c->media->time ? timed : plain).push_back(c);
    if (!timed.empty()) appendPictures(board, board.framesSectionIndex(), timed);
    if (!plain.empty()) appendPictures(board, moodboardIndex(board), plain);

    // The ids are copied out first, as removing cards invalidates the pointers in `loose`.
    std::set<QUuid> gone;
    for (const FreeCard* c : loose) gone.insert(c->id);
    board.free.removeIf([&](const FreeCard& c) { return gone.contains(c.id); });
    // One end on a removed card is enough for a line to go.
    board.lines.removeIf([&](const Line& l) {
        return (l.from && gone.contains(*l.from)) || (l.to && gone.contains(*l.to));
    });
}

void returnStrayBoxes(Board& board) {
    // Taken once, so every section is judged by its frame from before any box moved.
    const SectionFrameMap frames = sectionFrames(board.sections, board);
    for (std::size_t i = 0; i < board.sections.size(); ++i) {
        const auto frame = frames.constFind(board.sections[i].id);
        if (!board.sections[i].boxes || frame == frames.constEnd()) continue;
        // The copy is changed while the board is still read for default frames, then put back
        // whole.
        BoardSection section = board.sections[i];
        returnStrays(board, section, *frame);
        board.sections[i] = std::move(section);
    }
}

void layOutCardRows(Board& board, const CardHeights& heights, double top) {
    std::vector<Tidy::Card> cards;
    for (const FreeCard& c : board.free)
        if (!c.parent) cards.push_back({c.id, FreeLayout::frame(c, heights)});
    const std::vector<Point> places = Tidy::rows(cards, {BoardTidy::rowsX, top}, BoardTidy::rowWidth,
                                                 BoardTidy::cardGap, BoardTidy::rowGap);
    // The top-level cards take their places in list order, so that two
    // sharing an id are never put on one spot. Rows below a section of absurd
    // stored size start at infinity; a board holding such a place could not
    // be written, so those cards stay.
    std::size_t next = 0;  // the top-level card the list is at
    Point to;
    // The test leaves the card's place in `to` for the edit that follows it. Cards in a column
    // return before `next` advances, so it counts just the cards that were given to Tidy::rows.
    board.free.editWhere(
        [&](const FreeCard& c) {
            if (c.parent) return false;
            to = places[next++];
            return std::isfinite(to.x) && std::isfinite(to.y);
        },
        [&](FreeCard& c) {
            c.x = to.x;
            c.y = to.y;
        });
}

std::size_t appendMoodboard(Board& board) {
    board.sections.emplace_back(QUuid::createUuid(), SectionKind::moodboard, QStringLiteral("Moodboard"));
    return board.sections.size() - 1;
}

}  // namespace wendle
