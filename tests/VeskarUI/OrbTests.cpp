// The orb: bead arrays, still pictures read back pixel by pixel, and the
// motion on a clock the test turns.
#include "Application.h"
#include "Harness.h"

#include "VeskarUI/Orb/OrbMood.h"
#include "VeskarUI/Orb/OrbPlayer.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Orb/OrbWidget.h"

#include <QtConcurrent>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class Orb : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        OrbWidget::clock = savedClock;
        OrbWidget::stillFrames = false;
    }
    std::function<double()> savedClock = OrbWidget::clock;
};

TEST(OrbBeads, CountsLayoutAndSharing) {
    const struct {
        double side;
        int beads;
    } counts[] = {{52, 3893}, {10, 2000}, {54, 4199}, {205, 60000}, {300, 60000}};
    for (const auto& c : counts) EXPECT_EQ(orbBeadCount(c.side), c.beads) << c.side;

    const std::vector<OrbRenderer::Bead> a = OrbRenderer::makeBeads(2000);
    const std::vector<OrbRenderer::Bead> again = OrbRenderer::makeBeads(2000);
    const std::vector<OrbRenderer::Bead> b = OrbRenderer::makeBeads(3893);
    ASSERT_EQ(a.size(), 2000u);
    EXPECT_EQ(0, std::memcmp(a.data(), again.data(), a.size() * sizeof(OrbRenderer::Bead)));
    // The first bead's random values are the generator's fifth to seventh
    // draws from 12345, whatever the count; its height depends on the count.
    uint64_t state = 12345;
    float draws[7];
    for (float& d : draws) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        d = float(state >> 40) / 16777216.0f;
    }
    EXPECT_FLOAT_EQ(a[0].rnd[0], draws[4]);
    EXPECT_FLOAT_EQ(b[0].rnd[2], draws[6]);
    EXPECT_NE(a[1].dir[1], b[1].dir[1]);
    // Every direction is a unit vector, the beads cover the sphere evenly.
    double sumY = 0;
    for (const auto& bead : b) {
        const double len = std::sqrt(bead.dir[0] * bead.dir[0] + bead.dir[1] * bead.dir[1] + bead.dir[2] * bead.dir[2]);
        EXPECT_NEAR(len, 1.0, 1e-5);
        sumY += bead.dir[1];
    }
    EXPECT_NEAR(sumY / double(b.size()), 0.0, 0.01);

    // Asked for at once from many threads: built once, the same array for all.
    QList<int> asks(16, 5000);
    const QList<OrbRenderer::Beads> got =
        QtConcurrent::blockingMapped(asks, [](int n) { return OrbRenderer::shared().beads(n); });
    for (const auto& g : got) EXPECT_EQ(g.get(), got.first().get());
    EXPECT_EQ(got.first()->size(), 5000u);
}

// The mean colour of the picture's opaque pixels, and how many there are.
struct Coverage {
    double r = 0, g = 0, b = 0;
    int opaque = 0;
    int touched = 0;  // pixels with any bead in them
};
Coverage coverage(const QImage& image) {
    Coverage c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() > 0) ++c.touched;
            if (p.alpha() < 250) continue;
            c.r += p.redF();
            c.g += p.greenF();
            c.b += p.blueF();
            ++c.opaque;
        }
    }
    if (c.opaque) {
        c.r /= c.opaque;
        c.g /= c.opaque;
        c.b /= c.opaque;
    }
    return c;
}

