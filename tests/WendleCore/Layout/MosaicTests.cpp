/*
 * Checks how Mosaic splits pictures, given by their aspects, into rows and turns the rows into
 * frames. Two independent searches, an exhaustive one for up to nine pictures and a table over the
 * splits for up to 160, give the partitions that Mosaic::rows must match, ties included. The frame
 * tests compare hand-worked coordinates. The huge sections pass the size from grown on to section
 * with the same aspects, preferred rows and gap, since the last frame ends at the section's foot
 * only when both calls agree on the rows.
 */
#include "WendleCore/Layout/Mosaic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace wendle;
using Mosaic::Range;

namespace {

void expectFrame(const QRectF& f, double x, double y, double w, double h) {
    EXPECT_NEAR(f.x(), x, 1e-3);
    EXPECT_NEAR(f.y(), y, 1e-3);
    EXPECT_NEAR(f.width(), w, 1e-3);
    EXPECT_NEAR(f.height(), h, 1e-3);
}

// Every way to cut n pictures into k non-empty rows. Of the least cost, the one
// whose last row starts earliest wins, then the one whose row before starts
// earliest, and so on: "ties go to the smallest split" as the table keeps them.
// The aspects of the tests are sums of halves and quarters, so every row sum is
// exact and equal costs really are equal.
std::vector<Range> bruteForce(const std::vector<double>& a, std::int64_t k) {
    const auto n = static_cast<std::int64_t>(a.size());
    double total = 0;
    for (double x : a) total += x;
    const double target = total / static_cast<double>(k);
    std::vector<Range> best;
    double bestCost = std::numeric_limits<double>::infinity();
    std::vector<std::int64_t> cuts;  // the starts of rows 2 ... k
    auto laterCutsSmaller = [](const std::vector<Range>& x, const std::vector<Range>& y) {
        for (std::size_t r = x.size(); r-- > 0;)
            if (x[r].first != y[r].first) return x[r].first < y[r].first;
        return false;
    };
    // The list of cuts is shared by all depths of the recursion, so each push is undone once the
    // deeper call returns. Passing c + 1 down keeps the cuts rising and so no row empty. With k =
    // 1 the first call already has its k - 1 = 0 cuts and records the single row.
    std::function<void(std::int64_t)> walk = [&](std::int64_t from) {
        if (static_cast<std::int64_t>(cuts.size()) == k - 1) {
            std::vector<Range> rows;
            std::int64_t start = 0;
            for (std::int64_t c : cuts) {
                rows.push_back({start, c});
                start = c;
            }
            rows.push_back({start, n});
            double cost = 0;
            for (const Range& r : rows) {
                double s = 0;
                for (std::int64_t i = r.first; i < r.end; ++i) s += a[i];
                cost += (s - target) * (s - target);
            }
            // The first partition gets in on its cost alone, being below infinity. That matters
            // because best is still empty then, and laterCutsSmaller would index past its end.
            if (cost < bestCost || (cost == bestCost && laterCutsSmaller(rows, best))) {
                bestCost = cost;
                best = rows;
            }
            return;
        }
        // The upper bound leaves one picture for each row still to come: with five pictures in
        // three rows the first cut goes up to 5 - 2 = 3, the second up to 5 - 1 = 4.
        for (std::int64_t c = from; c <= n - (k - 1 - static_cast<std::int64_t>(cuts.size())); ++c) {
            cuts.push_back(c);
            walk(c + 1);
            cuts.pop_back();
        }
    };
    walk(1);
    return best;
}

double cost(const std::vector<double>& a, const std::vector<Range>& rows) {
    double total = 0;
    for (double x : a) total += x;
    const double target = total / static_cast<double>(rows.size());
    double c = 0;
    for (const Range& r : rows) {
        double s = 0;
        for (std::int64_t i = r.first; i < r.end; ++i) s += a[i];
        c += (s - target) * (s - target);
    }
    return c;
}

// An empty list counts as finite, so a call that answers unusable input with no frames passes.
bool allFinite(const std::vector<QRectF>& frames) {
    for (const QRectF& f : frames)
        if (!std::isfinite(f.x()) || !std::isfinite(f.y()) || !std::isfinite(f.width()) || !std::isfinite(f.height()))
            return false;
    return true;
}

}  // namespace

