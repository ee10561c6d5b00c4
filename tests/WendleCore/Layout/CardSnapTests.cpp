/*
 * Checks the geometry of cards on a free layout: which card lies under a point, the box around the
 * cards, where spots and picture grids fall, and how rectangles snap, align and spread out. Most
 * tests build a few cards or rectangles with numbered ids and compare the results with worked
 * numbers. Two tests use random layouts instead and check rules that must hold whatever the
 * numbers are. Align and distribute return positions looked up by id, so ids must differ within a
 * case.
 */
#include "WendleCore/Layout/CardSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace wendle;

namespace {

// Pads n with zeros to the twelve decimal digits of the last group, so 3 gives an id ending in
// 000000000003, and the same n names the same card in each call.
QUuid snapUid(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

FreeCard snapCard(int n, FreeKind kind, double x, double y, double width = 100) {
    return FreeCard(snapUid(n), kind, x, y, width);
}

}  // namespace

TEST(FreeLayout, HitTestTakesTheLastTopLevelCardWithHalfOpenEdges) {
    // Card 1 spans 0 to 100 across, card 2 50 to 150 and card 3 60 to 160, so one point can lie in
    // several cards and list order decides. Card 4 covers the corner of card 1 and comes last, so
    // it would win there if children were not skipped.
    std::vector<FreeCard> cards{snapCard(1, FreeKind::note, 0, 0), snapCard(2, FreeKind::talent, 50, 0),
                                snapCard(3, FreeKind::column, 60, 10), snapCard(4, FreeKind::note, 0, 0)};
    cards[0].z = 99;           // stacking plays no part
    cards[3].parent = snapUid(3);  // inside a column: never hit
    const CardHeights heights{{snapUid(1), 40}};
    struct Row {
        Point p;
        std::optional<QUuid> excluding;
        std::optional<std::set<FreeKind>> kinds;
        std::optional<QUuid> hit;
    };
    // Unset kinds let every card through, while an empty set lets none through: the last row
    // misses although cards 1, 2 and 3 all lie under (70, 20).
    const std::vector<Row> rows{
        {{0, 0}, {}, {}, snapUid(1)},                 // left and top edges belong to the card
        {{100, 20}, {}, {}, snapUid(3)},              // right edge of 1 and 2? 2 spans 50..150: later 3 wins
        {{49.9, 39.9}, {}, {}, snapUid(1)},
        {{10, 40}, {}, {}, std::nullopt},         // bottom edge of the measured height
        {{55, 299}, {}, {}, snapUid(2)},              // a talent card is 300 high when not measured
        {{55, 300}, {}, {}, std::nullopt},
        {{70, 20}, snapUid(3), {}, snapUid(2)},
        {{70, 20}, {}, std::set<FreeKind>{FreeKind::column}, snapUid(3)},
        {{55, 5}, {}, std::set<FreeKind>{FreeKind::column}, std::nullopt},
        {{70, 20}, {}, std::set<FreeKind>{}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p.x << "," << row.p.y);
        EXPECT_EQ(FreeLayout::cardAt(row.p, cards, heights, row.excluding, row.kinds), row.hit);
    }
    const Rect b = FreeLayout::bounds(cards, heights);
    // The width comes from the column's right edge, 60 + 100, and the height from the unmeasured
    // talent card.
    EXPECT_EQ(b, Rect(0, 0, 160, 300));
    // Without a top-level card there is nothing to enclose and the result is null, which differs
    // from a rectangle of no size.
    EXPECT_TRUE(FreeLayout::bounds({}, heights).isNull());
    EXPECT_TRUE(FreeLayout::bounds({cards[3]}, heights).isNull());
    EXPECT_FALSE(Rect(0, 0, 0, 0).isNull());
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains({0, 0}));
    EXPECT_TRUE(Rect(10, 10, -10, -10).contains({0, 0})) << "edges are read normalised";
}

