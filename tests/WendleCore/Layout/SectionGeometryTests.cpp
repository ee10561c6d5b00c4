/*
 * Checks the sizes and places of a board's sections, the heights and column widths of the budget
 * block, and which sections and cards count as having content. The frame tests build boards, pass
 * them through stored and measure what comes back, so the expected rectangles hold for boards as
 * they are read again. Most other tests are tables: each row changes a fresh budget or board, or
 * picks a card, and names the one result it should give. The expected numbers build on one
 * another, so a change to a gap, a smallest size or a line height shows up in several of them.
 */
#include "StoredBoard.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/ContentTest.h"
#include "WendleCore/Layout/Mosaic.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Layout/SectionSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wendle;

namespace {

// Both sizes are overwritten, so leaving out the height gives a section with no stored height,
// whatever BoardParts::section had set.
BoardSection sized(int n, SectionKind kind, std::optional<double> width, std::optional<double> height = std::nullopt) {
    BoardSection s = BoardParts::section(n, kind);
    s.width = width;
    s.height = height;
    return s;
}

// Three summary boxes hidden, no bar, no total line, no group totals.
Budget bareBudget(int lines) {
    Budget b = Budget::starting();
    // Sets the exact number of lines, dropping surplus ones or appending default ones. They have
    // no amounts, which the rows for blank lines and for group totals below depend on.
    b.lines.resize(static_cast<std::size_t>(lines));
    b.showSummary = false;
    b.showBar = false;
    b.showTotalLine = false;
    b.showGroupTotals = false;
    return b;
}

}  // namespace

class SectionFramesTest : public StoredBoardTest {};