TEST(Mosaic, RowsAreTheBalancedPartition) {
    // The sum of 4 aims at 2 per row, met exactly by {1, 1} and {2}. The next calls pin the
    // clamping: 5 rows become one per picture, 0 and -4 become a single row.
    EXPECT_EQ(Mosaic::rows({1, 1, 2}, 2), (std::vector<Range>{{0, 2}, {2, 3}}));
    EXPECT_EQ(Mosaic::rows({1, 1, 2}, 5), (std::vector<Range>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(Mosaic::rows({1, 1, 2}, 0), (std::vector<Range>{{0, 3}}));
    EXPECT_EQ(Mosaic::rows({1, 1, 2}, -4), (std::vector<Range>{{0, 3}}));
    EXPECT_TRUE(Mosaic::rows({}, 3).empty());
    // Two equally good cuts: the earlier one.
    EXPECT_EQ(Mosaic::rows({1, 1, 1}, 2), (std::vector<Range>{{0, 1}, {1, 3}}));
}

TEST(Mosaic, RowsMatchABruteForceSearchOnRandomPictures) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> count(1, 9);
    // Aspects from a small set, so that equal costs (and ties) happen often.
    std::uniform_int_distribution<int> pick(0, 5);
    const double choices[] = {0.5, 0.75, 1, 1.25, 1.5, 2};
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<double> a(count(random));
        for (double& x : a) x = choices[pick(random)];
        const std::int64_t k = std::uniform_int_distribution<std::int64_t>(1, static_cast<std::int64_t>(a.size()))(random);
        const auto rows = Mosaic::rows(a, k);
        const auto expected = bruteForce(a, k);
        SCOPED_TRACE(::testing::PrintToString(a) + " in " + std::to_string(k));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(k));
        EXPECT_NEAR(cost(a, rows), cost(a, expected), 1e-9);
        EXPECT_EQ(rows, expected);
    }
}

// Larger sections than a brute force can try: every split tried for every
// row end, the earliest of equal costs kept. Quarters keep every sum exact.
TEST(Mosaic, RowsMatchEverySplitTriedOnLargerSections) {
    // Fills c[r][j] with the least cost of putting the first j pictures into r rows, and s[r][j]
    // with the start of the last of them. Entries build on those for r - 1, so r has to rise in
    // the outer loop. Only c[0][0] starts at 0; the infinite rest forces the first row to begin at
    // picture 0.
    const auto everySplit = [](const std::vector<double>& a, std::int64_t k) {
        const auto n = static_cast<std::int64_t>(a.size());
        std::vector<double> prefix(n + 1, 0);
        for (std::int64_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + a[i];
        const double target = prefix[n] / static_cast<double>(k);
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<std::vector<double>> c(k + 1, std::vector<double>(n + 1, inf));
        std::vector<std::vector<std::int64_t>> s(k + 1, std::vector<std::int64_t>(n + 1, 0));
        c[0][0] = 0;
        for (std::int64_t r = 1; r <= k; ++r)
            for (std::int64_t j = r; j <= n; ++j)
                for (std::int64_t i = r - 1; i < j; ++i) {
                    const double d = prefix[j] - prefix[i] - target;
                    // Strictly less, with i rising, keeps the earliest of equal starts. With <=
                    // the pictures {1, 1, 1} in two rows would split after the second instead of
                    // after the first.
                    if (d * d + c[r - 1][i] < c[r][j]) {
                        c[r][j] = d * d + c[r - 1][i];
                        s[r][j] = i;
                    }
                }
        std::vector<Range> rows(k);
        // Reads the rows back from the end: where one row starts, the row before it ends. The step
        // takes j from s[r][j] before lowering r; the other order would look in the wrong row of
        // the table.
        for (std::int64_t r = k, j = n; r >= 1; j = s[r][j], --r) rows[r - 1] = {s[r][j], j};
        return rows;
    };
    std::mt19937 random(31337);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<double> a(std::uniform_int_distribution<int>(10, 160)(random));
        for (double& x : a) x = 0.25 * std::uniform_int_distribution<int>(1, trial % 2 ? 3 : 12)(random);
        const std::int64_t k = std::uniform_int_distribution<std::int64_t>(1, 24)(random);
        SCOPED_TRACE(::testing::PrintToString(a) + " in " + std::to_string(k));
        // As many as 24 rows may be asked of only 10 pictures. Mosaic::rows gets the raw number
        // and has to clamp it itself; everySplit needs it clamped, as its table has no finite cost
        // for more rows than pictures.
        EXPECT_EQ(Mosaic::rows(a, k), everySplit(a, std::min<std::int64_t>(k, static_cast<std::int64_t>(a.size()))));
    }
}