TEST(FreeLayout, SpotsCascadeAndDroppedPicturesFormAGrid) {
    // Index 0 lies 120 left of and 60 above the given point, index 1 is 26 further right and down,
    // and index 6 starts the cycle again.
    EXPECT_EQ(FreeLayout::spot({500, 300}, 0, FreeKind::note), (Point{380, 240}));
    EXPECT_EQ(FreeLayout::spot({500, 300}, 1, FreeKind::note), (Point{406, 266}));
    EXPECT_EQ(FreeLayout::spot({500, 300}, 6, FreeKind::note), FreeLayout::spot({500, 300}, 0, FreeKind::note));
    EXPECT_EQ(FreeLayout::spot({500, 300}, 7, FreeKind::swatch), FreeLayout::spot({500, 300}, 1, FreeKind::swatch));

    EXPECT_TRUE(FreeLayout::grid({}, {0, 0}, 20).empty());
    // Aspect is width over height. A single picture is centred on x and hangs down from y: 0.5
    // gives 200 x 400, starting at 500 - 200 / 2 = 400.
    EXPECT_EQ(FreeLayout::grid({0.5}, {500, 100}, 20), std::vector<Rect>{Rect(400, 100, 200, 400)});
    EXPECT_EQ(FreeLayout::grid({2}, {500, 100}, 20), std::vector<Rect>{Rect(350, 100, 300, 150)});
    // An aspect that is no shape lays out at 4:3, an absurd one within 1:20 to 20:1.
    const double inf = std::numeric_limits<double>::infinity();
    for (const double none : {0.0, -1.0, std::nan(""), inf, -inf})
        EXPECT_EQ(FreeLayout::grid({none}, {500, 100}, 20), std::vector<Rect>{Rect(350, 100, 300, 225)}) << none;
    EXPECT_EQ(FreeLayout::grid({1e9}, {500, 100}, 20), std::vector<Rect>{Rect(350, 100, 300, 15)});
    EXPECT_EQ(FreeLayout::grid({1e-9}, {500, 100}, 20), std::vector<Rect>{Rect(400, 100, 200, 4000)});
    // Six pictures stand in columns 240 wide, so the four unusable aspects give 240 x 3 / 4 = 180,
    // and the two clamped ones 240 / 20 = 12 and 240 x 20 = 4800.
    const std::vector<Rect> odd = FreeLayout::grid({std::nan(""), inf, 0, -3, 1e9, 1e-9}, {0, 0}, 20);
    const std::vector<double> heights{180, 180, 180, 180, 12, 4800};
    ASSERT_EQ(odd.size(), heights.size());
    for (std::size_t i = 0; i < odd.size(); ++i) EXPECT_DOUBLE_EQ(odd[i].height, heights[i]) << i;
    EXPECT_EQ(odd[3].y, 180 + 20);  // three columns: the second row under the first

    struct Row {
        std::size_t n;
        std::size_t columns;
    };
    // The counts sit at the ends of each step: 3 and 6 pictures take three columns, 7 and 10 four,
    // 11 and 16 five, and 17 and 40 both take six.
    for (const Row& row : std::vector<Row>{{2, 2}, {3, 3}, {6, 3}, {7, 4}, {10, 4}, {11, 5}, {16, 5}, {17, 6}, {40, 6}}) {
        SCOPED_TRACE(row.n);
        std::vector<double> aspects(row.n, 1.0);
        aspects[0] = 0.5;  // a tall first picture pushes the second row down
        const auto r = FreeLayout::grid(aspects, {1000, 0}, 20);
        ASSERT_EQ(r.size(), row.n);
        const double c = static_cast<double>(row.columns);
        // The block is centred on x = 1000 with gaps of 20: two columns take 2 x 240 + 20 = 500
        // and start at 750.
        const double left = 1000 - (c * 240 + (c - 1) * 20) / 2;
        for (std::size_t i = 0; i < row.n; ++i) {
            EXPECT_EQ(r[i].x, left + static_cast<double>(i % row.columns) * 260);
            EXPECT_EQ(r[i].width, 240);
        }
        // The first picture is 240 / 0.5 = 480 high. Without a second row the index below would
        // run past the end.
        if (row.n > row.columns) {
            EXPECT_EQ(r[row.columns].y, 480 + 20);
        }
    }
}