TEST_F(SectionFramesTest, FramesOfStoredBoards) {
    std::vector<Board> boards;
    // The board is an index into boards, counted from 0, while the section is the number its id
    // was made from. A board therefore has to be pushed before the next one's expectations are
    // written, or the indexes shift.
    struct Expect {
        const char* what;
        std::size_t board;
        int section;
        Rect frame;
    };
    std::vector<Expect> expects;

    Board row = BoardParts::board(1);
    row.sections = {sized(1, SectionKind::idea, 400), sized(2, SectionKind::approach, 300),
                    sized(3, SectionKind::words, 500)};
    boards.push_back(row);
    expects.push_back({"first of the row", 0, 1, Rect(160, 236, 400, 800)});
    expects.push_back({"second: 160 + 400 + 28", 0, 2, Rect(588, 236, 300, 800)});
    expects.push_back({"third: 588 + 300 + 28", 0, 3, Rect(916, 236, 500, 800)});

    Board small = BoardParts::board(2);
    // The stored 100 by 200 is raised to 240 by 260, and the raised width is what moves the row
    // on: the next section starts at 160 + 240 + 28 = 428, not at 288.
    small.sections = {sized(4, SectionKind::idea, 100, 200), sized(5, SectionKind::budget, 400)};
    small.sections.push_back(sized(6, SectionKind::budget, 400, 1000));
    small.sections.back().budget = bareBudget(20);  // 30 + 20 × 34 + 60 + 12 + 32 = 814, + 34
    // Same content as the section before, which needs 848. A stored 1000 is above that and stays;
    // this 250 is below it and gives way. The stored height is a lower bound, not a fixed size.
    small.sections.push_back(sized(7, SectionKind::budget, 400, 250));
    small.sections.back().budget = bareBudget(20);
    boards.push_back(small);
    expects.push_back({"stored size below the smallest raised", 1, 4, Rect(160, 236, 240, 260)});
    expects.push_back({"budget section without a budget", 1, 5, Rect(428, 236, 400, 800)});
    expects.push_back({"budget content below a stored height", 1, 6, Rect(856, 236, 400, 1000)});
    expects.push_back({"budget content above a small stored height", 1, 7, Rect(1284, 236, 400, 848)});

    Board portrait = BoardParts::board(3);
    portrait.setHeroVideos({BoardParts::video(QStringLiteral("/v/tall.mov"), 0.5)});
    portrait.sections = {BoardParts::section(8, SectionKind::hero)};
    boards.push_back(portrait);
    expects.push_back({"portrait hero beside its boxes: 0.5 × 766 + 330", 2, 8, Rect(160, 236, 713, 800)});

    Board briefed = portrait;
    // The copy carries the id of portrait, and both boards are stored together, so it needs one of
    // its own. Its hero section keeps number 8, which is no clash here because frames are looked
    // up board by board.
    briefed.id = BoardParts::uid(1004);
    briefed.sections.push_back(BoardParts::section(9, SectionKind::brief));
    boards.push_back(briefed);
    expects.push_back({"with a brief section: 700 × 0.5 raised to 400", 3, 8, Rect(160, 236, 400, 800)});

    Board wide = BoardParts::board(5);
    wide.setHeroVideos({BoardParts::video(QStringLiteral("/v/a.mov"), 1.78), BoardParts::video(QStringLiteral("/v/b.mov"), 1.78)});
    wide.sections = {BoardParts::section(10, SectionKind::hero), BoardParts::section(11, SectionKind::cover)};
    boards.push_back(wide);
    expects.push_back({"two wide videos capped at 1100", 4, 10, Rect(160, 236, 1100, 800)});
    expects.push_back({"a cover takes the row rule too", 4, 11, Rect(1288, 236, 1100, 800)});

    Board placed = BoardParts::board(6);
    placed.sections = {sized(12, SectionKind::idea, 400), sized(13, SectionKind::idea, 300)};
    // Only the first section gets a position. The second still starts at 160 + 400 + 28 = 588, as
    // if the first stood in the row, so placing one section does not make the others slide.
    placed.sections[0].x = 1000;
    placed.sections[0].y = 50;
    boards.push_back(placed);
    expects.push_back({"placed section", 5, 12, Rect(1000, 50, 400, 800)});
    expects.push_back({"unplaced after a placed one keeps its slot", 5, 13, Rect(588, 236, 300, 800)});

    Board mosaic = BoardParts::board(7);
    mosaic.sections = {BoardParts::section(14, SectionKind::moodboard), sized(15, SectionKind::references, 100, 200)};
    mosaic.sections[0].items = {BoardParts::picture(1, 1.5), BoardParts::picture(2, 0.75)};
    boards.push_back(mosaic);
    // Asked of Layouts instead of written as a number, so the expectations follow the layout's
    // width; the x of the section after it is derived from it too.
    const double moodboardWidth = Layouts::width(LayoutKind::blank, SectionKind::moodboard);
    expects.push_back({"pictures that fit: layout width, 800 high", 6, 14, Rect(160, 236, moodboardWidth, 800)});
    expects.push_back({"empty mosaic at its smallest", 6, 15, Rect(160 + moodboardWidth + 28, 236, 240, 260)});

    const std::vector<Board> back = stored(boards);
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.what);
        const Board& b = back.at(e.board);
        const SectionFrameMap frames = sectionFrames(b.sections, b);
        // Stops at a section that has no frame, so that it is reported as missing and not as a
        // wrong rectangle.
        ASSERT_TRUE(frames.contains(BoardParts::uid(e.section)));
        EXPECT_EQ(frames.value(BoardParts::uid(e.section)), e.frame);
    }
    // The row runs from 160 to the right edge of the third section, 916 + 500 = 1416, which is
    // 1256 wide.
    EXPECT_EQ(unionOfFrames(sectionFrames(back[0].sections, back[0])), Rect(160, 236, 1256, 800));
}

TEST_F(SectionFramesTest, EmptyBoardsAndWhatCountsAsArranged) {
    const Board empty = stored(BoardParts::board(1));
    EXPECT_TRUE(sectionFrames(empty.sections, empty).isEmpty());
    EXPECT_FALSE(sectionsArePlaced(empty.sections));
    EXPECT_TRUE(unionOfFrames({}).isNull());

    // A y without an x does not count as placed. One section is enough to make the whole list
    // count, and a box map does so even when it is empty, since having the map is what matters. A
    // stored height alone counts as well.
    BoardSection onlyY = BoardParts::section(1, SectionKind::idea);
    onlyY.y = 40;
    EXPECT_FALSE(sectionsArePlaced({onlyY, BoardParts::section(2, SectionKind::words)}));
    BoardSection onlyBoxes = BoardParts::section(3, SectionKind::brief);
    onlyBoxes.boxes = std::map<QString, BoxFrame>{};
    EXPECT_TRUE(sectionsArePlaced({onlyY, onlyBoxes}));
    EXPECT_TRUE(sectionsArePlaced({sized(4, SectionKind::idea, std::nullopt, 300)}));
}

