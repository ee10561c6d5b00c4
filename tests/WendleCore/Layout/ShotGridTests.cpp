/*
 * Checks the grid of shot tiles three ways: the tile and heading frames ShotGrid computes for
 * given counts, the scenes shown when editing or read-only, and the shot found under a board
 * point. The helpers build a production board whose shots section has a known place and size, so
 * the expected figures can be worked out by hand. layout() picks a column count and place() lays
 * out a given one, and the first test holds the two against each other.
 */
#include "StoredBoard.h"

#include "WendleCore/Layout/ShotGrid.h"

#include <gtest/gtest.h>

using namespace wendle;

namespace {

// The id depends on n alone, so a second call with the same n gives a shot to compare ids with.
Shot gridShot(int n, const QString& summary = QStringLiteral("A shot")) {
    Shot shot = Board::blankShot();
    shot.id = BoardParts::uid(900 + n);
    shot.summary = summary;
    return shot;
}

ShotScene gridScene(int n, std::vector<Shot> shots) {
    ShotScene scene;
    scene.id = BoardParts::uid(800 + n);
    scene.title = QStringLiteral("Scene %1").arg(n);
    scene.shots = std::move(shots);
    return scene;
}

// A board whose shots section stands at the board's origin, sized so that
// `available` points are left to tiles and headings.
Board gridBoard(std::vector<ShotScene> scenes, double available = 1000) {
    Board b = BoardParts::board(1, LayoutKind::production);
    BoardSection shots = BoardParts::section(1, SectionKind::shots);
    shots.x = 0;
    shots.y = 0;
    shots.width = 600;
    shots.height = ShotGrid::kTitleBand + available + ShotGrid::kButtonRow;
    // The moodboard comes first in the list, so the shots section cannot be found by being the
    // first one; x = 2000 keeps the two apart on the board.
    b.sections = {BoardParts::section(2, SectionKind::moodboard), shots};
    b.sections[0].x = 2000;
    b.scenes = std::move(scenes);
    return b;
}

}  // namespace

// One case: the number of shots in each scene and the height on offer, then the expected result.
// Empty tileTops skips the tile-by-tile check, and a gridHeight of 0 skips the total height.
struct GridFigure {
    const char* name;
    std::vector<std::int64_t> counts;
    double height;
    std::vector<double> tileTops;
    std::vector<double> headingTops;
    double tileWidth;
    double tileHeight;
    int columns;
    double gridHeight;
};

// With three columns in a width of 600, a tile is (600 − 2 × 10) / 3 = 193.33 wide and 193.33 ×
// 0.75 + 38 = 183 high. Four shots take two rows, at 30 and at 30 + 183 + 10 = 223; the next
// heading is at 223 + 183 + 10 = 416, its tiles at 446, and the grid ends at 629. With 500 on
// offer that is too tall, so four columns are taken. Six is the last step, even when sixty tiles
// need 1157.5 points and 100 are given.
TEST(ShotGridTest, ColumnsTilesAndHeadingsFollowTheFigures) {
    const std::vector<GridFigure> figures = {
        {"four and two, room enough: three columns", {4, 2}, 1000, {30, 30, 30, 223, 446, 446}, {0, 416},
         580.0 / 3, 580.0 / 3 * 0.75 + 38, 3, 629},
        {"four and two, half the room: four columns", {4, 2}, 500, {30, 30, 30, 30, 214.875, 214.875}, {0, 184.875},
         142.5, 144.875, 4, 359.75},
        {"exactly the three-column height keeps three", {4, 2}, 629, {30, 30, 30, 223, 446, 446}, {0, 416},
         580.0 / 3, 580.0 / 3 * 0.75 + 38, 3, 629},
        {"two empty scenes", {0, 0}, 1000, {}, {0, 40}, 0, 0, 3, 70},
        {"one scene: no heading", {5}, 1000, {0, 0, 0, 193, 193}, {}, 580.0 / 3, 580.0 / 3 * 0.75 + 38, 3, 376},
        {"far too tall: six columns whatever", {60}, 100, {}, {}, 550.0 / 6, 550.0 / 6 * 0.75 + 38, 6, 0},
    };
    for (const GridFigure& f : figures) {
        SCOPED_TRACE(f.name);
        const ShotGrid::Layout laid = ShotGrid::layout(f.counts, 600, f.height);
        // Headings are asked for from two scenes up, matching the case of one scene without a
        // heading.
        const ShotGrid::Placement placed = ShotGrid::place(f.columns, f.counts, f.counts.size() >= 2, 600);
        EXPECT_EQ(laid, placed.layout) << "the chosen placement is the one with " << f.columns << " columns";
        if (f.gridHeight > 0) {
            EXPECT_DOUBLE_EQ(placed.height, f.gridHeight);
        }
        ASSERT_EQ(laid.headings.size(), f.headingTops.size());
        for (std::size_t i = 0; i < f.headingTops.size(); ++i)
            EXPECT_EQ(laid.headings[i], Rect(0, f.headingTops[i], 600, 24));
        if (!f.tileTops.empty()) {
            ASSERT_EQ(laid.tiles.size(), f.tileTops.size());
            for (std::size_t k = 0; k < f.tileTops.size(); ++k) {
                EXPECT_DOUBLE_EQ(laid.tiles[k].y, f.tileTops[k]) << "tile " << k;
                EXPECT_DOUBLE_EQ(laid.tiles[k].width, f.tileWidth);
                EXPECT_DOUBLE_EQ(laid.tiles[k].height, f.tileHeight);
            }
        } else if (f.counts.size() == 1) {
            // Reached by the case of sixty tiles alone: two empty scenes have no tile tops either,
            // but their two counts lead past both branches.
            ASSERT_EQ(laid.tiles.size(), 60u);
            EXPECT_DOUBLE_EQ(laid.tiles[6].y, f.tileHeight + 10) << "six to a row";
        }
    }
    EXPECT_EQ(ShotGrid::layout({}, 600, 1000), ShotGrid::Layout{}) << "no scene: nothing";
    EXPECT_EQ(ShotGrid::layout({0}, 600, 1000), ShotGrid::Layout{}) << "one empty scene: nothing";
    EXPECT_DOUBLE_EQ(ShotGrid::place(3, {4, 2}, true, 600).layout.tiles[3].x, 0) << "the fourth tile starts a row";
    EXPECT_DOUBLE_EQ(ShotGrid::place(3, {4, 2}, true, 600).layout.tiles[2].x, 2 * (580.0 / 3 + 10));
}

