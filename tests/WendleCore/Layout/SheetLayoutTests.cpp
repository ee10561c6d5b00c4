/*
 * Checks where SheetLayout::of puts sections, boxes and cards on a sheet, and which of them it
 * leaves out. The helpers build sections and notes on top of BoardParts, each test sends its board
 * through stored(), and the loaded copy goes to SheetLayout::of with default settings and a map of
 * card heights. The expected numbers share a few distances: cards start 160 across and 56 below
 * the sections' foot and stand 28 apart, and the sheet runs on 160 to the right of its contents
 * and 120 below.
 */
#include "StoredBoard.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SheetLayout.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// An empty body gives a section with no text at all, not one whose body is an empty string, so a
// test can make a section that counts as empty.
BoardSection sheetTextSection(int n, SectionKind kind, const QString& body, double width) {
    BoardSection s = BoardParts::section(n, kind, body.isEmpty() ? TextMap{} : TextMap{{QStringLiteral("body"), body}});
    s.width = width;
    return s;
}

FreeCard sheetNote(int n, double x, double y, double width, const QString& text) {
    FreeCard c = BoardParts::card(n, FreeKind::note, x, y, width);
    c.text = text;
    return c;
}

}  // namespace

class SheetLayoutTest : public StoredBoardTest {};

// Rows may be 900 wide, or as wide as the sections when that is more. In the first case the third
// card would start at 988 + 28 = 1016 and end at 1416, past 160 + 900 = 1060, so it begins a new
// row at 1092 + 150 + 28 = 1270.
TEST_F(SheetLayoutTest, SheetsOfStoredBoards) {
    using BoardParts::uid;
    struct Case {
        const char* what;
        Board board;
        // A card with no entry here counts as 120 high, which is where the first 120 in 236 + 120
        // + 120 comes from.
        CardHeights heights;
        std::vector<QUuid> sections;  // kept, in board order
        std::map<QUuid, Point> positions;
        double width, height;
    };
    std::vector<Case> cases;

    // Sections 160..560 and 588..888 across, 236..1036 down: cards from
    // (160, 1092) in rows 900 wide; the first row is as high as its tallest.
    Board scattered = BoardParts::board(1);
    scattered.sections = {sheetTextSection(1, SectionKind::idea, QString(), 500),
                          sheetTextSection(2, SectionKind::words, QStringLiteral("Hello"), 400),
                          sheetTextSection(3, SectionKind::idea, QStringLiteral("An idea"), 300)};
    scattered.free = {sheetNote(11, 2000, 50, 400, QStringLiteral("far right")),
                      sheetNote(12, 10, 900, 400, QStringLiteral("low")),
                      sheetNote(13, 400, 400, 400, QStringLiteral("middle")),
                      sheetNote(14, 0, 0, 400, QStringLiteral("  "))};
    cases.push_back({"empty section and empty card left out, reading order in rows", scattered,
                     CardHeights{{uid(11), 150}, {uid(12), 200}},
                     {uid(2), uid(3)},
                     {{uid(11), {160, 1092}}, {uid(13), {588, 1092}}, {uid(12), {160, 1092 + 150 + 28}}},
                     988 + 160, 1270 + 200 + 120});

    Board bare = BoardParts::board(2);
    bare.free = {sheetNote(21, 500, 500, 200, QStringLiteral("alone"))};
    cases.push_back({"no sections: cards from (160, 236)", bare, {}, {}, {{uid(21), {160, 236}}},
                     160 + 200 + 160, 236 + 120 + 120});

    Board wide = BoardParts::board(3);
    wide.sections = {sheetTextSection(31, SectionKind::words, QStringLiteral("Wide"), 1400)};
    // The second card starts at 160 + 650 + 28 = 838 and ends at 1488: within 160 + 1400, but past
    // the 1060 that a row of 900 would allow.
    wide.free = {sheetNote(32, 0, 0, 650, QStringLiteral("one")), sheetNote(33, 800, 0, 650, QStringLiteral("two"))};
    cases.push_back({"rows as wide as the sections (1400, not 900)", wide, {}, {uid(31)},
                     {{uid(32), {160, 1092}}, {uid(33), {838, 1092}}}, 1560 + 160, 1092 + 120 + 120});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board back = stored(c.board);
        const Sheet sheet = SheetLayout::of(back, StudioSettings{}, c.heights);
        ASSERT_TRUE(sheet.board);
        std::vector<QUuid> sections;
        for (const BoardSection& s : sheet.board->sections) sections.push_back(s.id);
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(sheet.positions, c.positions);
        EXPECT_EQ(sheet.board->free.size(), c.positions.size());
        for (const FreeCard& card : sheet.board->free) {
            ASSERT_TRUE(c.positions.count(card.id));
            EXPECT_EQ((Point{card.x, card.y}), c.positions.at(card.id)) << "the sheet's board holds the new place";
        }
        EXPECT_EQ(sheet.width, c.width);
        EXPECT_EQ(sheet.height, c.height);
    }
}