TEST(SectionSize, PictureSectionsGrowToTheirPictures) {
    Board b = BoardParts::board(1);
    BoardSection refs = BoardParts::section(1, SectionKind::references);
    // 40 wide pictures do not fit four rows of the layout width: five rows.
    for (int i = 0; i < 40; ++i) refs.items.push_back(BoardParts::picture(i, 1.78));
    const double base = Layouts::width(b.layout, SectionKind::references);
    const double width = defaultSectionWidth(refs, b);
    // The expected call spells out the rule: five rows in a height of 766, never narrower than 420
    // or the layout width, never wider than 3600. The check after it makes sure the pictures and
    // not the lower bound decided the width.
    EXPECT_EQ(width, Mosaic::width(std::vector<double>(40, 1.78), 5, 766, std::max(base, 420.0), 3600));
    EXPECT_GT(width, base);
    const QSizeF size = mosaicSectionSize(refs, b);
    EXPECT_GT(size.height(), 800) << "the layout width is kept and the section grows";
    EXPECT_EQ(sectionHeight(refs, &b), size.height());
    EXPECT_EQ(sectionHeight(refs, nullptr), 800) << "without a board a picture section is measured like text";
    // 11 do not fit either, yet below 12 pictures the rows stay 4.
    refs.items.resize(11);
    const std::vector<double> eleven(11, 1.78);
    // Makes sure the eleven pictures really do not fit. If they did, the width below would say
    // nothing about how many rows are taken when the pictures overflow.
    ASSERT_FALSE(Mosaic::fill(eleven, 4, QSizeF(base, 766), 4));
    EXPECT_EQ(defaultSectionWidth(refs, b), Mosaic::width(eleven, 4, 766, std::max(base, 420.0), 3600));
    // Four and five rows have to give different widths, or the check before would pass with either
    // count.
    EXPECT_NE(Mosaic::width(eleven, 4, 766, std::max(base, 420.0), 3600),
              Mosaic::width(eleven, 5, 766, std::max(base, 420.0), 3600));
}

// A hero video whose aspect is no shape (negative, 0, not a number, endless:
// a damaged board, a size that could not be read) is laid out as a 16:9 one:
// its section's width, and its frame in the row alone or beside another,
// are those of a wide video, never of no size or below none.
TEST_F(SectionFramesTest, HeroVideosOfNoShapeAreLaidOutAsWideOnes) {
    const auto withHeroes = [](std::vector<HeroVideo> videos) {
        Board b = BoardParts::board(1);
        b.setHeroVideos(std::move(videos));
        b.sections = {BoardParts::section(1, SectionKind::hero)};
        return b;
    };
    // The reference videos have the same paths as the damaged ones, so whole maps of frames can be
    // compared and only the aspect could make them differ.
    const Board wide = withHeroes({BoardParts::video(QStringLiteral("/v/odd.mov"), 16.0 / 9)});
    const Board pair = withHeroes({BoardParts::video(QStringLiteral("/v/odd.mov"), 16.0 / 9),
                                   BoardParts::video(QStringLiteral("/v/b.mov"), 1)});
    const Rect area(0, 0, 900, 500);
    const double wideWidth = defaultSectionWidth(wide.sections[0], wide);
    // Without this, widths of 0 on both sides would compare as equal and the loop below would
    // prove nothing.
    ASSERT_GT(wideWidth, 0);
    // Negative ones as a board file holds them; the others as the reader or a
    // damaged file leaves them in memory.
    const std::vector<Board> read = stored(std::vector<Board>{
        withHeroes({BoardParts::video(QStringLiteral("/v/odd.mov"), -0.5)}),
        withHeroes({BoardParts::video(QStringLiteral("/v/odd.mov"), -3)})});
    // Pairs each board with the aspect it was made from, because the trace should name the odd
    // value. Only the negative ones have been through stored; the loop below adds the others as
    // built in memory.
    std::vector<std::pair<double, Board>> boards{{-0.5, read[0]}, {-3, read[1]}};
    for (const double aspect : {0.0, std::nan(""), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::infinity()})
        boards.emplace_back(aspect, withHeroes({BoardParts::video(QStringLiteral("/v/odd.mov"), aspect)}));
    for (const auto& [aspect, b] : boards) {
        SCOPED_TRACE(aspect);
        ASSERT_EQ(b.heroVideos().size(), 1u);
        EXPECT_EQ(b.heroVideos()[0].shownAspect(), 16.0 / 9);
        EXPECT_EQ(defaultSectionWidth(b.sections[0], b), wideWidth);
        EXPECT_EQ(sectionWidth(b.sections[0], b), wideWidth);
        EXPECT_EQ(heroVideoFrames(b, area), heroVideoFrames(wide, area));
        // Puts the odd video beside a square one, since the width and the frames of a pair depend
        // on both aspects. The video is taken from b, so the negative ones are those that were
        // read back.
        Board two = b;
        two.setHeroVideos({b.heroVideos()[0], BoardParts::video(QStringLiteral("/v/b.mov"), 1)});
        EXPECT_EQ(defaultSectionWidth(two.sections[0], two), defaultSectionWidth(pair.sections[0], pair));
        EXPECT_EQ(heroVideoFrames(two, area), heroVideoFrames(pair, area));
        // One sum tests three numbers at once: a single infinity or not-a-number among them makes
        // the whole sum non-finite.
        for (const auto& [box, r] : heroVideoFrames(two, area))
            EXPECT_TRUE(std::isfinite(r.x + r.width + r.height) && r.width > 0 && r.height > 0) << box.toStdString();
    }
}

