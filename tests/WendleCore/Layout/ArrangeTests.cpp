/*
 * Exercises the operations that move things about a whole board: shifting content onto the canvas,
 * tidying loose cards into sections and rows, and aligning, distributing, nudging or lifting what
 * is picked. Boards are built from BoardParts with small numbered ids, the fixture tests send them
 * through stored() or loadedFrom() before the operation, and the result is read back mostly by
 * those numbers. Huge coordinates are finite and load normally, but sums of them overflow, so
 * several tests end by checking that the changed board can still be dumped to JSON. A section's
 * boxes are measured from 34 below its top, which many expected numbers include.
 */
#include "StoredBoard.h"

#include "WendleCore/Layout/BoardTidy.h"
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/CanvasShift.h"
#include "WendleCore/Layout/CardArrange.h"
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// Throws when no card has the id, so a card lost by an operation fails the test with a message
// instead of dereferencing the end iterator. Where two cards share an id, only the first in board
// order can be reached this way.
const FreeCard& cardOf(const Board& b, int n) {
    const auto it = std::find_if(b.free.begin(), b.free.end(), [&](const FreeCard& c) { return c.id == BoardParts::uid(n); });
    if (it == b.free.end()) throw std::runtime_error("no such card");
    return *it;
}

Point placeOf(const Board& b, int n) { return {cardOf(b, n).x, cardOf(b, n).y}; }

}  // namespace

class CanvasShiftTest : public StoredBoardTest {};

// The shift is the overhang rounded up to a whole point: a note at x -0.5 gives 1, not 0.5, so it
// lands on 0.5 and the other places keep their fractions. Nothing here lies above 0 once the
// column's card is left out, so y stays as it was.
TEST_F(CanvasShiftTest, ContentLeftOfZeroShiftsByWholePoints) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::idea), BoardParts::section(2, SectionKind::words)};
    b.sections[1].x = 900;
    b.sections[1].y = 50;
    b.free = {BoardParts::card(1, FreeKind::note, -0.5, 300), BoardParts::card(2, FreeKind::column, 400, 400), BoardParts::card(3, FreeKind::note, -90, -90)};
    // The parent link alone takes this card out of the measurement. Were it counted, its place of
    // -90, -90 would force a shift of 90 both ways instead of 1, 0.
    b.free[2].parent = BoardParts::uid(2);
    b.lines = {Line(BoardParts::uid(50), std::nullopt, std::nullopt, 10, 20, 30, 40)};
    b = stored(b);

    Board shifted = b;
    // One shift moves everything together: free cards, sections, loose line ends and the title
    // point. Section 1 has no place of its own, so its default of 160, 236 has to be written down
    // as 161, 236; left as a default it would stay behind while the rest moved.
    EXPECT_EQ(shiftOntoCanvas(shifted), (Point{1, 0}));
    EXPECT_EQ(placeOf(shifted, 1), (Point{0.5, 300}));
    EXPECT_EQ(placeOf(shifted, 3), (Point{-90, -90})) << "a card in a column is neither measured nor moved";
    EXPECT_EQ(shifted.sections[0].x, 161) << "the default place is stored, shifted";
    EXPECT_EQ(shifted.sections[0].y, 236);
    EXPECT_EQ(shifted.sections[1].x, 901);
    EXPECT_EQ(shifted.lines[0].x1, 11);
    EXPECT_EQ(shifted.lines[0].y2, 40);
    EXPECT_EQ(shifted.titlePoint(), (Point{161, 110}));

    // A second run on the shifted board must change nothing, or repeated calls would push the
    // content further right each time.
    Board again = stored(shifted);
    EXPECT_EQ(shiftOntoCanvas(again), (Point{0, 0})) << "content at exactly 0 stays";
    EXPECT_EQ(again, stored(shifted));

    // A placed box above its section counts: the box area starts 34 below the frame.
    Board boxed = b;
    boxed.free.clear();
    // The section's top is 50, so the box area starts at 84 and this box's top is 84 - 100.25 =
    // -16.25. Rounded up, that asks for 17 down, and the section goes from 50 to 67. The free
    // cards were cleared so that the box alone decides the shift.
    boxed.sections[1].boxes = std::map<QString, BoxFrame>{{QStringLiteral("body"), BoxFrame{0, -100.25, 50, 50, {}}}};
    EXPECT_EQ(shiftOntoCanvas(boxed), (Point{0, 17}));
    EXPECT_EQ(boxed.sections[1].y, 67);
}