TEST(CardSnap, SnapsToTheNearestLineAndDrawsGuides) {
    const Rect moving(0, 0, 100, 50);
    EXPECT_EQ(CardSnap::snap(moving, {}, 5), CardSnap::Snap{});

    // x: the other's left edge 103 is 3 from the moving right edge (100): snaps exactly at the threshold.
    const std::vector<Rect> others{Rect(103, 200, 50, 50), Rect(103, -80, 10, 10)};
    auto s = CardSnap::snap(moving, others, 3);
    EXPECT_EQ(s.dx, 3);
    EXPECT_EQ(s.dy, 0);
    ASSERT_EQ(s.guides.size(), 1u);
    // The guide runs from the top of the second rectangle to the bottom of the first, taking in
    // the moving one at 0 to 50.
    EXPECT_EQ(s.guides[0], (CardSnap::Guide{true, 103, -80, 250})) << "every rectangle on the line widens the guide";
    EXPECT_TRUE(CardSnap::snap(moving, others, 2.999).guides.empty());

    // Both axes: the vertical guide first; of two candidates at the same distance the first met wins.
    s = CardSnap::snap(Rect(0, 0, 100, 50), {Rect(-2, 52, 10, 10), Rect(102, 48, 10, 10)}, 5);
    // Left edge 0 to -2 and right edge 100 to 102 are equally near, and the first rectangle
    // supplies the -2. Its top at 52 likewise beats the second one's 48 for the bottom edge at 50.
    EXPECT_EQ(s.dx, -2);
    EXPECT_EQ(s.dy, 2);
    ASSERT_EQ(s.guides.size(), 2u);
    EXPECT_TRUE(s.guides[0].vertical);
    EXPECT_FALSE(s.guides[1].vertical);
    EXPECT_EQ(s.guides[1].at, 52);
}

TEST(CardSnap, RandomLayoutsNeverSnapFartherThanTheThreshold) {
    std::mt19937 random(7);
    // Sizes down to -40 also send rectangles with swapped edges through the snapping.
    std::uniform_real_distribution<double> pos(-500, 500), size(-40, 300), thresh(0, 30);
    for (int round = 0; round < 300; ++round) {
        std::vector<Rect> others;
        for (int i = 0; i < 20; ++i) others.emplace_back(pos(random), pos(random), size(random), size(random));
        const Rect moving(pos(random), pos(random), size(random), size(random));
        const double t = thresh(random);
        const auto s = CardSnap::snap(moving, others, t);
        EXPECT_LE(std::abs(s.dx), t);
        EXPECT_LE(std::abs(s.dy), t);
        for (const auto& g : s.guides) EXPECT_LE(g.from, g.to);
        // Snapping again from where it landed moves it no more.
        const auto again = CardSnap::snap(moving.offset(s.dx, s.dy), others, t);
        // The tolerance absorbs rounding from adding the shift to the position.
        if (s.dx != 0) {
            EXPECT_NEAR(again.dx, 0, 1e-9);
        }
        if (s.dy != 0) {
            EXPECT_NEAR(again.dy, 0, 1e-9);
        }
    }
}