TEST(BudgetMeasures, HeightsOfTheBudgetBlock) {
    struct Row {
        const char* what;
        std::function<void(Budget&)> change;
        double height;
    };
    const std::vector<Row> rows{
        {"three lines, nothing else", [](Budget&) {}, 236},
        {"no lines: the table's head and foot", [](Budget& b) { b.lines.clear(); }, 134},
        {"total line", [](Budget& b) { b.showTotalLine = true; }, 270},
        {"a summary box", [](Budget& b) { b.showSummary = true; }, 318},
        {"bar without a total", [](Budget& b) { b.showBar = true; }, 236},
        {"bar with a total of 0", [](Budget& b) { b.showBar = true; b.total = 0; }, 236},
        {"bar with a total", [](Budget& b) { b.showBar = true; b.total = 500; }, 256},
        {"group totals without amounts", [](Budget& b) { b.showGroupTotals = true; }, 236},
        {"group totals",
         [](Budget& b) {
             b.showGroupTotals = true;
             b.lines[0].amount = 40;
         },
         292},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Budget b = bareBudget(3);
        row.change(b);
        EXPECT_DOUBLE_EQ(budgetSectionHeight(b), row.height);
    }
}

// A client's block has no title row and only the lines it is shown; with none
// the plain total line stands in, unless the spent box says it with a total.
TEST(BudgetMeasures, HeightsOfTheReadOnlyBlock) {
    struct Row {
        const char* what;
        std::function<void(Budget&)> change;
        bool showLines;
        double height;
    };
    const auto filled = [](Budget& b) { b.lines[0].amount = 40; };
    // Blank lines and lines not shown both end at 66, the height with the plain total line. The
    // summary adds 82 to that, giving 148, unless its spent box is visible and there is a total:
    // then the total line goes too and 102 is left. The bar adds its 20 here as well, giving 122.
    const std::vector<Row> rows{
        {"totals only: the total line", [](Budget&) {}, false, 66},
        {"lines shown, all blank", [](Budget&) {}, true, 66},
        {"one filled line of three", filled, true, 92},
        {"one filled line and the total line",
         [&](Budget& b) {
             filled(b);
             b.showTotalLine = true;
         },
         true, 126},
        {"lines not shown, though filled", filled, false, 66},
        {"spent box and a total: no table",
         [](Budget& b) {
             b.showSummary = true;
             b.total = 500;
         },
         false, 102},
        {"spent box, total and bar",
         [](Budget& b) {
             b.showSummary = true;
             b.showBar = true;
             b.total = 500;
         },
         false, 122},
        {"spent box hidden: the total line",
         [](Budget& b) {
             b.showSummary = true;
             // Hiding just the spent box leaves the summary in place, so its 82 still count, but
             // nothing states the spending any more and the total line returns.
             b.hiddenBoxes = std::set<BudgetBox>{BudgetBox::spent};
             b.total = 500;
         },
         false, 148},
        {"spent box without a total", [](Budget& b) { b.showSummary = true; }, false, 148},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Budget b = bareBudget(3);
        row.change(b);
        EXPECT_DOUBLE_EQ(budgetSectionHeight(b, true, row.showLines), row.height);
    }
}

