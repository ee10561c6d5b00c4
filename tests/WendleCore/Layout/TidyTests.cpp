/*
 * Checks the geometry of tidying a board: straightening a line's end, joining two cards with a
 * connector, and laying cards out in rows. readingOrder() fixes the sequence and rows() turns it
 * into places, returned in the order the cards were given. The first three tests use cases worked
 * by hand; the last adds random cards and checks the rules that rows must keep.
 */
#include "WendleCore/Layout/Tidy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

using namespace wendle;

namespace {

QUuid tidyUid(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

void expectNearPoint(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
}

}  // namespace

// Snapping turns the end about the start and keeps the length. (100, 5) is 0.05 radians off level,
// so a tolerance of 0.12 snaps it to (√10025, 0) = (100.1249, 0) and 0.04 leaves it. Force ignores
// the tolerance: (100, 60), at 31 degrees, goes to 45 with 116.619 / √2 = 82.4621 on both axes. A
// line as short as (3, 2) stays as it is even when forced.
TEST(LineSnap, StraightensToFortyFiveDegrees) {
    struct Row {
        Point to;
        bool force;
        double tolerance;
        Point expected;
        bool snapped;
    };
    const std::vector<Row> rows{
        {{3, 2}, true, 0.12, {3, 2}, false},
        {{100, 5}, false, 0.12, {100.1249, 0}, true},
        {{100, 5}, false, 0.04, {100, 5}, false},
        {{100, 30}, true, 0, {104.4031, 0}, true},
        {{100, 60}, true, 0, {82.4621, 82.4621}, true},
        {{-100, -5}, false, 0.12, {-100.1249, 0}, true},
        {{0, -50}, false, 0.12, {0, -50}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.to.x << "," << row.to.y);
        const auto r = LineSnap::snap({0, 0}, row.to, row.force, row.tolerance);
        EXPECT_EQ(r.snapped, row.snapped);
        expectNearPoint(r.point, row.expected);
    }
}

// Where the cards share a band of more than 16, the connector runs straight along its middle: 20
// to 100 is shared in the first case, so y = 60, and the ends stand 6 outside the edges at 100 and
// 200.
TEST(LineSnap, ConnectorsStandClearOfBothCards) {
    auto [a, b] = LineSnap::connect(Rect(0, 0, 100, 100), Rect(200, 20, 100, 100), 6);
    EXPECT_EQ(a, (Point{106, 60}));
    EXPECT_EQ(b, (Point{194, 60}));
    std::tie(a, b) = LineSnap::connect(Rect(200, 20, 100, 100), Rect(0, 0, 100, 100), 6);
    EXPECT_EQ(a, (Point{194, 60}));
    EXPECT_EQ(b, (Point{106, 60}));
    // A shared band of exactly 16 is not enough: centre toward centre.
    std::tie(a, b) = LineSnap::connect(Rect(0, 0, 100, 100), Rect(200, 84, 100, 100), 6);
    EXPECT_NE(a.y, b.y);
    std::tie(a, b) = LineSnap::connect(Rect(0, 0, 100, 100), Rect(20, 300, 100, 50), 6);
    EXPECT_EQ(a, (Point{60, 106}));
    EXPECT_EQ(b, (Point{60, 294}));
    // Diagonal neighbours: from centre toward centre, 6 outside each.
    std::tie(a, b) = LineSnap::connect(Rect(0, 0, 100, 100), Rect(300, 300, 100, 100), 6);
    expectNearPoint(a, {106, 106});
    expectNearPoint(b, {294, 294});
    std::tie(a, b) = LineSnap::connect(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), 6);
    EXPECT_EQ(a, (Point{5, 5}));
}

