// The tracker that decides how sharp the canvas's pictures are drawn, over the
// model's viewport on the fake clock: levels, the reach, the quiet moment and
// the twelfth-of-the-reach tolerance.
#include "Harness.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

class PictureSharpnessTest : public ModelTest {
protected:
    PictureSharpness& sharpness() { return model->viewport().pictures(); }
    void SetUp() override {
        ModelTest::SetUp();
        makeModel();
        QObject::connect(&sharpness(), &PictureSharpness::changed, [this] { ++published; });
    }
    int published = 0;
};

TEST_F(PictureSharpnessTest, EachZoomFallsInOneOfFourLevels) {
    const struct {
        double zoom, level;
    } cases[] = {{0.15, 0.25}, {0.25, 0.25}, {0.2501, 0.5}, {0.5, 0.5}, {0.6, 1}, {1.0, 1}, {1.01, 2}, {2.0, 2}};
    for (const auto& c : cases) EXPECT_EQ(PictureSharpness::level(c.zoom), c.level) << c.zoom;
}

TEST_F(PictureSharpnessTest, LevelAndReachArePublishedOnceTheViewHasBeenQuiet) {
    WendleModel& m = *model;
    // No screen yet: no reach, and a far picture counts as within it.
    m.setZoom(1.2);
    time.advance(PictureSharpness::kQuiet);
    EXPECT_EQ(sharpness().zoom(), 2);
    EXPECT_FALSE(sharpness().reach());
    EXPECT_EQ(sharpness().zoomFor(QRectF(90'000, 90'000, 10, 10)), 2);
    EXPECT_EQ(published, 1);

    sharpness().setScreen({1000, 600});
    m.setZoom(0.6);
    m.setCamera({1000, 700});
    time.advance(0.25);
    EXPECT_EQ(sharpness().zoom(), 2);
    EXPECT_TRUE(sharpness().pending());
    time.advance(0.1);
    EXPECT_EQ(sharpness().zoom(), 1);
    ASSERT_TRUE(sharpness().reach());
    EXPECT_EQ(*sharpness().reach(), QRectF(1000 - 2500, 700 - 1500, 5000, 3000));
    EXPECT_EQ(published, 2);

    // There and back within the quiet moment: nothing.
    m.setZoom(0.7);
    time.advance(0.1);
    m.setZoom(0.6);
    time.advance(1);
    EXPECT_EQ(published, 2);
    EXPECT_FALSE(sharpness().pending());

    // A pinch to 120 % keeps asking nothing new until it stops.
    for (const double zoom : {0.8, 1.0, 1.2}) {
        m.setZoom(zoom);
        time.advance(0.2);
    }
    EXPECT_EQ(sharpness().zoom(), 1);
    time.advance(0.15);
    EXPECT_EQ(sharpness().zoom(), 2);
    EXPECT_EQ(*sharpness().reach(), QRectF(1000 - 1250, 700 - 750, 2500, 1500));
    EXPECT_EQ(published, 3);
}

TEST_F(PictureSharpnessTest, APanMovesTheReachOnlyPastATwelfthOfIt) {
    WendleModel& m = *model;
    sharpness().setScreen({1000, 600});
    m.setZoom(1);
    m.setCamera({0, 0});
    time.advance(1);
    ASSERT_EQ(*sharpness().reach(), QRectF(-1500, -900, 3000, 1800));
    const int before = published;
    // Sideways against the width (3000), up and down against the height (1800).
    const struct {
        Point camera;
        bool moves;
    } cases[] = {{{3000.0 / 16, 0}, false}, {{3000.0 / 10, 0}, true}, {{0, 1800.0 / 16}, false},
                 {{0, -1800.0 / 10}, true}, {{-3000.0 / 16, 1800.0 / 16}, false}};
    for (const auto& c : cases) {
        m.setCamera(c.camera);
        time.advance(1);
        const bool moved = published != before;
        EXPECT_EQ(moved, c.moves) << c.camera.x << ", " << c.camera.y;
        if (moved) {
            EXPECT_EQ(sharpness().reach()->center(), QPointF(c.camera.x, c.camera.y));
        }
        // Back where the reach was first published.
        m.setCamera({0, 0});
        time.advance(1);
        published = before;
    }
}

TEST_F(PictureSharpnessTest, PicturesOutsideTheReachAreDrawnAtAQuarterAtMost) {
    WendleModel& m = *model;
    sharpness().setScreen({1000, 600});
    m.setZoom(2);
    m.setCamera({0, 0});
    time.advance(1);
    // The reach: three screens at 200 %, 1500 × 900 around the camera.
    EXPECT_EQ(sharpness().zoomFor(QRectF(700, 400, 100, 100)), 2);
    EXPECT_EQ(sharpness().zoomFor(QRectF(760, 0, 100, 100)), 0.25);
    EXPECT_EQ(sharpness().zoomFor(std::nullopt), 2);
    m.setZoom(0.5);
    time.advance(1);
    EXPECT_EQ(sharpness().zoomFor(QRectF(0, 0, 10, 10)), 0.5);
    EXPECT_EQ(sharpness().zoomFor(QRectF(90'000, 0, 100, 100)), 0.25);
}

}  // namespace