TEST(BudgetMeasures, ShownColumnsAndWidths) {
    using K = BudgetColumn::Kind;
    Budget b = Budget::starting();
    b.columns = {BudgetColumn(QStringLiteral("item"), K::item), BudgetColumn(QStringLiteral("group"), K::group),
                 BudgetColumn(QStringLiteral("amount"), K::amount), BudgetColumn(QStringLiteral("tax"), K::tax),
                 BudgetColumn(QStringLiteral("receipt"), K::receipt), BudgetColumn(QStringLiteral("note"), K::text)};
    const auto ids = [](const std::vector<BudgetColumn>& columns) {
        QStringList out;
        for (const BudgetColumn& c : columns) out << c.id;
        return out;
    };
    const QStringList all{"item", "group", "amount", "tax", "receipt", "note"};
    const QStringList noReceipts{"item", "group", "amount", "tax", "note"};
    // The owner's view shows the receipts. A read-only view leaves them out, both without a share
    // and with one whose second flag is false, and shows them only when that flag is true.
    EXPECT_EQ(ids(shownBudgetColumns(b, false, std::nullopt)), all);
    EXPECT_EQ(ids(shownBudgetColumns(b, true, std::nullopt)), noReceipts);
    EXPECT_EQ(ids(shownBudgetColumns(b, true, BudgetShare::make(true, false))), noReceipts);
    EXPECT_EQ(ids(shownBudgetColumns(b, true, BudgetShare::make(true, true))), all);

    // The amount, tax and receipt columns have fixed widths, 112 + 92 + 76 = 280. The other 320 is
    // divided among item, group and note in the ratio 11 : 6 : 7, so item gets 320 × 11 / 24 =
    // 146.67.
    const auto widths = budgetColumnWidths(b.columns, 600);
    EXPECT_EQ(widths.at(QStringLiteral("amount")), 112);
    EXPECT_EQ(widths.at(QStringLiteral("tax")), 92);
    EXPECT_EQ(widths.at(QStringLiteral("receipt")), 76);
    EXPECT_NEAR(widths.at(QStringLiteral("item")), 146.67, 0.01);
    EXPECT_NEAR(widths.at(QStringLiteral("group")), 80, 0.01);
    EXPECT_NEAR(widths.at(QStringLiteral("note")), 93.33, 0.01);

    // The fixed columns alone need 280, more than the 200 there is. They keep their widths and the
    // flexible ones drop to 0 instead of going negative, so the widths add up to more than was
    // asked for.
    const auto narrow = budgetColumnWidths(b.columns, 200);
    EXPECT_EQ(narrow.at(QStringLiteral("amount")), 112);
    EXPECT_EQ(narrow.at(QStringLiteral("item")), 0);
    EXPECT_EQ(narrow.at(QStringLiteral("note")), 0);
    EXPECT_TRUE(budgetColumnWidths({}, 600).empty());
}

