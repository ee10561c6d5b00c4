/*
 * Builds the one-page view of a board from a copy, leaving the given board untouched. Sections
 * without content go first, the frames of the rest fix where the card rows start, and the kept
 * top-level cards are then laid out below. Lines are filtered by the cards that got a place, and
 * the page size comes from the union of sections, cards and boxes.
 */
#include "WendleCore/Layout/SheetLayout.h"

#include "WendleCore/Layout/ContentTest.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/Tidy.h"

#include <algorithm>
#include <set>

namespace wendle {
namespace SheetLayout {

namespace {

// The top-level cards with content and, under them, their columns' cards.
std::set<QUuid> sheetKeptCards(const Board& board) {
    std::set<QUuid> kept;
    for (const FreeCard& card : board.free)
        if (!card.parent && cardHasContent(card, board)) kept.insert(card.id);
    // Gathered apart from the kept set so that the result doesn't depend on list order: adding
    // while scanning would let a card found here admit its own children.
    std::set<QUuid> inside;
    for (const FreeCard& card : board.free)
        if (card.parent && kept.count(*card.parent)) inside.insert(card.id);
    kept.insert(inside.begin(), inside.end());
    return kept;
}

}  // namespace

Sheet of(const Board& board, const StudioSettings& settings, const CardHeights& heights) {
    Board shown = board;
    shown.sections.clear();
    for (const BoardSection& section : board.sections)
        if (sectionHasContent(section, board, settings)) shown.sections.push_back(section);
    const SectionFrameMap frames = sectionFrames(shown.sections, shown);
    const Rect sections = unionOfFrames(frames);

    const std::set<QUuid> kept = sheetKeptCards(board);
    std::vector<Tidy::Card> tops;
    for (const FreeCard& card : board.free)
        if (!card.parent && kept.count(card.id)) tops.push_back({card.id, FreeLayout::frame(card, heights)});
    // Sections ending at 1000 put the first card row at 1056; without sections it starts at 236.
    const Point origin{originX, sections.isNull() ? originY : sections.maxY() + belowSections};
    const double width = std::max(minWidth, sections.isNull() ? 0 : sections.maxX() - originX);

    Sheet sheet;
    const std::vector<Point> places = Tidy::rows(tops, origin, width, gap, gap);

    // Each top-level card takes its own place, also two sharing an id (a
    // damaged board); lines and `positions` go by the first card of an id.
    std::vector<FreeCard> cards;
    Rect extent = sections.united(Rect(origin.x, origin.y, 0, 0));
    // Places are matched by counting, so this loop must visit top-level cards by the same test and
    // in the same order as the one that filled `tops`.
    std::size_t next = 0;
    for (const FreeCard& card : board.free) {
        if (!kept.count(card.id)) continue;
        FreeCard placed = card;
        if (!card.parent) {
            const Point at = places[next++];
            sheet.positions.try_emplace(card.id, at);
            placed.x = at.x;
            placed.y = at.y;
            extent = extent.united(FreeLayout::frame(placed, heights));
        }
        // Cards inside a column keep their stored x and y.
        cards.push_back(std::move(placed));
    }
    shown.free = SharedList<FreeCard>(std::move(cards));
    std::vector<Line> lines;
    // Positions hold top-level cards only, so a line tied to a card inside a column is dropped
    // too, as is one with a free end.
    for (const Line& line : board.lines)
        if (line.from && line.to && sheet.positions.count(*line.from) && sheet.positions.count(*line.to))
            lines.push_back(line);
    shown.lines = SharedList<Line>(std::move(lines));

    // Needs the cards and lines already replaced in `shown`, and must run before `shown` is moved
    // into the sheet.
    sheet.boxes = placedBoxes(shown.sections, frames, shown, true);
    for (const PlacedBox& box : sheet.boxes) extent = extent.united(box.frame);
    sheet.width = extent.maxX() + rightMargin;
    sheet.height = extent.maxY() + bottomMargin;
    sheet.board = std::make_shared<const Board>(std::move(shown));
    return sheet;
}

}  // namespace SheetLayout
}  // namespace wendle