TEST_F(SheetLayoutTest, PlacedBoxesKeepTheirFramesAndLinesNeedBothCards) {
    using BoardParts::uid;
    Board b = BoardParts::board(4);
    BoardSection brief = BoardParts::section(41, SectionKind::brief, TextMap{{QStringLiteral("goal"), QStringLiteral("Sell shoes")}});
    brief.x = 300;
    brief.y = 300;
    brief.width = 600;
    brief.height = 500;
    // The box's frame is relative to the section's content, which begins 34 below the section's
    // top. Its foot at 300 + 34 + 50 + 700 = 1084 lies below the section's own foot at 800.
    brief.boxes = std::map<QString, BoxFrame>{{QStringLiteral("goal"), BoxFrame{40, 50, 300, 700, 3}}};
    b.sections = {brief};
    b.free = {sheetNote(42, 0, 0, 200, QStringLiteral("a")), sheetNote(43, 300, 0, 200, QStringLiteral("b")),
              sheetNote(44, 600, 0, 200, QString())};
    b.lines = {Line(uid(45), uid(42), uid(43), 0, 0, 1, 1), Line(uid(46), uid(42), uid(44), 0, 0, 1, 1),
               Line(uid(47), uid(42), std::nullopt, 0, 0, 1, 1)};
    const Board back = stored(b);
    const Sheet sheet = SheetLayout::of(back, StudioSettings{}, {});

    PlacedBox* goal = nullptr;
    std::vector<PlacedBox> boxes = sheet.boxes;
    for (PlacedBox& box : boxes)
        if (box.key == QStringLiteral("goal")) goal = &box;
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->frame, Rect(300 + 40, 300 + 34 + 50, 300, 700));
    EXPECT_EQ(goal->z, 3);
    // The box reaches below its section: the page reaches below the box.
    EXPECT_EQ(sheet.height, 300 + 34 + 50 + 700 + 120.0);
    EXPECT_EQ(sheet.width, 300 + 600 + 160.0);
    // The cards follow the section's foot, 800 + 56 = 856, not the box's at 1084. At 120 high they
    // end at 976, so the box decides the sheet's height.
    EXPECT_EQ(sheet.positions, (std::map<QUuid, Point>{{uid(42), {160, 856}}, {uid(43), {388, 856}}}))
        << "cards 56 below the section's foot";
    ASSERT_EQ(sheet.board->lines.size(), 1u) << "a line to a card left out, and a free end, are not drawn";
    EXPECT_EQ(sheet.board->lines[0].id, uid(45));
}

// Two cards sharing an id (a damaged or merged board) are both shown, each at
// a place of its own; the place said for the id is the first card's.
TEST_F(SheetLayoutTest, CardsSharingAnIdEachHaveTheirOwnPlace) {
    using BoardParts::uid;
    Board b = BoardParts::board(5);
    b.free = {sheetNote(51, 0, 0, 200, QStringLiteral("one")), sheetNote(51, 300, 0, 200, QStringLiteral("two"))};
    const Sheet sheet = SheetLayout::of(stored(b), StudioSettings{}, {});
    // The map can hold one place per id, so each card's own place is read from the board.
    ASSERT_EQ(sheet.board->free.size(), 2u);
    EXPECT_EQ((Point{sheet.board->free[0].x, sheet.board->free[0].y}), (Point{160, 236}));
    EXPECT_EQ((Point{sheet.board->free[1].x, sheet.board->free[1].y}), (Point{388, 236}));
    EXPECT_EQ(sheet.positions, (std::map<QUuid, Point>{{uid(51), {160, 236}}}));
}