TEST(ShotGridTest, ReadOnlyLeavesOutBlankShotsAndTheScenesTheyEmpty) {
    // Blank words but a picture: this shot must stay, while shots 1, 2 and 5 have neither words
    // nor a picture.
    Shot framed = gridShot(3, QStringLiteral(" \n"));
    framed.frame = MediaItem(BoardParts::uid(5001), QStringLiteral("f.jpg"), 1.25, std::nullopt, false);
    const Board b = gridBoard({gridScene(1, {gridShot(1, QStringLiteral(" \n")), gridShot(2, QString())}),
                               gridScene(2, {gridShot(4), framed, gridShot(5, QStringLiteral("\t"))}),
                               gridScene(3, {})});
    const std::vector<ShotScene> editable = ShotGrid::visibleScenes(b, false);
    EXPECT_EQ(editable, b.scenes) << "editing shows every scene and shot";
    const std::vector<ShotScene> shown = ShotGrid::visibleScenes(b, true);
    ASSERT_EQ(shown.size(), 1u) << "a scene of blank shots and an empty scene are left out";
    EXPECT_EQ(shown[0].id, b.scenes[1].id);
    ASSERT_EQ(shown[0].shots.size(), 2u);
    EXPECT_EQ(shown[0].shots[0].id, gridShot(4).id);
    EXPECT_EQ(shown[0].shots[1].id, framed.id) << "a frame without words is not blank";
    EXPECT_EQ(shown[0].title, b.scenes[1].title);
}

TEST(ShotGridTest, HitTestsFindTheTileUnderABoardPoint) {
    // Scenes of four and two shots: three columns of 193.33 × 183 below a
    // heading; the content box begins 34 points down the section.
    const Board b = gridBoard({gridScene(1, {gridShot(1), gridShot(2), gridShot(3), gridShot(4)}),
                               gridScene(2, {gridShot(5), gridShot(6)})});
    const double w = 580.0 / 3, h = w * 0.75 + 38, top = 34;
    struct Hit {
        const char* name;
        Point at;
        std::optional<int> shot;
    };
    // Tiles own their left and top edges but not their right and bottom ones, so x = w is already
    // the gap and x = w + 10 the second tile.
    const std::vector<Hit> hits = {
        {"the first tile's top-left corner", {0, top + 30}, 1},
        {"the first tile's right edge lies in the gap", {w, top + 40}, std::nullopt},
        {"the second tile's left edge", {w + 10, top + 40}, 2},
        {"the first tile's bottom edge", {5, top + 30 + h}, std::nullopt},
        {"the second row", {5, top + 223}, 4},
        {"the second scene's last tile", {w + 15, top + 446 + 5}, 6},
        {"the title band", {5, 20}, std::nullopt},
        {"a heading", {5, top + 5}, std::nullopt},
        {"the second heading", {300, top + 420}, std::nullopt},
        {"the button row", {5, top + 1000 + 10}, std::nullopt},
        {"outside the section", {700, top + 40}, std::nullopt},
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.name);
        const std::optional<QUuid> found = ShotGrid::shotID(hit.at, b);
        if (hit.shot) {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, gridShot(*hit.shot).id);
        } else {
            EXPECT_FALSE(found);
        }
    }
    const Board empty = gridBoard({gridScene(1, {}), gridScene(2, {})});
    EXPECT_FALSE(ShotGrid::shotID({5, top + 35}, empty)) << "scenes without shots hold no tile";
}