// The huge values are set in the JSON rather than on the Board, so they arrive by the same loading
// as a file's. Each is a finite double, so dump() accepts it; the trouble starts only once an
// operation adds to it.
TEST_F(CanvasShiftTest, AbsurdCoordinatesFromAFileLeaveTheBoardAsItWas) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::idea)};
    b.free = {BoardParts::card(1, FreeKind::note, 10, 10), BoardParts::card(2, FreeKind::note, 20, 20)};
    JsonKit::Json far = b.toJson();
    far["free"][0]["x"] = -1e308;
    JsonKit::Json infinite = b.toJson();
    // Both JSON boards come from the same Board, so the second needs an id of its own before they
    // go into one array.
    infinite["id"] = JsonKit::uuid(BoardParts::uid(1002));
    infinite["free"][1]["x"] = -0.5;
    // Section and box are both at 1e308, so the box's place on the board is 2e308, past the
    // largest double (about 1.8e308), and becomes infinity. The note at -0.5 still needs its
    // ordinary shift of 1.
    infinite["sections"][0]["x"] = 1e308;
    infinite["sections"][0]["boxes"] = {{"body", {{"x", 1e308}, {"y", 0}, {"width", 10}, {"height", 10}}}};
    const auto text = JsonKit::dump(JsonKit::Json::array({far, infinite}));
    ASSERT_TRUE(text);
    const auto boards = loadedFrom(QByteArray::fromStdString(*text));
    ASSERT_EQ(boards.size(), 2u);

    Board untouched = boards[0];
    EXPECT_EQ(shiftOntoCanvas(untouched), (Point{0, 0}));
    EXPECT_EQ(untouched, boards[0]);

    Board overflowed = boards[1];
    EXPECT_EQ(shiftOntoCanvas(overflowed), (Point{1, 0})) << "a box whose place overflows to infinity does not disturb the shift";
    EXPECT_EQ(placeOf(overflowed, 2), (Point{0.5, 20}));
}

// An unplaced section after two sections of absurd stored widths has its
// default place at infinity; storing that place would leave a board that can
// never be written again.
TEST_F(CanvasShiftTest, ADefaultPlaceAtInfinityIsNotStored) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::idea), BoardParts::section(2, SectionKind::idea),
                  BoardParts::section(3, SectionKind::idea)};
    // The note left of 0 is what makes a shift necessary. Without it there would be no move, and
    // no default place would have to be stored at all.
    b.free = {BoardParts::card(1, FreeKind::note, -0.5, 10)};
    JsonKit::Json wide = b.toJson();
    wide["sections"][0]["width"] = 1e308;
    wide["sections"][1]["width"] = 1e308;
    const auto boards = loadedFrom(QByteArray::fromStdString(*JsonKit::dump(JsonKit::Json::array({wide}))));
    ASSERT_EQ(boards.size(), 1u);

    Board shifted = boards[0];
    EXPECT_EQ(shiftOntoCanvas(shifted), (Point{1, 0}));
    EXPECT_EQ(placeOf(shifted, 1), (Point{0.5, 10}));
    EXPECT_EQ(shifted.sections[0].x, 161) << "finite default places are stored, shifted";
    // An empty x keeps the section on its computed default. The first section shows the other
    // case: its default of 160 is finite, so it is stored as 161.
    EXPECT_FALSE(shifted.sections[2].x) << "the place at infinity stays a default";
    EXPECT_TRUE(JsonKit::dump(shifted.toJson())) << "the shifted board can be written";
}

class BoardTidyTest : public StoredBoardTest {};

