#include "WendleCore/Layout/SectionSnap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wendle;
namespace Snap = wendle::SectionSnap;

TEST(SectionSnap, TheReachIsThreeScreenPointsWithAFloorOnTheZoom) {
    EXPECT_DOUBLE_EQ(Snap::reach(0.1), 20);   // 3 / 0.15
    EXPECT_DOUBLE_EQ(Snap::reach(2.0), 1.5);
    EXPECT_DOUBLE_EQ(Snap::reach(1.0), 3);
    EXPECT_DOUBLE_EQ(Snap::reach(1.0, true), 0);
    EXPECT_DOUBLE_EQ(Snap::reach(std::nan("")), 20);  // as the floor
}

TEST(SectionSnap, MovesLineUpWithinTheReachOrTheStandardGap) {
    const Rect other(0, 0, 400, 300);
    const Rect dragged(0, 500, 300, 300);
    struct Case {
        const char* name;
        double dx, dy, reach;
        Rect expected;
    };
    const Case cases[] = {
        // Left edge 2 past the other's right edge + 28: lands exactly 28 away;
        // the top edges 2 apart line up too.
        {"gap at 100%", 430, -498, 3, Rect(428, 0, 300, 300)},
        // At 200 % the reach is 1.5 board points: 2 off stays where the pointer put it.
        {"out of reach at 200%", 430, -498, Snap::reach(2.0), Rect(430, 2, 300, 300)},
        // At 10 % the reach is 20: 15 off still snaps.
        {"far reach at 10%", 443, -485, Snap::reach(0.1), Rect(428, 0, 300, 300)},
        // Snapping held off.
        {"held off", 443, -485, Snap::reach(0.1, true), Rect(443, 15, 300, 300)},
        // More than 320 away on an axis: nothing near to snap to.
        {"too far", 730, 0, 20, Rect(730, 500, 300, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Snap::moved(dragged, c.dx, c.dy, {other}, c.reach), c.expected);
    }
}

TEST(SectionSnap, AMoveOfEqualSizeKeepsTheFirstTried) {
    // Left edge 2 right of A's left edge and 2 left of B's left edge: A was tried first.
    const Rect a(100, 0, 300, 300), b(104, 400, 300, 300);
    const Rect r = Snap::snapFrame(Rect(102, 900, 300, 300), {a, b}, 3, 28);
    EXPECT_DOUBLE_EQ(r.x, 100);
    const Rect reversed = Snap::snapFrame(Rect(102, 900, 300, 300), {b, a}, 3, 28);
    EXPECT_DOUBLE_EQ(reversed.x, 104);
    EXPECT_EQ(Snap::snapFrame(Rect(5, 5, 10, 10), {}, 3, 28), Rect(5, 5, 10, 10));
}

TEST(SectionSnap, ResizingKeepsTheCornerSnapsTheFarEdgesAndStopsAtTheSmallestSize) {
    const Rect frame(100, 100, 400, 400);
    const Rect other(600, 100, 300, 500);
    // The right edge at 570 comes 2 short of the other's left edge − 28.
    EXPECT_EQ(Snap::resized(frame, 70, 0, {other}, 3), Rect(100, 100, 472, 400));
    // Bottom edge 598 snaps to the other's bottom edge 600.
    EXPECT_EQ(Snap::resized(frame, 0, 98, {other}, 3), Rect(100, 100, 400, 500));
    EXPECT_EQ(Snap::resized(frame, -1000, -1000, {}, 3), Rect(100, 100, Snap::kMinWidth, Snap::kMinHeight));
}

TEST(SectionSnap, NearFramesAreCloserThanTheDistanceOnBothAxes) {
    const Rect r(0, 0, 100, 100);
    const std::vector<Rect> others{Rect(419, 0, 10, 10), Rect(420, 0, 10, 10), Rect(50, 50, 10, 10), Rect(200, 419, 5, 5)};
    const std::vector<Rect> near = Snap::framesNear(others, r, 320);
    ASSERT_EQ(near.size(), 3u);
    EXPECT_EQ(near[0], others[0]);
    EXPECT_EQ(near[1], others[2]);
    EXPECT_EQ(near[2], others[3]);
}