TEST(Tidy, RowsFollowReadingOrderAndWrap) {
    EXPECT_TRUE(Tidy::rows({}, {160, 0}, 2100, 24, 28).empty());
    // Tops within 40 read left to right; 41 apart, top first.
    const std::vector<Tidy::Card> cards{{tidyUid(1), Rect(500, 40, 200, 100)}, {tidyUid(2), Rect(0, 0, 300, 50)},
                                        {tidyUid(3), Rect(0, 81, 100, 30)}, {tidyUid(4), Rect(900, 0, 1000, 10)}};
    const auto order = Tidy::readingOrder(cards);
    std::vector<QUuid> ids;
    for (const auto& c : order) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<QUuid>{tidyUid(2), tidyUid(1), tidyUid(4), tidyUid(3)}));
    // Places come in the order the cards were given.
    const auto p = Tidy::rows(cards, {160, 10}, 1400, 24, 28);
    ASSERT_EQ(p.size(), 4u);
    // Card 2 takes 160 to 460, so card 1 starts at 460 + 24 = 484. The next row begins below the
    // tallest card of this one, 100 high, and card 3 follows there at 160 + 1000 + 24 = 1184.
    EXPECT_EQ(p[1], (Point{160, 10}));
    EXPECT_EQ(p[0], (Point{484, 10}));
    EXPECT_EQ(p[3], (Point{160, 10 + 100 + 28})) << "wraps: 708 + 1000 is past 1560";
    EXPECT_EQ(p[2], (Point{1184, 138}));
    // A card wider than the row stays at the origin and the next one wraps.
    const auto wide = Tidy::rows({{tidyUid(1), Rect(0, 0, 5000, 10)}, {tidyUid(2), Rect(9, 0, 10, 10)}}, {0, 0}, 100, 5, 5);
    EXPECT_EQ(wide, (std::vector<Point>{{0, 0}, {0, 15}}));
}

TEST(Tidy, RandomAndNonTransitiveInputsKeepEveryCardOnce) {
    // Tops 0, 30, 60: each pair of neighbours is one line, the outer two are not.
    const std::vector<Tidy::Card> chain{{tidyUid(1), Rect(200, 60, 10, 10)}, {tidyUid(2), Rect(100, 30, 10, 10)},
                                        {tidyUid(3), Rect(0, 0, 10, 10)}};
    // Closeness of tops does not carry over along the chain, so a comparison built on it alone is
    // no valid sort order. The order is left open here and the count must hold.
    EXPECT_EQ(Tidy::readingOrder(chain).size(), 3u);
    // Equal positions keep the input order.
    const auto ties = Tidy::readingOrder({{tidyUid(5), Rect(0, 0, 1, 1)}, {tidyUid(6), Rect(0, 0, 1, 1)}, {tidyUid(7), Rect(0, 0, 1, 1)}});
    EXPECT_EQ(ties[0].id, tidyUid(5));
    EXPECT_EQ(ties[2].id, tidyUid(7));

    std::mt19937 random(3);
    std::uniform_real_distribution<double> pos(0, 400), size(1, 300);
    for (int round = 0; round < 200; ++round) {
        std::vector<Tidy::Card> cards;
        for (int i = 0; i < 40; ++i) cards.push_back({tidyUid(i), Rect(pos(random), pos(random), size(random), size(random))});
        const double maxWidth = 200 + pos(random) * 3;
        const auto placed = Tidy::rows(cards, {160, 0}, maxWidth, 24, 28);
        ASSERT_EQ(placed.size(), cards.size());
        // Rows: each starts at the origin, and no card but a row's first passes the width.
        std::map<double, std::vector<std::pair<double, double>>> rows;  // y -> (x, width)
        // Cards of one row must have exactly the same y, since the map groups by it.
        for (std::size_t i = 0; i < cards.size(); ++i) rows[placed[i].y].push_back({placed[i].x, cards[i].frame.w()});
        for (auto& [y, row] : rows) {
            std::sort(row.begin(), row.end());
            EXPECT_EQ(row.front().first, 160);
            // Starts at 1 because a row's first card may be wider than the row; 1e-9 allows for
            // rounding in the sums.
            for (std::size_t i = 1; i < row.size(); ++i) EXPECT_LE(row[i].first + row[i].second, 160 + maxWidth + 1e-9);
        }
    }
}