// A moodboard of thousands of pictures lays out whole, down to the section's
// foot (how fast it does, against smaller sections, is the geometry benchmark's).
TEST(Mosaic, AHugeSectionLaysOutWhole) {
    std::vector<double> aspects;
    for (int i = 0; i < 6000; ++i) aspects.push_back(i % 3 ? 1.5 : 0.75);
    const QSizeF size = Mosaic::grown(aspects, 3, 900, 600, 4);
    const std::vector<QRectF> frames = Mosaic::section(aspects, 3, size, 4);
    ASSERT_EQ(frames.size(), aspects.size());
    EXPECT_NEAR(frames.back().bottom(), size.height(), 1e-6);
}

// Thousands of pictures of 100 by 1 and 1 by 100 points ask for hundreds of
// rows, whose search tables would take hundreds of megabytes (gigabytes for
// a few times more). Such a section still lays out whole, one justified frame per
// picture, every row ending where the running sum comes nearest its share.
TEST(Mosaic, AHugeSectionOfExtremeAspectsIsSplitByItsRunningSum) {
    std::vector<double> aspects;
    for (int i = 0; i < 20000; ++i) aspects.push_back(i % 2 ? 0.01 : 100);
    const std::int64_t k = Mosaic::grownRows(aspects, 3);
    ASSERT_EQ(k, 791);
    const std::vector<Range> rows = Mosaic::rows(aspects, k);
    ASSERT_EQ(rows.size(), 791u);
    std::vector<double> prefix{0};
    for (double a : aspects) prefix.push_back(prefix.back() + a);
    // The aspects sum to 10000 × 100.01 = 1000100, a share of about 1264.35 for each of 791 rows.
    // The first row should end after 25 pictures, at 1300.12 and 35.77 off; 24 pictures would
    // reach 1200.12, 64.23 off.
    const double share = prefix.back() / static_cast<double>(k);
    std::int64_t at = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(rows[r].first, at);
        ASSERT_GT(rows[r].end, rows[r].first);
        at = rows[r].end;
        if (r + 1 == rows.size()) break;
        const double wanted = share * static_cast<double>(r + 1), end = prefix[std::size_t(at)];
        // No other end of the row (keeping one picture for each row after it) comes nearer.
        for (const std::int64_t other : {at - 1, at + 1}) {
            // The running sum only rises, so an end at least as near as both its neighbours is as
            // near as any. Skipped are neighbours that would empty this row or leave no picture
            // after it.
            if (other <= rows[r].first || other >= static_cast<std::int64_t>(aspects.size())) continue;
            EXPECT_LE(std::abs(end - wanted), std::abs(prefix[std::size_t(other)] - wanted)) << other;
        }
    }
    EXPECT_EQ(at, 20000);

    const QSizeF size = Mosaic::grown(aspects, 3, 900, 600, 4);
    const std::vector<QRectF> frames = Mosaic::section(aspects, 3, size, 4);
    ASSERT_EQ(frames.size(), aspects.size());
    EXPECT_TRUE(allFinite(frames));
    EXPECT_NEAR(frames.back().bottom(), size.height(), 1e-6);
    for (const Range& row : rows) EXPECT_NEAR(frames[std::size_t(row.end - 1)].right(), size.width(), 1e-6);
}