// Covers how each kind of loose image card is treated. One with a picture leaves the free cards
// for a section: the picture built with the extra 12.5 goes to References, the others to
// Moodboard. An image without a picture, or one sitting in a column, stays a card. What remains at
// top level is then set out in rows below the sections.
TEST_F(BoardTidyTest, LoosePicturesBecomeSectionPicturesAndCardsGoInRows) {
    Board b = BoardParts::board(1);
    FreeCard photo = BoardParts::card(1, FreeKind::image, 500, 100);
    photo.media = BoardParts::picture(1, 1.5);
    photo.title = QStringLiteral("  Sea  ");
    FreeCard still = BoardParts::card(2, FreeKind::image, 100, 100);
    still.media = BoardParts::picture(2, 1.78, 12.5);
    FreeCard captioned = BoardParts::card(3, FreeKind::image, 0, 900);
    // A caption already on the picture wins over the card's title. The title is used only where
    // there is no caption, and then with its spaces kept, as "  Sea  " shows.
    captioned.media = BoardParts::picture(3, 1);
    captioned.media->caption = QStringLiteral("Kept");
    captioned.title = QStringLiteral("Not this");
    FreeCard spaces = BoardParts::card(4, FreeKind::image, 0, 100);
    spaces.media = BoardParts::picture(4, 1);
    spaces.title = QStringLiteral("   ");
    FreeCard column = BoardParts::card(5, FreeKind::column, 3000, 3000, 260);
    FreeCard inColumn = BoardParts::card(6, FreeKind::image, 3010, 3010);
    inColumn.media = BoardParts::picture(6, 1);
    inColumn.parent = column.id;
    FreeCard bare = BoardParts::card(7, FreeKind::image, 20, 20);
    FreeCard note = BoardParts::card(8, FreeKind::note, 800, 800);
    b.free = {photo, still, captioned, spaces, column, inColumn, bare, note};
    // The first line starts at a card that is about to become a section picture, so it would be
    // left pointing at nothing. The second joins two cards that remain and must survive.
    b.lines = {Line(BoardParts::uid(40), photo.id, note.id, 0, 0, 1, 1), Line(BoardParts::uid(41), column.id, note.id, 0, 0, 1, 1)};
    b = stored(b);

    Board tidy = b;
    tidyBoardChange(tidy, {});
    ASSERT_EQ(tidy.sections.size(), 2u);
    EXPECT_EQ(tidy.sections[0].kind, SectionKind::references) << "the still from a video";
    EXPECT_EQ(tidy.sections[0].title, QStringLiteral("References"));
    ASSERT_EQ(tidy.sections[0].items.size(), 1u);
    EXPECT_EQ(tidy.sections[0].items[0].id, still.media->id);
    EXPECT_EQ(tidy.sections[1].kind, SectionKind::moodboard);
    EXPECT_EQ(tidy.sections[1].title, QStringLiteral("Moodboard"));
    std::vector<QString> captions;
    for (const MediaItem& m : tidy.sections[1].items) captions.push_back(m.caption.value_or(QStringLiteral("-")));
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("-"), QStringLiteral("  Sea  "), QStringLiteral("Kept")}))
        << "top to bottom, then left to right; a title of spaces gives no caption";

    std::vector<QUuid> left;
    for (const FreeCard& c : tidy.free) left.push_back(c.id);
    EXPECT_EQ(left, (std::vector<QUuid>{column.id, inColumn.id, bare.id, note.id}));
    ASSERT_EQ(tidy.lines.size(), 1u) << "the photo's line goes with it";
    EXPECT_EQ(tidy.lines[0].id, BoardParts::uid(41));

    // Rows start 70 below the lowest section, so this is worked out from the sections as they are
    // after tidying, including the two just made. Taking it from the earlier board would miss
    // them.
    const double top = unionOfFrames(sectionFrames(tidy.sections, tidy)).maxY() + 70;
    EXPECT_EQ(placeOf(tidy, 7), (Point{160, top})) << "reading order: the bare image is first";
    EXPECT_EQ(placeOf(tidy, 8), (Point{160 + 200 + 24, top}));
    EXPECT_EQ(placeOf(tidy, 5), (Point{160 + 200 + 24 + 200 + 24, top}));
    EXPECT_EQ(placeOf(tidy, 6), (Point{3010, 3010})) << "a card in a column stays";
}