TEST(ContentTest, SectionsByKind) {
    Board b = BoardParts::board(1);
    StudioSettings days;
    StudioSettings noDays;
    noDays.showShootDays = false;
    const TextMap blankGoal{{QStringLiteral("goal"), QStringLiteral(" \n\t ")}};
    const TextMap goal{{QStringLiteral("goal"), QStringLiteral("A film")}};
    const TextMap onlyDays{{QStringLiteral("days"), QStringLiteral("Monday")}};
    // The section under test is handed over on its own and is not added to the board. The two
    // flags put a brief section and a hero video on the board around it, as a hero's goal stops
    // counting once a brief is there while its video still counts.
    struct Row {
        const char* what;
        BoardSection section;
        bool withBrief, withHero;
        StudioSettings settings;
        bool content;
    };
    BoardSection withPicture = BoardParts::section(1, SectionKind::moodboard);
    withPicture.items = {BoardParts::picture(1, 1)};
    const std::vector<Row> rows{
        {"hero with a goal", BoardParts::section(1, SectionKind::hero, goal), false, false, days, true},
        {"hero goal only spaces", BoardParts::section(1, SectionKind::hero, blankGoal), false, false, days, false},
        {"hero goal beside a brief", BoardParts::section(1, SectionKind::hero, goal), true, false, days, false},
        {"hero video", BoardParts::section(1, SectionKind::hero), true, true, days, true},
        {"cover with its video", BoardParts::section(1, SectionKind::cover), false, true, days, true},
        {"cover title", BoardParts::section(1, SectionKind::cover, {{QStringLiteral("cover"), QStringLiteral("T")}}), false,
         false, days, true},
        {"brief wants", BoardParts::section(1, SectionKind::brief, {{QStringLiteral("wants"), QStringLiteral("Sun")}}), false,
         false, days, true},
        {"brief empty", BoardParts::section(1, SectionKind::brief), false, false, days, false},
        {"days shown", BoardParts::section(1, SectionKind::logistics, onlyDays), false, false, days, true},
        {"days hidden", BoardParts::section(1, SectionKind::logistics, onlyDays), false, false, noDays, false},
        {"kit", BoardParts::section(1, SectionKind::logistics, {{QStringLiteral("kit"), QStringLiteral("C")}}), false, false,
         noDays, true},
        {"pictures", withPicture, false, false, days, true},
        {"no pictures", BoardParts::section(1, SectionKind::cutdowns), false, false, days, false},
        {"body", BoardParts::section(1, SectionKind::hooks, {{QStringLiteral("body"), QStringLiteral("x")}}), false, false,
         days, true},
        {"goal is not a body", BoardParts::section(1, SectionKind::idea, goal), false, false, days, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each row, or a brief or video added for one case would carry over into
        // the next ones.
        Board with = b;
        if (row.withBrief) with.sections.push_back(BoardParts::section(2, SectionKind::brief));
        if (row.withHero) with.setHeroVideos({BoardParts::video(QStringLiteral("/v.mov"), 1.5)});
        EXPECT_EQ(sectionHasContent(row.section, with, row.settings), row.content);
    }
}

TEST(ContentTest, ShotListAndBudgetNeedTheirSwitches) {
    Board b(BoardParts::uid(1), QStringLiteral("B"), QString(), LayoutKind::production, Date::fromReference(790000000));
    const BoardSection shots = BoardParts::section(1, SectionKind::shots);
    ASSERT_FALSE(b.scenes.empty());
    b.scenes[0].shots[0].summary = QStringLiteral("Wide of the bay");
    EXPECT_FALSE(sectionHasContent(shots, b, {})) << "shot list not switched on";
    // Only the switch changes between the two checks, so the same summary is ignored before and
    // counted after. Later the summary is blanked and a picture is set as a frame, which is enough
    // by itself.
    b.showShotList = true;
    EXPECT_TRUE(sectionHasContent(shots, b, {}));
    b.scenes[0].shots[0].summary = QStringLiteral("  ");
    EXPECT_FALSE(sectionHasContent(shots, b, {}));
    b.scenes[0].shots.back().frame = BoardParts::picture(1, 1);
    EXPECT_TRUE(sectionHasContent(shots, b, {}));

    BoardSection budget = BoardParts::section(2, SectionKind::budget);
    budget.budget = Budget::starting();
    budget.budget->lines[0].amount = 100;
    EXPECT_FALSE(sectionHasContent(budget, b, {})) << "not shared";
    b.budgetShare = BudgetShare::totals();
    EXPECT_TRUE(sectionHasContent(budget, b, {}));
    // Back to a budget without amounts while the share stays on: sharing alone is not content,
    // there has to be something to show.
    budget.budget = Budget::starting();
    EXPECT_FALSE(sectionHasContent(budget, b, {}));
}

TEST(ContentTest, CardsByKind) {
    Board b(BoardParts::uid(1), QStringLiteral("B"), QString(), LayoutKind::production, Date::fromReference(790000000));
    FreeCard note = BoardParts::card(1, FreeKind::note, 0, 0);
    note.text = QStringLiteral(" \n ");
    FreeCard heading = BoardParts::card(2, FreeKind::heading, 0, 0);
    heading.text = QStringLiteral("Day one");
    FreeCard outer = BoardParts::card(3, FreeKind::column, 0, 0);
    FreeCard inner = BoardParts::card(4, FreeKind::column, 0, 0);
    inner.parent = outer.id;
    FreeCard deep = BoardParts::card(5, FreeKind::link, 0, 0);
    deep.parent = inner.id;
    FreeCard emptyColumn = BoardParts::card(6, FreeKind::column, 0, 0);
    FreeCard blankInEmpty = note;
    blankInEmpty.id = BoardParts::uid(7);
    blankInEmpty.parent = emptyColumn.id;
    FreeCard list = BoardParts::card(8, FreeKind::list, 0, 0);
    list.items = {ListItem{QStringLiteral(" "), false}};
    FreeCard swatch = BoardParts::card(9, FreeKind::swatch, 0, 0);
    swatch.text = QStringLiteral("#12AB9F");
    FreeCard badSwatch = swatch;
    badSwatch.text = QStringLiteral("teal");
    FreeCard shot = BoardParts::card(10, FreeKind::shot, 0, 0);
    // The card has text of its own and also points at a shot on the board. While that shot exists
    // its summary decides, blank or not; the copy below points at an id no shot has and falls back
    // to the text.
    shot.text = QStringLiteral("own text");
    shot.shot = b.scenes[0].shots[0].id;
    FreeCard lostShot = shot;
    lostShot.shot = BoardParts::uid(99);
    FreeCard place = BoardParts::card(11, FreeKind::place, 0, 0);
    place.media = BoardParts::picture(1, 1);
    FreeCard loopA = BoardParts::card(12, FreeKind::column, 0, 0);
    FreeCard loopB = BoardParts::card(13, FreeKind::column, 0, 0);
    // Each column is the other's parent, so a search through the cards inside a column would go
    // round for ever unless it remembers where it has been or stops at some depth.
    loopA.parent = loopB.id;
    loopB.parent = loopA.id;
    // The board holds copies, so later changes have to be made through b.free and not on the
    // variables above. The order matters as well: index 4, used at the end, is the card deep.
    b.free = {note, heading, outer, inner, deep, emptyColumn, blankInEmpty, list, swatch, shot, place, loopA, loopB};

    struct Row {
        const char* what;
        FreeCard card;
        bool content;
    };
    const std::vector<Row> rows{
        {"blank note", note, false},
        {"heading", heading, true},
        {"empty link", deep, false},
        {"column of empty cards", emptyColumn, false},
        {"board card", BoardParts::card(20, FreeKind::board, 0, 0), false},
        {"file card", BoardParts::card(21, FreeKind::file, 0, 0), false},
        {"list of blank items", list, false},
        {"swatch colour", swatch, true},
        {"swatch that is not a colour", badSwatch, false},
        {"shot with a blank summary, own text ignored", shot, false},
        {"shot gone: its own text", lostShot, true},
        {"place with a picture", place, true},
        {"columns whose parents loop", loopA, false},
        {"image without a picture", BoardParts::card(22, FreeKind::image, 0, 0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(cardHasContent(row.card, b), row.content);
    }
    // The same column is asked before and after the link inside its inner column gets a title, so
    // the change in the answer can only come from that card.
    EXPECT_FALSE(cardHasContent(outer, b));
    b.free[4].title = QStringLiteral("Site");
    EXPECT_TRUE(cardHasContent(outer, b)) << "a card two columns deep counts through both";
    // The card itself is left as it was. Its answer turns to true because the summary is looked up
    // on the board at each call.
    b.scenes[0].shots[0].summary = QStringLiteral("Wide");
    EXPECT_TRUE(cardHasContent(shot, b));
}