TEST(Mosaic, LayoutJustifiesRowsToFillTheSize) {
    // At full width the rows {1, 1} and {2} would be (400 - 4) / 2 = 198 and 400 / 2 = 200 high,
    // 398 together. Only 300 - 4 = 296 is there, so the heights shrink by 296 / 398 to 147.256 and
    // 148.744 while the widths stay.
    const auto frames = Mosaic::layout({1, 1, 2}, 2, QSizeF(400, 300), 4);
    ASSERT_EQ(frames.size(), 3u);
    expectFrame(frames[0], 0, 0, 198, 147.256);
    expectFrame(frames[1], 202, 0, 198, 147.256);
    expectFrame(frames[2], 0, 151.256, 400, 148.744);
    EXPECT_TRUE(Mosaic::layout({}, 2, QSizeF(400, 300), 4).empty());
}

TEST(Mosaic, FillFlowsPicturesAndSlotsIntoFixedRows) {
    const double h = (300 - 2 * 4) / 3.0;
    // Rows are 97.333 high, and four squares would need 4 × 97.333 + 3 × 4 = 401.33, so the fourth
    // drops to the second row. The result lists the pictures first and then the empty slots: 4
    // pictures, 3 slots beside the fourth and 4 in the last row make 11.
    const auto four = Mosaic::fill({1, 1, 1, 1}, 3, QSizeF(400, 300), 4);
    ASSERT_TRUE(four);
    ASSERT_EQ(four->size(), 11u);
    for (int i = 0; i < 3; ++i) expectFrame((*four)[i], i * (h + 4), 0, h, h);  // ratio above 1.25: not stretched
    expectFrame((*four)[3], 0, h + 4, h, h);
    const double after = (400 - (h + 4) - 2 * 4) / 3;
    for (int i = 0; i < 3; ++i) expectFrame((*four)[4 + i], h + 4 + i * (after + 4), h + 4, after, h);
    EXPECT_NEAR(after, 96.889, 1e-3);
    for (int i = 0; i < 4; ++i) expectFrame((*four)[7 + i], i * 101, 2 * (h + 4), 97, h);

    const auto wide = Mosaic::fill({10}, 3, QSizeF(300, 300), 4);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size(), 7u);
    expectFrame((*wide)[0], 0, 0, 300, h);  // capped at the width, no slot after it

    // A row close enough to the width is stretched to it.
    const auto stretched = Mosaic::fill({1.7, 1.7, 2}, 2, QSizeF(400, 200), 4);
    ASSERT_TRUE(stretched);
    EXPECT_NEAR((*stretched)[1].right(), 400, 1e-9);

    const auto empty = Mosaic::fill({}, 2, QSizeF(400, 300), 4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 6u);  // two rows of round(400 / 148) slots
    // Three ways to get no value: no width, rows of (8 - 2 × 4) / 3 = 0 height, and too many
    // pictures, here 20 squares where each of the three rows has room for three.
    EXPECT_FALSE(Mosaic::fill({1}, 3, QSizeF(0, 300), 4));
    EXPECT_FALSE(Mosaic::fill({1}, 3, QSizeF(400, 8), 4));
    EXPECT_FALSE(Mosaic::fill(std::vector<double>(20, 1), 3, QSizeF(400, 300), 4));
    // ... and the section then lays them out in grown rows.
    const auto section = Mosaic::section(std::vector<double>(20, 1), 3, QSizeF(400, 300), 4);
    EXPECT_EQ(section.size(), 20u);
    EXPECT_EQ(Mosaic::grownRows(std::vector<double>(20, 1), 3), 4);
}