// Eight cards 260 wide with gaps of 24 stand 284 apart. The seventh starts at 1864 and ends at
// 2124; an eighth would start at 2148, so it opens a new row. The cards are added from right to
// left, so board order and reading order are opposite and a mix-up would show.
TEST_F(BoardTidyTest, RowsWrapAt2100AndTakeTheTallestCard) {
    Board b = BoardParts::board(1);
    CardHeights heights;
    for (int i = 0; i < 8; ++i) {
        b.free.push_back(BoardParts::card(i + 1, i == 3 ? FreeKind::talent : FreeKind::note, 1000 - 10.0 * i, 0, 260));
        // The talent card is left out of the measured heights on purpose. It lands in the first
        // row, where its assumed 300 outweighs the 100 of the others and so sets where the second
        // row begins.
        if (i != 3) heights.insert(BoardParts::uid(i + 1), 100);
    }
    b = stored(b);
    tidyBoardChange(b, heights);
    // Reading order is left to right: card 8 is leftmost.
    const std::vector<double> xs{160, 444, 728, 1012, 1296, 1580, 1864};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(placeOf(b, 8 - i), (Point{xs[std::size_t(i)], 240})) << "card " << 8 - i;
    EXPECT_EQ(placeOf(b, 1), (Point{160, 240 + 300 + 28})) << "the talent card without a measured height counts 300";
}

// A box whose centre is not inside the section's box area counts as stray. It goes back to its
// default frame, then moves down until it is 10 clear of the boxes that stayed, and keeps its z.
TEST_F(BoardTidyTest, StrayBoxesReturnClearOfTheBoxesThatStayed) {
    Board b = BoardParts::board(1);
    BoardSection brief = BoardParts::section(1, SectionKind::brief);
    brief.width = 600;
    brief.height = 434;  // a box area of 600 × 400
    brief.boxes = std::map<QString, BoxFrame>{
        {QStringLiteral("goal"), BoxFrame{450, 0, 300, 100, 5}},  // its centre on the right edge: outside
        {QStringLiteral("deliverables"), BoxFrame{0, 0, 600, 100, std::nullopt}},
        {QStringLiteral("wants"), BoxFrame{0, 273.33, 600, 126.67, std::nullopt}},
    };
    b.sections = {brief};
    b.free = {BoardParts::card(1, FreeKind::note, 0, 0)};
    b = stored(b);
    tidyBoardChange(b, {});
    const auto& boxes = *b.sections[0].boxes;
    const BoxFrame& goal = boxes.at(QStringLiteral("goal"));
    // The default for the goal is 0, 0, 600 × 126.67, which would cover the deliverables ending at
    // 100, so its top moves to 110. It then ends at 236.67, above the box at 273.33, and needs no
    // further push.
    EXPECT_EQ(goal.x, 0);
    EXPECT_EQ(goal.y, 110) << "10 below the deliverables it would cover";
    EXPECT_EQ(goal.width, 600);
    EXPECT_NEAR(goal.height, 126.67, 0.01);
    EXPECT_EQ(goal.z, 5);
    EXPECT_EQ(boxes.at(QStringLiteral("deliverables")), (BoxFrame{0, 0, 600, 100, std::nullopt}));
    EXPECT_EQ(placeOf(b, 1), (Point{160, 236 + 434 + 70}));
}