TEST_F(Orb, StillsSizeCornersColourAndRepeatable) {
    const QImage missing = OrbRenderer::shared().still(OrbMood::missing, true, 54, 2, 2);
    ASSERT_EQ(missing.size(), QSize(108, 108));
    EXPECT_DOUBLE_EQ(missing.devicePixelRatio(), 2);
    for (const QPoint corner : {QPoint(0, 0), QPoint(107, 0), QPoint(0, 107), QPoint(107, 107)})
        EXPECT_EQ(missing.pixelColor(corner).alpha(), 0);
    // A sphere of radius 0.8 covers about half the square, with gaps between beads.
    const Coverage red = coverage(missing);
    EXPECT_GT(red.touched, 108 * 108 / 3);
    EXPECT_LT(red.touched, 108 * 108 * 2 / 3);
    EXPECT_GT(red.r, red.g * 1.5);  // the mood's red
    EXPECT_EQ(missing, OrbRenderer::shared().still(OrbMood::missing, true, 54, 2, 2));
    EXPECT_NE(missing, OrbRenderer::shared().still(OrbMood::missing, true, 54, 2, 3));

    const Coverage green = coverage(OrbRenderer::shared().still(OrbMood::safe, true, 54, 2, 2));
    EXPECT_GT(green.g, green.r * 1.5);
    const Coverage grey = coverage(OrbRenderer::shared().still(OrbMood::checking, false, 54, 2, 2));
    EXPECT_NEAR(grey.r, grey.g, 0.01);
    // Light beads for the dark look, darker ones for the light look.
    const Coverage greyDark = coverage(OrbRenderer::shared().still(OrbMood::checking, true, 54, 2, 2));
    EXPECT_GT(greyDark.r, grey.r);
}

TEST_F(Orb, EasingRampsPauseAndRestart) {
    OrbPlayer player(OrbMood::download, 52);
    EXPECT_EQ(player.beads(), 3893);
    player.appear(100, false);
    // Right after it shows: dim and still.
    OrbRenderer::Uniforms u = player.frame(100.05, false, false, 2);
    EXPECT_NEAR(u.exposure, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(u.amp, 0);
    EXPECT_FLOAT_EQ(u.px, 1.6f);
    for (double t = 100.1; t <= 102.001; t += 0.05) u = player.frame(t, false, false, 2);
    EXPECT_NEAR(u.exposure, 1.0, 1e-6);
    EXPECT_GT(u.amp, 0.5);

    // A change of mood glides: 63 % of the way in 0.625 s.
    player.setMood(OrbMood::safe);
    const float from = player.current().tint;
    for (int i = 1; i <= 25; ++i) player.frame(102 + 0.025 * i, false, false, 2);
    EXPECT_NEAR((player.current().tint - from) / (0.75f - from), 1 - std::exp(-1.0), 0.01);

    // Half a second away continues; two seconds start it anew.
    player.pause(103);
    player.resume(103.5);
    EXPECT_DOUBLE_EQ(player.born(), 100);
    player.pause(104);
    player.resume(106);
    EXPECT_DOUBLE_EQ(player.born(), 106);
    EXPECT_FLOAT_EQ(player.current().amp, 0);

    // Less motion: the clock a quarter as fast, half the amplitude.
    OrbPlayer calm(OrbMood::checking, 52), busy(OrbMood::checking, 52);
    calm.appear(0, true);
    busy.appear(0, true);
    OrbRenderer::Uniforms c, b;
    for (int i = 1; i <= 100; ++i) {
        c = calm.frame(i * 0.05, true, true, 2);
        b = busy.frame(i * 0.05, true, false, 2);
    }
    EXPECT_NEAR((c.time - 3) / (b.time - 3), 0.25, 1e-3);
    EXPECT_NEAR(c.amp / b.amp, 0.5, 1e-3);
}

// The widget draws while shown, on the screen's rate, and stops when hidden.
TEST_F(Orb, WidgetRunsOnlyWhileShown) {
    double now = 50;
    OrbWidget::clock = [&] { return now; };
    OrbWidget orb(OrbMood::checking, 54);
    EXPECT_EQ(orb.size(), QSize(54, 54));
    orb.show();
    ASSERT_TRUE(runUntil([&] { return orb.frames() >= 3; }));
    EXPECT_TRUE(orb.running());
    EXPECT_EQ(orb.picture().size(), QSize(54, 54) * orb.devicePixelRatioF());
    orb.hide();
    EXPECT_FALSE(orb.running());
    EXPECT_TRUE(orb.player().paused());
    const int frames = orb.frames();
    ASSERT_TRUE(drained());  // its frames come only from the timer it stopped
    EXPECT_EQ(orb.frames(), frames);

    // Still pictures for inspection: the renderer's still frame.
    OrbWidget::stillFrames = true;
    OrbWidget still(OrbMood::missing, 54, 2);
    still.show();
    runUntil([&] { return !still.picture().isNull(); });
    EXPECT_EQ(still.picture(), OrbRenderer::shared().still(OrbMood::missing, false, 54, 2, 2));
}

}  // namespace
