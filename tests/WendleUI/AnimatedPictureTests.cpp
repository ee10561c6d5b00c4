// Animated pictures: GIFs written byte by byte, decoded on the picture pool
// within the caps, each frame up for its own delay on a clock the test fires
// by hand, shared by every view that shows the same file at the same size.
#include "PlanningFixture.h"
#include "HandLoopClock.h"
#include "TestGifs.h"

#include "WendleUI/Pictures/AnimatedPicture.h"
#include "WendleUI/Pictures/LoopFrames.h"
#include "WendleUI/Pictures/GifPlayer.h"

#include <QFile>
#include <QColor>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

using namespace wendle;
using PlanningFixture::PlanningTest;

namespace {

class AnimatedPictureTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        GifPlayer::setClockMaker([this] { return std::make_unique<HandLoopClock>(clock); });
    }
    void TearDown() override { GifPlayer::setClockMaker(nullptr); }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The player's frames, once decoded.
    bool playing(GifPlayer& player) { return waitFor([&] { return player.count() > 0; }); }
    void tick() {
        ASSERT_TRUE(clock->fire);
        auto fire = clock->fire;
        clock->fire = nullptr;
        clock->armedFor = -1;
        fire();
    }

    std::shared_ptr<HandLoopClockState> clock = std::make_shared<HandLoopClockState>();
    LoopFrames frames;
};