// With a portrait video the text boxes stand beside it, so a stray is pushed right instead of
// down. The goal's default starts at 280 + 10 = 290, where the deliverables already are; they end
// at 590, so the goal goes to 600. It keeps its default width of 900 - 290 = 610 even though it
// now reaches past the section's edge.
TEST_F(BoardTidyTest, BesideAPortraitHeroVideoStraysArePushedRight) {
    Board b = BoardParts::board(1);
    b.setHeroVideos({BoardParts::video(QStringLiteral("/v/tall.mov"), 0.5)});
    BoardSection hero = BoardParts::section(1, SectionKind::hero);
    hero.width = 900;
    hero.height = 594;  // a box area of 900 × 560: the video 280 wide
    hero.boxes = std::map<QString, BoxFrame>{
        {QStringLiteral("video:/v/tall.mov"), BoxFrame{-2000, 0, 280, 560, 2}},
        {QStringLiteral("goal"), BoxFrame{5000, 0, 100, 100, 3}},
        {QStringLiteral("deliverables"), BoxFrame{290, 0, 300, 600, 4}},
    };
    b.sections = {hero};
    b = stored(b);
    tidyBoardChange(b, {});
    const auto& boxes = *b.sections[0].boxes;
    EXPECT_EQ(boxes.at(QStringLiteral("video:/v/tall.mov")), (BoxFrame{0, 0, 280, 560, 2})) << "back to its default";
    const BoxFrame& goal = boxes.at(QStringLiteral("goal"));
    EXPECT_EQ(goal.x, 600) << "right of the deliverables that stayed, 10 apart";
    EXPECT_EQ(goal.y, 0);
    EXPECT_EQ(goal.width, 610);
    EXPECT_EQ(goal.z, 3);
}

// A section whose stored top and height add up past the largest number: rows
// below it would start at infinity, and a board holding that is never written
// again. The cards keep their places.
TEST_F(BoardTidyTest, RowsBelowASectionAtInfinityLeaveTheCardsWhereTheyAre) {
    Board b = BoardParts::board(1);
    b.sections = {BoardParts::section(1, SectionKind::idea)};
    b.free = {BoardParts::card(1, FreeKind::note, 10, 20)};
    JsonKit::Json far = b.toJson();
    // Each number is finite and can be read from JSON; only the section's bottom, 1e308 + 1e308,
    // overflows. That bottom is what the rows are measured from.
    far["sections"][0]["y"] = 1e308;
    far["sections"][0]["height"] = 1e308;
    const auto boards = loadedFrom(QByteArray::fromStdString(*JsonKit::dump(JsonKit::Json::array({far}))));
    ASSERT_EQ(boards.size(), 1u);

    Board tidy = boards[0];
    tidyBoardChange(tidy, {});
    EXPECT_EQ(placeOf(tidy, 1), (Point{10, 20}));
    EXPECT_TRUE(JsonKit::dump(tidy.toJson())) << "the tidied board can be written";
}

// A damaged or merged board may hold two top-level cards with one id: each
// still gets a place of its own in the rows, none hidden under another.
TEST_F(BoardTidyTest, CardsSharingAnIdEachTakeTheirOwnPlace) {
    Board b = BoardParts::board(1);
    b.free = {BoardParts::card(1, FreeKind::note, 900, 0), BoardParts::card(2, FreeKind::note, 500, 0),
              BoardParts::card(1, FreeKind::note, 100, 0)};
    b.free[2].text = QStringLiteral("the other");
    const Board back = stored(b);
    ASSERT_EQ(back.free.size(), 3u) << "the store keeps both cards";
    Board tidy = back;
    tidyBoardChange(tidy, {});
    // The places are collected by position in the list, because looking up id 1 would return the
    // first of the two cards both times. The list keeps its board order while the places follow
    // reading order, so the first entry, from x 900, gets the rightmost place.
    std::vector<Point> places;
    for (const FreeCard& c : tidy.free) places.push_back({c.x, c.y});
    EXPECT_EQ(places, (std::vector<Point>{{160 + 2 * 224, 240}, {160 + 224, 240}, {160, 240}}))
        << "in reading order, each at its own place";
}

