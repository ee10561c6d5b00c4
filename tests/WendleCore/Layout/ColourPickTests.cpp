#include "WendleCore/Layout/ColourPick.h"

#include <gtest/gtest.h>

#include <random>

using namespace wendle;
using ColourPick::Colour;

namespace {

// `count` samples scattered at most `spread` around `centre`, in a fixed order.
std::vector<Colour> cloud(Colour centre, int count, double spread, std::mt19937& random) {
    std::uniform_real_distribution<double> jitter(-spread, spread);
    std::vector<Colour> out;
    for (int i = 0; i < count; ++i)
        out.push_back({centre.r + jitter(random), centre.g + jitter(random), centre.b + jitter(random)});
    return out;
}

void expectNear(const Colour& a, const Colour& b, double within) {
    EXPECT_NEAR(a.r, b.r, within);
    EXPECT_NEAR(a.g, b.g, within);
    EXPECT_NEAR(a.b, b.b, within);
}

}  // namespace

TEST(ColourPick, FindsKnownClustersLargestFirst) {
    std::mt19937 random(7);
    const Colour red{0.8, 0.1, 0.1}, sky{0.3, 0.6, 0.9}, ink{0.05, 0.05, 0.1};
    // In blocks: the seeds (at 100, 300, 500, 700 and 900) fall twice in red,
    // twice in sky and once in ink.
    std::vector<Colour> samples = cloud(red, 500, 0.03, random);
    for (const Colour& c : cloud(sky, 300, 0.03, random)) samples.push_back(c);
    for (const Colour& c : cloud(ink, 200, 0.03, random)) samples.push_back(c);
    const auto colours = ColourPick::dominant(samples, 5, 12);
    // Red and sky are each split in two halves whose centres are near each
    // other, so one half of each is left out; a red half still outnumbers ink.
    ASSERT_EQ(colours.size(), 3u);
    expectNear(colours[0], red, 0.03);
    expectNear(colours[1], ink, 0.03);
    expectNear(colours[2], sky, 0.03);
}

TEST(ColourPick, SeedsRoundsAndEmptyClusters) {
    const Colour grey{0.5, 0.5, 0.5};
    std::vector<Colour> ramp;
    for (int i = 0; i < 10; ++i) ramp.push_back({i / 10.0, i / 10.0, i / 10.0});

    EXPECT_TRUE(ColourPick::dominant({}, 5, 12).empty());
    EXPECT_TRUE(ColourPick::dominant(ramp, 0, 12).empty());
    EXPECT_TRUE(ColourPick::dominant(ramp, -1, 12).empty());
    // No round: everything counts for the first seed, at floor(10 / 4) = 2.
    EXPECT_EQ(ColourPick::dominant(ramp, 2, 0), (std::vector<Colour>{ramp[2]}));
    EXPECT_EQ(ColourPick::dominant(ramp, 2, -3), (std::vector<Colour>{ramp[2]}));  // negative: no round either
    EXPECT_EQ(ColourPick::dominant(std::vector<Colour>(10, grey), 5, 12), (std::vector<Colour>{grey}));
    // More clusters than samples: the repeated seeds stay empty and are left out.
    const auto three = ColourPick::dominant({{0, 0, 0}, {1, 1, 1}, {1, 0, 0}}, 5, 4);
    EXPECT_EQ(three, (std::vector<Colour>{{0, 0, 0}, {1, 1, 1}, {1, 0, 0}}));
}

TEST(ColourPick, TiesAndNearDuplicates) {
    // Two clusters of two: the lower index (the earlier seed) first.
    const std::vector<Colour> pairs{{0.9, 0.9, 0.9}, {0.9, 0.9, 0.9}, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}};
    EXPECT_EQ(ColourPick::dominant(pairs, 2, 3), (std::vector<Colour>{{0.9, 0.9, 0.9}, {0.1, 0.1, 0.1}}));

    // Centres 0.05 apart in total: only the larger cluster is kept. (Clusters
    // of one and two equal samples, so that their means are exact.)
    const Colour a{0, 0, 0}, near{0.05, 0, 0}, apart{0.08, 0, 0};
    EXPECT_EQ(ColourPick::dominant({near, a, near}, 2, 3), (std::vector<Colour>{near}));
    // 0.08 apart: both.
    EXPECT_EQ(ColourPick::dominant({apart, a, apart}, 2, 3), (std::vector<Colour>{apart, a}));
}
