#include "WendleUI/Canvas/LiftSpring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace wendle;

namespace {

// The spring's equation stepped in small steps, as a check on its closed form:
// x'' = −ω²(x − target) − 2ζω x', with ω = 2π ÷ response.
struct SteppedSpring {
    double x, v, target;
    void run(double seconds) {
        const double omega = 2 * std::numbers::pi / LiftSpring::kResponse, zeta = LiftSpring::kDamping;
        constexpr double dt = 1e-6;
        for (double t = 0; t < seconds; t += dt) {
            const double a = -omega * omega * (x - target) - 2 * zeta * omega * v;
            v += a * dt;
            x += v * dt;
        }
    }
};

}  // namespace

// From rest to lifted: the curve follows the damped spring of response 0.22 s
// and damping 0.78, overshoots once by e^(−πζ/√(1−ζ²)) (about 2 %), comes to
// rest on the target within half a second and stays there.
TEST(LiftSpring, EasesInAsTheDampedSpringAndRestsOnItsTarget) {
    EXPECT_DOUBLE_EQ(LiftSpring::kResponse, 0.22);
    EXPECT_DOUBLE_EQ(LiftSpring::kDamping, 0.78);
    LiftSpring spring(0);
    spring.aim(1, 10);
    EXPECT_DOUBLE_EQ(spring.value(10), 0);
    EXPECT_DOUBLE_EQ(spring.speed(10), 0);
    SteppedSpring stepped{0, 0, 1};
    double done = 0;
    for (const double t : {0.02, 0.05, 0.1, 0.15, 0.25}) {
        SCOPED_TRACE(t);
        stepped.run(t - done);
        done = t;
        EXPECT_NEAR(spring.value(10 + t), stepped.x, 1e-4);
        EXPECT_NEAR(spring.speed(10 + t), stepped.v, 1e-2);
    }
    // The one overshoot, at half a damped swing.
    const double zeta = LiftSpring::kDamping, omega = 2 * std::numbers::pi / LiftSpring::kResponse;
    const double peak = std::numbers::pi / (omega * std::sqrt(1 - zeta * zeta));
    EXPECT_NEAR(spring.value(10 + peak) - 1, std::exp(-std::numbers::pi * zeta / std::sqrt(1 - zeta * zeta)), 1e-9);
    EXPECT_NEAR(spring.value(10 + peak) - 1, 0.02, 0.001);
    // Rising all the way to the peak, never past it later.
    double before = 0;
    for (double t = 0.005; t < peak; t += 0.005) {
        EXPECT_GT(spring.value(10 + t), before);
        before = spring.value(10 + t);
    }
    for (double t = peak; t < 1; t += 0.005) EXPECT_LE(spring.value(10 + t), spring.value(10 + peak));
    EXPECT_FALSE(spring.settled(10.2));
    EXPECT_TRUE(spring.settled(10.5));
    for (const double t : {10.5, 11.0, 60.0}) {
        EXPECT_EQ(spring.value(t), 1);
        EXPECT_EQ(spring.speed(t), 0);
    }
}

// A lift cut short by a drop turns back from where it stands at the speed it
// had (no jump in place or speed), comes down to rest and stays there; aimed
// at where it rests, it does not move.
TEST(LiftSpring, ADropMidLiftTurnsBackSmoothlyFromWhereItIs) {
    LiftSpring spring(0);
    spring.aim(1, 0);
    const double cut = 0.06, before = spring.value(cut), speed = spring.speed(cut);
    ASSERT_GT(before, 0.1);
    ASSERT_LT(before, 0.9);
    ASSERT_GT(speed, 0);
    spring.aim(0, cut);
    EXPECT_DOUBLE_EQ(spring.value(cut), before);
    EXPECT_DOUBLE_EQ(spring.speed(cut), speed);
    // Still rising a moment after the drop, then falling: a smooth turn.
    EXPECT_GT(spring.value(cut + 0.002), before);
    EXPECT_LT(spring.value(cut + 0.1), before);
    EXPECT_NEAR(spring.value(cut + 1e-4), before + speed * 1e-4, 1e-4);
    // The same path as the stepped equation from that place and speed.
    SteppedSpring stepped{before, speed, 0};
    stepped.run(0.1);
    EXPECT_NEAR(spring.value(cut + 0.1), stepped.x, 1e-4);
    EXPECT_TRUE(spring.settled(cut + 0.6));
    EXPECT_EQ(spring.value(cut + 0.6), 0);
    EXPECT_EQ(spring.value(cut + 5), 0);

    LiftSpring resting(1);
    resting.aim(1, 3);
    EXPECT_TRUE(resting.settled(3));
    EXPECT_EQ(resting.value(3.1), 1);
}