TEST(CardSnap, AlignAndDistribute) {
    const CardSnap::Placed three{{snapUid(1), Rect(0, 0, 100, 50)}, {snapUid(2), Rect(300, 100, 50, 20)},
                                 {snapUid(3), Rect(120, 40, 60, 100)}};
    using E = CardSnap::Edge;
    struct Row {
        E edge;
        Point second;  // where the 50 x 20 rectangle goes
    };
    // Alignment works against the box around all three, 0 to 350 across and 0 to 140 down, and
    // changes one axis only. Centre gives 175 - 25 = 150, middle gives 70 - 10 = 60.
    for (const Row& row : std::vector<Row>{{E::left, {0, 100}}, {E::centre, {150, 100}}, {E::right, {300, 100}},
                                           {E::top, {300, 0}}, {E::middle, {300, 60}}, {E::bottom, {300, 120}}}) {
        const auto m = CardSnap::align(three, row.edge);
        // Cards already on the line, such as card 1 for left, get an entry too.
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m.at(snapUid(2)), row.second);
    }
    EXPECT_TRUE(CardSnap::align({three[0]}, E::left).empty());
    EXPECT_EQ(CardSnap::edgeFromName("left"), E::left);
    EXPECT_FALSE(CardSnap::edgeFromName("Left"));

    // Two cards leave none in between to move, so the result is empty.
    EXPECT_TRUE(CardSnap::distribute({three[0], three[1]}, true).empty());
    auto d = CardSnap::distribute(three, true);
    // Span 0..350, sizes 210: gaps of 70.
    EXPECT_EQ(d.at(snapUid(1)), (Point{0, 0}));
    // Cards are taken by where they start, not in input order: card 3 comes before card 2 and
    // lands at 0 + 100 + 70 = 170.
    EXPECT_EQ(d.at(snapUid(3)), (Point{170, 40}));
    EXPECT_EQ(d.at(snapUid(2)), (Point{300, 100}));
    // Equal starts keep the input order.
    const CardSnap::Placed ties{{snapUid(1), Rect(0, 0, 10, 10)}, {snapUid(2), Rect(50, 0, 30, 10)},
                                {snapUid(3), Rect(50, 0, 10, 10)}, {snapUid(4), Rect(200, 0, 10, 10)}};
    d = CardSnap::distribute(ties, true);
    // The gap is (210 - 60) / 3 = 50, so card 2 goes to 60 and card 3 to 60 + 30 + 50 = 140.
    EXPECT_LT(d.at(snapUid(2)).x, d.at(snapUid(3)).x);
    // Overlapping cards longer than the span: a negative gap, applied.
    d = CardSnap::distribute({{snapUid(1), Rect(0, 0, 100, 10)}, {snapUid(2), Rect(50, 0, 100, 10)}, {snapUid(3), Rect(60, 0, 10, 10)}},
                             true);
    // The span ends at 70, where the card that starts last ends, not at the farthest edge, 150.
    // Card 2 goes to 0 + 100 - 70 = 30.
    EXPECT_EQ(d.at(snapUid(2)).x, 30) << "gap (70 - 210) / 2 = -70";
    EXPECT_EQ(d.at(snapUid(3)).x, 60);
}

TEST(CardSnap, DistributeKeepsBothEndsOnRandomLayouts) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> pos(-1000, 1000), size(0, 200);
    for (int round = 0; round < 200; ++round) {
        CardSnap::Placed rects;
        // Gives 3 to 11 cards, never fewer than distribute needs.
        const int n = 3 + round % 9;
        for (int i = 0; i < n; ++i) rects.push_back({snapUid(i), Rect(pos(random), pos(random), size(random), size(random))});
        for (bool across : {true, false}) {
            const auto d = CardSnap::distribute(rects, across);
            ASSERT_EQ(d.size(), rects.size());
            const auto key = [&](const Rect& r) { return across ? r.minX() : r.minY(); };
            const auto first = std::min_element(rects.begin(), rects.end(),
                                                [&](auto& a, auto& b) { return key(a.second) < key(b.second); });
            // The card that starts last ends where it ended.
            const auto lastStart = std::max_element(rects.begin(), rects.end(), [&](auto& a, auto& b) {
                return key(a.second) <= key(b.second);
            });
            const Point p0 = d.at(first->first), pn = d.at(lastStart->first);
            // The first card must keep its start, while the last one's end gets a wider tolerance
            // for rounding in sizes and gaps.
            EXPECT_DOUBLE_EQ(across ? p0.x : p0.y, key(first->second));
            EXPECT_NEAR(across ? pn.x + lastStart->second.w() : pn.y + lastStart->second.h(),
                        across ? lastStart->second.maxX() : lastStart->second.maxY(), 1e-6);
            // The axis that is not being spread must come back exactly as it went in.
            for (const auto& [id, r] : rects) EXPECT_EQ(across ? d.at(id).y : d.at(id).x, across ? r.minY() : r.minX());
        }
    }
}