TEST(Mosaic, GrowingSizingAndRowCounts) {
    // Three rows in 300 are 97.333 high. At that height five rows of eight squares measure 806.67
    // by 502.67 with their gaps, which becomes 807 by 503.
    EXPECT_EQ(Mosaic::grown(std::vector<double>(40, 1), 3, 400, 300, 4), QSizeF(807, 503));
    EXPECT_EQ(Mosaic::grown({1, 1}, 3, 400, 300, 4), QSizeF(400, 300));  // already fits
    EXPECT_EQ(Mosaic::grown({}, 3, 400, 300, 4), QSizeF(400, 300));
    // The aspects sum to 15, so three rows hold 5 each and, at 300 / 3 = 100 high, are 500 wide.
    // One row would need 15 × 300 = 4500 and stops at the maximum.
    EXPECT_DOUBLE_EQ(Mosaic::width(std::vector<double>(10, 1.5), 3, 300, 240, 1200), 500);
    EXPECT_DOUBLE_EQ(Mosaic::width(std::vector<double>(10, 1.5), 1, 300, 240, 1200), 1200);
    EXPECT_DOUBLE_EQ(Mosaic::width({1}, 3, 300, 240, 200), 240);  // min wins over max
    EXPECT_DOUBLE_EQ(Mosaic::width({}, 3, 300, 240, 1200), 240);
    EXPECT_DOUBLE_EQ(Mosaic::width({1}, 0, 300, 240, 1200), 240);

    // Pairs of a picture count and the rows expected when 3 are preferred. A row is added at 28,
    // 44 and 60, steps of 16, and 1000 pictures still get 6.
    const std::vector<std::pair<std::int64_t, std::int64_t>> counts{{0, 3}, {27, 3}, {28, 4}, {43, 4}, {44, 5},
                                                                     {59, 5}, {60, 6}, {1000, 6}};
    for (const auto& [items, rows] : counts) EXPECT_EQ(Mosaic::rowCount(items, 3), rows) << items;
    EXPECT_EQ(Mosaic::rowCount(0, -2), 1);
    EXPECT_EQ(Mosaic::rowCount(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()), 6);
    EXPECT_EQ(Mosaic::rowCount(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()), 1);
}

TEST(Mosaic, UnusableInputGivesFiniteFramesOrNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Each set breaks the arithmetic in another way: a sum of zero, negative shapes, finite
    // aspects whose sum overflows, not-a-number, infinities that cancel into not-a-number, and a
    // value so small that dividing by it overflows. Each holds three aspects, which the checks
    // against 3 below rely on.
    const std::vector<std::vector<double>> aspectSets{
        {0, 0, 0}, {-1, 2, -3}, {1e308, 1e308, 1}, {nan, 1, nan}, {inf, -inf, 1}, {1e-320, 1, 1},
    };
    const std::vector<std::int64_t> preferred{3, 1, 0, -5, std::numeric_limits<std::int64_t>::max(),
                                              std::numeric_limits<std::int64_t>::min()};
    const std::vector<QSizeF> sizes{QSizeF(400, 300), QSizeF(1e308, 300), QSizeF(400, 1e308), QSizeF(0, 0)};
    for (const auto& aspects : aspectSets) {
        for (std::int64_t p : preferred) {
            for (const QSizeF& size : sizes) {
                for (double gap : {4.0, 0.0}) {
                    SCOPED_TRACE(::testing::PrintToString(aspects) + " preferred " + std::to_string(p) + " size " +
                                 std::to_string(size.width()) + "x" + std::to_string(size.height()) + " gap " +
                                 std::to_string(gap));
                    if (auto f = Mosaic::fill(aspects, p, size, gap)) {
                        EXPECT_TRUE(allFinite(*f));
                    }
                    const auto l = Mosaic::layout(aspects, p, size, gap);
                    EXPECT_TRUE(allFinite(l));
                    const auto s = Mosaic::section(aspects, p, size, gap);
                    EXPECT_TRUE(allFinite(s));
                    const QSizeF g = Mosaic::grown(aspects, p, size.width(), size.height(), gap);
                    EXPECT_TRUE(std::isfinite(g.width()) && std::isfinite(g.height()));
                    EXPECT_GE(g.width(), size.width());
                    EXPECT_GE(g.height(), size.height());
                    EXPECT_TRUE(std::isfinite(Mosaic::width(aspects, p, size.height(), 240, 1200)));
                    const auto rows = Mosaic::rows(aspects, p);
                    ASSERT_FALSE(rows.empty());
                    EXPECT_EQ(rows.front().first, 0);
                    EXPECT_EQ(rows.back().end, 3);
                }
            }
        }
    }
    // An ordinary section with broken aspects still shows every picture.
    for (const auto& aspects : aspectSets) {
        const auto shown = Mosaic::section(aspects, 3, QSizeF(400, 300), 4);
        // At least three, not exactly three, because empty slots may follow the pictures. The
        // pictures come first, so frames 0 to 2 are theirs.
        ASSERT_GE(shown.size(), 3u);
        EXPECT_TRUE(allFinite(shown));
        for (int i = 0; i < 3; ++i) EXPECT_GT(shown[i].width(), 0) << ::testing::PrintToString(aspects);
    }
}