// Each axis is held at 0 separately: 0.5 - 1 and 40 - 50 both end at 0. Cards in a column are
// skipped even when picked along with movable ones, and canNudge() needs at least one picked card
// at top level.
TEST(CardArrange, NudgesStopAtZeroAndLeaveColumnsAlone) {
    Board b = BoardParts::board(1);
    b.free = {BoardParts::card(1, FreeKind::note, 0.5, 40), BoardParts::card(2, FreeKind::column, 300, 300), BoardParts::card(3, FreeKind::note, 310, 310)};
    b.free[2].parent = BoardParts::uid(2);
    EXPECT_FALSE(canNudge(b, {BoardParts::uid(3)})) << "every picked card sits in a column";
    EXPECT_FALSE(canNudge(b, {}));
    EXPECT_TRUE(canNudge(b, {BoardParts::uid(1), BoardParts::uid(3)}));
    nudgeCards(b, {BoardParts::uid(1), BoardParts::uid(3)}, -1, -50);
    EXPECT_EQ(placeOf(b, 1), (Point{0, 0}));
    EXPECT_EQ(placeOf(b, 3), (Point{310, 310}));
    nudgeCards(b, {BoardParts::uid(1)}, 10, 1);
    EXPECT_EQ(placeOf(b, 1), (Point{10, 1}));
}

