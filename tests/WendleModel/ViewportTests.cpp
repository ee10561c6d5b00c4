/*
 * Drives the zoom and camera through the model's setters and the viewport's own commands, and
 * checks the steps and limits of a zoom, which writes count as a change, how the whole board is
 * fitted, and which screens count as the board. A real change calls the follower, which appends to
 * a list in the fixture; the signals also go out for writes that change nothing. Tests that count
 * calls therefore depend on the zoom and camera they start from.
 */
#include "Harness.h"

#include <cmath>
#include <limits>

using namespace wendle;
using namespace WendleHarness;

namespace {

class ViewportTest : public ModelTest {
protected:
    // The follower gets both values whichever of them changed, so a command that moves zoom and
    // camera adds two entries to the list.
    WendleModel& followed() {
        WendleModel& m = makeModel();
        m.viewport().setFollower([this](double zoom, Point camera) { told.push_back({zoom, camera}); });
        return m;
    }
    struct Told {
        double zoom;
        Point camera;
    };
    std::vector<Told> told;
};

// The zoom after each of `times` runs of the command, without the start itself. Setting the start
// first makes each run independent of the one before.
std::vector<double> zoomsFrom(WendleModel& m, double start, void (Viewport::*command)(), int times) {
    m.setZoom(start);
    std::vector<double> out;
    for (int i = 0; i < times; ++i) {
        (m.viewport().*command)();
        out.push_back(m.zoom());
    }
    return out;
}

TEST_F(ViewportTest, ZoomInAndOutStepInHundredthsWithinTheirLimits) {
    WendleModel& m = makeModel();
    EXPECT_EQ(m.zoom(), 0.6);
    // Each step multiplies by 1.2 and rounds to hundredths, and the next step goes on from the
    // rounded value: 0.72 gives 0.864, kept as 0.86, then 1.032, kept as 1.03. From 1.79 the step
    // would be 2.148, so it stops at 2.0.
    EXPECT_EQ(zoomsFrom(m, 0.6, &Viewport::zoomIn, 8), (std::vector<double>{0.72, 0.86, 1.03, 1.24, 1.49, 1.79, 2.0, 2.0}));
    EXPECT_EQ(zoomsFrom(m, 0.6, &Viewport::zoomOut, 9),
              (std::vector<double>{0.5, 0.42, 0.35, 0.29, 0.24, 0.2, 0.17, 0.15, 0.15}));

    // Each command clamps only in its own direction.
    const struct {
        double from;
        void (Viewport::*command)();
        double to;
    } cases[] = {
        {1.9, &Viewport::zoomIn, 2.0},    {0.15, &Viewport::zoomIn, 0.18}, {0.1, &Viewport::zoomIn, 0.12},
        {0.16, &Viewport::zoomOut, 0.15}, {2.0, &Viewport::zoomOut, 1.67}, {1.0, &Viewport::zoomOut, 0.83},
        {3.0, &Viewport::zoomOut, 2.5},
    };
    // 3.0 zoomed out is 3.0 / 1.2 = 2.5, still over the upper limit and left there; 0.1 zoomed in
    // is 0.12, still under the lower one.
    for (const auto& c : cases) {
        m.setZoom(c.from);
        (m.viewport().*c.command)();
        EXPECT_EQ(m.zoom(), c.to) << "from " << c.from;
    }
}

TEST_F(ViewportTest, OnlyARealChangeStampsTheZoomAndTellsTheFollower) {
    WendleModel& m = followed();
    int zoomWrites = 0, cameraWrites = 0, modelNews = 0;
    QObject::connect(&m.viewport(), &Viewport::zoomChanged, [&] { ++zoomWrites; });
    QObject::connect(&m.viewport(), &Viewport::cameraChanged, [&] { ++cameraWrites; });
    QObject::connect(&m, &WendleModel::modelChanged, [&] { ++modelNews; });

    m.setZoom(0.6);  // as it is
    EXPECT_EQ(m.viewport().zoomedAt(), Viewport::kDistantPast);
    EXPECT_TRUE(told.empty());

    m.setZoom(2.0);
    const Date zoomed = time.now;
    EXPECT_EQ(m.viewport().zoomedAt(), zoomed);
    time.advance(5);
    m.viewport().zoomIn();  // stays at 2.0
    // The camera already stands at this point, so the follower hears nothing and the list stays at
    // one entry.
    m.setCamera({900, 700});
    EXPECT_EQ(m.viewport().zoomedAt(), zoomed);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].zoom, 2.0);

    // A pan tells the follower and leaves the zoom's stamp; the same point again tells nothing.
    m.setCamera({100, 50});
    EXPECT_EQ(m.camera(), (Point{100, 50}));
    m.setCamera({100, 50});
    EXPECT_EQ(m.viewport().zoomedAt(), zoomed);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].camera, (Point{100, 50}));

    // A value that is not a number counts as a change.
    m.setZoom(std::numeric_limits<double>::quiet_NaN());
    // NaN compares unequal even to itself, so a plain comparison with the old zoom finds a change.
    EXPECT_EQ(m.viewport().zoomedAt(), time.now);
    EXPECT_EQ(told.size(), 3u);

    // Every write announced on the viewport, none on the model.
    EXPECT_EQ(zoomWrites, 4);
    // Three camera writes were made, though only the move to {100, 50} reached the follower.
    EXPECT_EQ(cameraWrites, 3);
    EXPECT_EQ(modelNews, 0);
}

TEST_F(ViewportTest, ShowWholeBoardUsesWhatTheScreenMeasured) {
    WendleModel& m = followed();
    m.setZoom(1.4);
    m.setCamera({10, 10});
    told.clear();

    // Before the board screen has measured anything.
    m.viewport().zoomToFit();
    EXPECT_EQ(m.zoom(), 0.55);
    EXPECT_EQ(m.camera(), (Point{900, 700}));
    EXPECT_EQ(told.size(), 2u);

    // What the screen measures is said on the viewport only.
    int fits = 0, modelNews = 0;
    QObject::connect(&m.viewport(), &Viewport::fitChanged, [&] { ++fits; });
    QObject::connect(&m, &WendleModel::modelChanged, [&] { ++modelNews; });
    m.viewport().setFitZoom(0.8);
    m.viewport().setBoardMiddle({1200, 900});
    // The two setters together give a single announcement.
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(modelNews, 0);
    m.viewport().zoomToFit();
    EXPECT_EQ(m.zoom(), 0.8);
    EXPECT_EQ(m.camera(), (Point{1200, 900}));
    EXPECT_EQ(told.size(), 4u);

    // Already showing the whole board: nothing more than the announcements.
    const Date stamp = m.viewport().zoomedAt();
    time.advance(1);
    m.viewport().zoomToFit();
    EXPECT_EQ(told.size(), 4u);
    // The clock has moved on by now, so an equal stamp shows that the zoom was not stamped again.
    EXPECT_EQ(m.viewport().zoomedAt(), stamp);
}

TEST_F(ViewportTest, OnBoardOnlyOnABoardScreen) {
    using Screen = WendleModel::Screen;
    WendleModel& m = makeModel();
    for (Screen::Kind kind : {Screen::Kind::home, Screen::Kind::layouts, Screen::Kind::shared, Screen::Kind::settings}) {
        m.setScreen({kind, {}});
        EXPECT_FALSE(m.isOnBoard()) << static_cast<int>(kind);
    }
    m.setScreen(Screen::board(id(3)));
    EXPECT_TRUE(m.isOnBoard());
}

}  // namespace