TEST_F(AnimatedPictureTest, EachFrameStaysUpForItsOwnDelayAtLeastFortyMilliseconds) {
    struct Case {
        const char* what;
        std::vector<std::optional<int>> delays;  // hundredths, in turn
        std::vector<int> shown;                  // milliseconds, frame by frame
    };
    const std::vector<Case> cases = {
        {"2 and 0 hundredths", {2, 0}, {40, 40}},
        {"7 hundredths", {7, 7}, {70, 70}},
        {"no graphics control block", {std::nullopt, std::nullopt}, {100, 100}},
        {"uneven", {12, 3, 50}, {120, 40, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopFrameSet set = LoopFrames::decode(TestGifs::flat({8, 6}, int(c.shown.size()), c.delays), {});
        EXPECT_EQ(set.delays, c.shown);
        ASSERT_EQ(set.count(), c.shown.size());
        EXPECT_EQ(set.images.front().size(), QSize(8, 6));
    }
}

TEST_F(AnimatedPictureTest, APlayerArmsOneTimerPerFrameWrapsAroundAndGoesOnFromWhereItStood) {
    const QString path = write("loop.gif", TestGifs::flat({8, 6}, 3, {5, 12, 30}));
    GifPlayer player(frames);
    player.setRunning(true);
    player.load(path, {4, 3});
    ASSERT_TRUE(playing(player));
    EXPECT_EQ(player.frame().size(), QSize(4, 3));
    const std::vector<int> delays = {50, 120, 300, 50};
    for (std::size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(player.index(), i % 3);
        EXPECT_EQ(clock->armedFor, delays[i]);
        tick();
    }
    EXPECT_EQ(player.index(), 1u);
    // Hidden: nothing armed, the frame kept; shown again: on from that frame.
    player.setRunning(false);
    EXPECT_EQ(clock->armedFor, -1);
    EXPECT_EQ(player.index(), 1u);
    player.setRunning(true);
    EXPECT_EQ(clock->armedFor, 120);
    tick();
    EXPECT_EQ(player.index(), 2u);

    // One frame stands still.
    const QString still = write("still.gif", TestGifs::flat({8, 6}, 1, {5}));
    GifPlayer single(frames);
    single.setRunning(true);
    const int armsBefore = clock->arms;
    single.load(still, {8, 6});
    ASSERT_TRUE(playing(single));
    EXPECT_FALSE(single.frame().isNull());
    EXPECT_EQ(clock->arms, armsBefore);
}

TEST_F(AnimatedPictureTest, ViewsOfOneFileAtOneSizeShareOneDecodedSet) {
    const QString path = write("shared.gif", TestGifs::flat({48, 27}, 4, {4}));
    std::vector<std::unique_ptr<GifPlayer>> players;
    for (int i = 0; i < 5; ++i) {
        players.push_back(std::make_unique<GifPlayer>(frames));
        players.back()->load(path, {48, 27});
    }
    for (auto& player : players) ASSERT_TRUE(playing(*player));
    EXPECT_EQ(frames.reads(), 1);
    for (auto& player : players) EXPECT_EQ(player->frame().constBits(), players.front()->frame().constBits());
    EXPECT_LE(frames.keptCost(), qint64(4 * 48 * 27 * 4) + 1);
}

// Three upright bands, palette indices 10, 20 and 30, in a 30 × 10 picture.
QByteArray bandedLoop(int frameCount) {
    TestGifs::Frame frame;
    frame.size = {30, 10};
    frame.delay = 5;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) frame.pixels.push_back(static_cast<unsigned char>(10 + x / 10 * 10));
    return TestGifs::gif({30, 10}, std::vector<TestGifs::Frame>(std::size_t(frameCount), frame));
}

// The middle band's colour, within the rounding of scaling.
bool isMiddleBand(const QColor& c) {
    const QColor middle(40, 215, 20 * 37 % 256);
    return std::abs(c.red() - middle.red()) <= 2 && std::abs(c.green() - middle.green()) <= 2 &&
           std::abs(c.blue() - middle.blue()) <= 2 && c.alpha() == 255;
}

TEST_F(AnimatedPictureTest, FramesCutForAFilledViewAreTheMiddleOfThePictureScaledToCover) {
    // Scaled up twice to cover 60 × 20, the middle 12 × 20: all of the middle band.
    const LoopFrameSet cut = LoopFrames::decode(bandedLoop(2), {60, 20}, {12, 20});
    ASSERT_EQ(cut.count(), 2u);
    for (const QImage& image : cut.images) {
        ASSERT_EQ(image.size(), QSize(12, 20));
        for (const QPoint at : {QPoint(0, 0), QPoint(11, 0), QPoint(6, 10), QPoint(0, 19), QPoint(11, 19)})
            EXPECT_TRUE(isMiddleBand(image.pixelColor(at))) << at.x() << ',' << at.y();
    }
    // Scaled down to cover a narrower shape: its whole height, cut from its middle.
    const LoopFrameSet tall = LoopFrames::decode(bandedLoop(1), {15, 5}, {4, 5});
    ASSERT_EQ(tall.count(), 1u);
    EXPECT_EQ(tall.images[0].size(), QSize(4, 5));
    EXPECT_TRUE(isMiddleBand(tall.images[0].pixelColor(2, 2)));
    // A cut of more pixels than the picture has: the frames as they are.
    const LoopFrameSet large = LoopFrames::decode(bandedLoop(1), {300, 100}, {31, 100});
    ASSERT_EQ(large.count(), 1u);
    EXPECT_EQ(large.images[0].size(), QSize(30, 10));
}

TEST_F(AnimatedPictureTest, ANewSetOfAFileLetsGoOfItsSetsNoViewHoldsAnyMore) {
    const QString path = write("bands.gif", bandedLoop(2));
    GifPlayer tile(frames), other(frames);
    tile.load(path, {30, 10});
    other.load(path, {30, 10});
    ASSERT_TRUE(playing(tile) && playing(other));
    const qint64 whole = frames.keptCost();
    // The tile's cut lands; the other view still holds the whole frames.
    tile.load(path, {60, 20}, {12, 20});
    ASSERT_TRUE(waitFor([&] { return tile.frame().size() == QSize(12, 20); }));
    const qint64 cut = 2LL * 12 * 20 * 4 + 1;
    EXPECT_EQ(frames.keptCost(), whole + cut);
    // The other view moves to a cut of its own: nothing holds the whole frames.
    other.load(path, {60, 20}, {14, 20});
    ASSERT_TRUE(waitFor([&] { return other.frame().size() == QSize(14, 20); }));
    EXPECT_EQ(frames.keptCost(), cut + 2LL * 14 * 20 * 4 + 1);
    EXPECT_EQ(tile.frame().size(), QSize(12, 20));
}

TEST_F(AnimatedPictureTest, AMissingOrTextFileShowsNothingAndIsNotReadAgainUntilItChanges) {
    const QString text = write("notes.gif", "not a picture at all\n");
    const QString missing = dir.filePath("missing.gif");
    for (const QString& path : {text, missing}) {
        SCOPED_TRACE(path.toStdString());
        const int before = frames.reads();
        GifPlayer player(frames);
        player.load(path, {8, 6});
        ASSERT_TRUE(waitFor([&] { return frames.reads() == before + 1 && !frames.frames(path, {8, 6}); }));
        settle();
        GifPlayer again(frames);
        again.load(path, {8, 6});
        settle();
        EXPECT_TRUE(waitFor([&] { return frames.frames(path, {8, 6}) == nullptr; }));
        settle();
        EXPECT_EQ(frames.reads(), before + 1);
        EXPECT_TRUE(again.frame().isNull());
        EXPECT_EQ(again.count(), 0u);
    }
    // The text file becomes a picture: read again, and shown.
    write("notes.gif", TestGifs::flat({8, 6}, 2, {5}));
    GifPlayer later(frames);
    later.load(text, {8, 6});
    EXPECT_TRUE(waitFor([&] {
        later.load(text, {8, 6});
        return frames.frames(text, {8, 6}) != nullptr;
    }));
}

TEST_F(AnimatedPictureTest, HostileGifsGiveAStillFirstFrameOrNothingWithinTheCaps) {
    TestGifs::Frame huge;
    huge.size = {2, 2};
    const QByteArray wide = TestGifs::gif({65535, 65535}, {huge, huge});
    EXPECT_EQ(LoopFrames::decode(wide, {}).count(), 0u);

    const LoopFrameSet many = LoopFrames::decode(TestGifs::flat({1, 1}, 10000, {1}), {});
    EXPECT_EQ(many.count(), 1u);

    QByteArray cut = TestGifs::flat({40, 30}, 2, {5});
    cut.truncate(cut.size() / 3);
    EXPECT_LE(LoopFrames::decode(cut, {}).count(), 1u);

    TestGifs::Frame previous;
    previous.size = {4, 4};
    previous.delay = 5;
    previous.disposal = 3;
    TestGifs::Frame second = previous;
    second.disposal = 0;
    second.pixels.assign(16, 9);
    const LoopFrameSet disposed = LoopFrames::decode(TestGifs::gif({4, 4}, {previous, second}), {});
    ASSERT_LE(disposed.count(), 2u);
    for (const QImage& image : disposed.images) EXPECT_EQ(image.size(), QSize(4, 4));

    // Over the composed-pixel cap: the first frame alone.
    TestGifs::Frame dot;
    dot.delay = 5;
    const std::vector<TestGifs::Frame> dots(14, dot);
    EXPECT_EQ(LoopFrames::decode(TestGifs::gif({4000, 4000}, dots), QSize(40, 40)).count(), 1u);
}

// A loop holds its frames at the size they are kept: ten frames of 1600 × 1200
// would hold 77 MB and stand still on their first frame; the same file shown
// small, or cut small for a filled tile, plays every frame.
TEST_F(AnimatedPictureTest, ALoopWhoseFramesWouldHoldTooMuchShowsItsFirstFrameStill) {
    TestGifs::Frame dot;
    dot.delay = 5;
    const QByteArray large = TestGifs::gif({1600, 1200}, std::vector<TestGifs::Frame>(10, dot));
    const struct {
        const char* what;
        QSize size, crop;
        std::size_t count;
        QSize frame;
    } cases[] = {
        {"as it is", {}, {}, 1, {1600, 1200}},
        {"asked larger than it is", {3200, 2400}, {}, 1, {1600, 1200}},
        {"shown at 400 × 300", {400, 300}, {}, 10, {400, 300}},
        {"cut to 300 × 300 for a filled tile", {400, 300}, {300, 300}, 10, {300, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopFrameSet set = LoopFrames::decode(large, c.size, c.crop);
        ASSERT_EQ(set.count(), c.count);
        EXPECT_EQ(set.images.front().size(), c.frame);
        EXPECT_LE(set.cost(), LoopFrames::kMaxHeldBytes);
    }
}

TEST_F(AnimatedPictureTest, TheViewPlaysWhileShownAndStandsStillWhileHidden) {
    const QString path = write("view.gif", TestGifs::flat({16, 9}, 2, {8}));
    QWidget window;
    auto* view = new AnimatedPicture(&window);
    view->setGeometry(0, 0, 320, 320);
    view->setSource(path, 16.0 / 9.0, false);
    showAt(window, {320, 320});
    ASSERT_TRUE(waitFor([&] { return view->player().count() == 2 && clock->armedFor == 80; }));
    EXPECT_EQ(view->frameRect(), QRect(0, 70, 320, 180));
    tick();
    EXPECT_EQ(view->player().index(), 1u);
    view->hide();
    EXPECT_EQ(clock->armedFor, -1);
    view->show();
    EXPECT_EQ(clock->armedFor, 80);
    EXPECT_EQ(view->player().index(), 1u);
}

}  // namespace