// Aligning uses the bounds of all the picked top-level cards and needs at least two of them; with
// fewer there is no value at all. Card 4 has a parent, so picking it with card 1 still counts as
// one.
TEST(CardArrange, AlignAndDistributeThePickedCards) {
    Board b = BoardParts::board(1);
    b.free = {BoardParts::card(1, FreeKind::note, 100, 10, 50), BoardParts::card(2, FreeKind::note, 0, 20, 400),
              BoardParts::card(3, FreeKind::talent, 0, 500, 100), BoardParts::card(4, FreeKind::note, 5, 5)};
    b.free[3].parent = BoardParts::uid(1);
    const CardHeights heights{{BoardParts::uid(1), 100}, {BoardParts::uid(2), 100}};

    EXPECT_FALSE(alignMoves(b, {BoardParts::uid(1), BoardParts::uid(4)}, heights, CardSnap::Edge::left)) << "one top-level card";
    // The two cards together span 0 to 400, so the shared centre is 200. Card 1 is 50 wide and
    // goes to 200 - 25 = 175; card 2 already has its centre there.
    const auto centres = alignMoves(b, {BoardParts::uid(1), BoardParts::uid(2)}, heights, CardSnap::Edge::centre);
    ASSERT_TRUE(centres);
    Board centred = b;
    moveCards(centred, *centres);
    EXPECT_EQ(placeOf(centred, 1), (Point{175, 10}));
    EXPECT_EQ(placeOf(centred, 2), (Point{0, 20}));
    // The lowest bottom is the talent card's, 500 + 300 = 800, so card 1, measured 100 high, gets
    // its top at 700.
    const auto bottoms = alignMoves(b, {BoardParts::uid(1), BoardParts::uid(3)}, heights, CardSnap::Edge::bottom);
    ASSERT_TRUE(bottoms);
    EXPECT_EQ(bottoms->at(BoardParts::uid(1)).y, 700) << "the talent card counts 300 high";

    // Two cards have nothing between them to spread. The answer is an empty set of moves, which
    // differs from the missing value alignMoves() gives for too few cards.
    const auto two = distributeMoves(b, {BoardParts::uid(1), BoardParts::uid(2)}, heights, true);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->empty());

    struct Row {
        const char* what;
        std::vector<std::pair<double, double>> cards;  // x and width, in board order
        std::vector<double> xs;
    };
    // The gap is the span from the first card's left to the last card's right, less all widths,
    // shared between the gaps. Row one: (500 - 300) / 2 = 100. Row two: (30 - 1020) / 2 = -495, so
    // the middle card would be at -485 and is held at 0, while the last still comes to 20. Row
    // three: (400 - 250) / 2 = 75, so the second card goes to 50 + 75 = 125.
    const std::vector<Row> rows{
        {"even gaps", {{0, 100}, {50, 100}, {400, 100}}, {0, 200, 400}},
        {"overlapping: a negative gap, nothing left of 0", {{0, 10}, {5, 1000}, {20, 10}}, {0, 0, 20}},
        {"equal left edges keep board order", {{0, 50}, {0, 100}, {300, 100}}, {0, 125, 300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Board d = BoardParts::board(2);
        std::set<QUuid> picked;
        for (std::size_t i = 0; i < row.cards.size(); ++i) {
            d.free.push_back(BoardParts::card(int(i) + 1, FreeKind::note, row.cards[i].first, 7, row.cards[i].second));
            picked.insert(BoardParts::uid(int(i) + 1));
        }
        const auto moves = distributeMoves(d, picked, {}, true);
        ASSERT_TRUE(moves);
        moveCards(d, *moves);
        for (std::size_t i = 0; i < row.xs.size(); ++i) EXPECT_EQ(placeOf(d, int(i) + 1), (Point{row.xs[i], 7}));
    }
}

// Centring cards of absurd stored places works out a centre at infinity; no
// card is moved there (a board holding it is never written again).
TEST(CardArrange, NoCardIsMovedToInfinity) {
    Board b = BoardParts::board(1);
    b.free = {BoardParts::card(1, FreeKind::note, 1e308, 10), BoardParts::card(2, FreeKind::note, 1.5e308, 20)};
    const std::set<QUuid> both{BoardParts::uid(1), BoardParts::uid(2)};
    const auto centres = alignMoves(b, both, {}, CardSnap::Edge::centre);
    // A result is still given, since two top-level cards are picked. What counts is the board
    // after moveCards(), where both cards must be where they were.
    ASSERT_TRUE(centres);
    moveCards(b, *centres);
    EXPECT_EQ(placeOf(b, 1), (Point{1e308, 10}));
    EXPECT_EQ(placeOf(b, 2), (Point{1.5e308, 20}));

    // 1.5e308 + 1e308 overflows to infinity, so the nudge must leave the card instead of storing
    // the sum.
    nudgeCards(b, both, 1e308, 0);
    EXPECT_EQ(placeOf(b, 2), (Point{1.5e308, 20})) << "a nudge past the largest number leaves the card";
    EXPECT_TRUE(JsonKit::dump(b.toJson()));
}

// A moodboard after two sections of absurd stored widths lies at infinity; a
// picture dragged out of it would become a card there, and a board holding
// that could not be written. It stays in its section; the cards still move.
TEST_F(CanvasShiftTest, APictureLiftedFromASectionAtInfinityStaysInIt) {
    Board b = BoardParts::board(1);
    BoardSection mood = BoardParts::section(3, SectionKind::moodboard);
    mood.items = {BoardParts::picture(1, 1.5)};
    b.sections = {BoardParts::section(1, SectionKind::idea), BoardParts::section(2, SectionKind::idea), mood};
    b.free = {BoardParts::card(1, FreeKind::note, 10, 10)};
    JsonKit::Json wide = b.toJson();
    wide["sections"][0]["width"] = 1e308;
    wide["sections"][1]["width"] = 1e308;
    const auto boards = loadedFrom(QByteArray::fromStdString(*JsonKit::dump(JsonKit::Json::array({wide}))));
    ASSERT_EQ(boards.size(), 1u);

    Board moved = boards[0];
    const std::set<QUuid> marked{BoardParts::uid(1), mood.items[0].id};
    // lift() is evaluated as an argument, so it sees the board before move() changes it. The note
    // and the picture are marked together to show that the one that cannot be lifted does not stop
    // the other: the note goes from 10, 10 to 15, 15.
    GroupSteps::move(moved, marked, GroupSteps::lift(moved, marked), 5, 5);
    EXPECT_EQ(placeOf(moved, 1), (Point{15, 15}));
    EXPECT_EQ(moved.free.size(), 1u) << "no card at infinity";
    EXPECT_EQ(moved.sections[2].items.size(), 1u);
    EXPECT_TRUE(JsonKit::dump(moved.toJson()));
}
