// Loops on the board: a section's GIF tile, or a free card's, plays through
// the shared frames on a clock the test fires by hand, and stands still once no
// view shows it (its window minimised too) and goes with its tile; while the
// zoom rests its frames are cut to it and copied into it.
#include "PlanningFixture.h"
#include "HandLoopClock.h"
#include "TestGifs.h"

#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/LoopTiles.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Pictures/GifPlayer.h"
#include "WendleUI/ViewerView/ViewerView.h"
#include "WendleModel/Shots/BoardShots.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Counts the events of one type that reach a widget while it lives.
class EventCounter final : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type, int& count) : type_(type), count_(count) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) ++count_;
        return false;
    }

private:
    QEvent::Type type_;
    int& count_;
};

class LoopTileTest : public PlanningTest {
protected:
    void TearDown() override { GifPlayer::setClockMaker(nullptr); }
    // A board of one moodboard holding one loop of three flat frames.
    Board loopBoard(QSize picture) {
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        const QString gif = store.saveMedia(TestGifs::flat(picture, 3, {6}), QStringLiteral("gif"));
        Board b = board(1, QStringLiteral("Loops"), LayoutKind::blank);
        BoardSection mood(id(52), SectionKind::moodboard, QStringLiteral("Moodboard"),
                          {MediaItem(id(61), gif, 16.0 / 9.0, std::nullopt, true)});
        mood.x = 100;
        mood.y = 100;
        mood.width = 600;
        mood.height = 400;
        b.sections = {mood};
        b.scenes.clear();
        return b;
    }
    // The canvas showing the board at zoom 1 about (400, 300), and the player
    // of loop 61 once its three frames are decoded and its clock armed.
    GifPlayer* playingOn(BoardCanvas& canvas, const QUuid& board) {
        canvas.showBoard(board);
        model->setZoom(1);
        model->setCamera({400, 300});
        LoopTiles& loops = canvas.boardScene().loopTiles();
        const bool ready = waitFor([&] {
            canvas.viewport()->repaint();
            return loops.player(id(61)) && loops.player(id(61))->count() == 3 && clock->fire;
        });
        return ready ? loops.player(id(61)) : nullptr;
    }
    std::shared_ptr<HandLoopClockState> clock = std::make_shared<HandLoopClockState>();
};

TEST_F(LoopTileTest, ALoopTileAdvancesOnTheClockAndStandsStillOutOfReach) {
    GifPlayer::setClockMaker([clock = clock] { return std::make_unique<HandLoopClock>(clock); });
    const Board b = loopBoard({32, 18});
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    BoardCanvas canvas(m);
    showAt(canvas, {1000, 700});
    GifPlayer* const playing = playingOn(canvas, b.id);
    ASSERT_NE(playing, nullptr);
    GifPlayer& player = *playing;
    LoopTiles& loops = canvas.boardScene().loopTiles();
    EXPECT_EQ(player.index(), 0u);
    auto fire = clock->fire;
    fire();
    EXPECT_EQ(player.index(), 1u);
    EXPECT_TRUE(player.running());

    // Out of sight, the next frame comes up and the loop stops on it; seen
    // again, it is drawn again and goes on from that frame.
    const auto stopsOn = [&](std::size_t frame) {
        const auto next = clock->fire;
        ASSERT_TRUE(next);
        next();
        EXPECT_EQ(player.index(), frame);
        EXPECT_FALSE(player.running());
        EXPECT_FALSE(clock->fire);
    };
    const auto goesOnFrom = [&](std::size_t frame) {
        EXPECT_TRUE(waitFor([&] {
            canvas.viewport()->repaint();
            return player.running() && clock->fire;
        }));
        EXPECT_EQ(player.index(), frame);
    };

    // Far from the tile.
    m.setCamera({20000, 20000});
    settle();
    stopsOn(2);
    m.setCamera({400, 300});
    goesOnFrom(2);

    // The window minimised: it counts as visible, yet no one sees it.
    canvas.showMinimized();
    ASSERT_TRUE(waitFor([&] { return canvas.isMinimized(); }));
    stopsOn(0);
    canvas.showNormal();
    goesOnFrom(0);

    // Taken off the board: its player goes with its tile, and with it the
    // frames it held.
    const QPointer<GifPlayer> played(&player);
    m.update(b.id, [](Board& changed) { changed.sections[0].items.clear(); });
    EXPECT_TRUE(waitFor([&] { return !played; }));
    EXPECT_FALSE(loops.player(id(61)));
}

TEST_F(LoopTileTest, AtRestALoopTileShowsItsFramesCutToItsSizeOnScreenEdgeToEdge) {
    GifPlayer::setClockMaker([clock = clock] { return std::make_unique<HandLoopClock>(clock); });
    // Larger than the tile on screen: a cut of it holds fewer pixels than the picture.
    const Board b = loopBoard({640, 360});
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    BoardCanvas canvas(m);
    showAt(canvas, {1000, 700});
    canvas.showBoard(b.id);
    m.setZoom(0.55);
    m.setCamera({400, 300});
    const PictureTile* tile = canvas.boardScene().pictureTile(id(61));
    ASSERT_TRUE(tile);
    const double dpr = canvas.viewport()->devicePixelRatioF();
    const QSize cut = LoopTiles::fit(tile->size() * 0.55 * dpr, 16.0 / 9.0)->crop;
    LoopTiles& loops = canvas.boardScene().loopTiles();
    ASSERT_TRUE(waitFor([&] {
        canvas.viewport()->repaint();
        const GifPlayer* player = loops.player(id(61));
        return player && player->frame().size() == cut && clock->fire;
    }));
    // The flat frames' colours (palette indices 1 and 2), to the tile's edges.
    const QRect spot = canvas.mapFromScene(tile->sceneBoundingRect()).boundingRect();
    const auto shows = [&](const QColor& colour) {
        const QImage drawn = canvas.viewport()->grab().toImage();
        const QPoint middle = spot.center();
        for (const QPoint at : {middle, QPoint(spot.left() + 2, middle.y()), QPoint(spot.right() - 2, middle.y()),
                                QPoint(middle.x(), spot.top() + 2), QPoint(middle.x(), spot.bottom() - 2)})
            if (drawn.pixelColor(at * dpr) != colour) return false;
        return true;
    };
    EXPECT_TRUE(shows(QColor(2, 253, 37)));
    auto fire = clock->fire;
    fire();
    EXPECT_TRUE(waitFor([&] { return shows(QColor(4, 251, 74)); }));
}

}  // namespace

// While the picture viewer covers the board its loops stand still on their
// frame, drawn beneath it or not; closed, they go on from there.
TEST_F(LoopTileTest, ALoopStandsStillWhileThePictureViewerCoversTheBoard) {
    GifPlayer::setClockMaker([clock = clock] { return std::make_unique<HandLoopClock>(clock); });
    Board b = loopBoard({32, 18});
    // A still beside the loop, for the viewer to show (its own picture plays no loop).
    b.sections[0].items.push_back(MediaItem(id(62), b.sections[0].items[0].file, 16.0 / 9.0, std::nullopt, false));
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* canvas = new BoardCanvas(m, &host);
    column->addWidget(canvas);
    ViewerView* viewer = ViewerView::attachTo(m, &host);
    showAt(host, {1000, 700});
    canvas->showBoard(b.id);
    m.setZoom(1);
    m.setCamera({400, 300});
    LoopTiles& loops = canvas->boardScene().loopTiles();
    ASSERT_TRUE(waitFor([&] {
        canvas->viewport()->repaint();
        return loops.player(id(61)) && loops.player(id(61))->count() == 3 && clock->fire;
    }));
    GifPlayer& player = *loops.player(id(61));
    clock->fire();
    ASSERT_EQ(player.index(), 1u);

    m.shots().setViewer(Viewer{b.id, id(62)});
    ASSERT_TRUE(waitFor([&] { return viewer->isVisible(); }));
    EXPECT_FALSE(player.running());
    EXPECT_FALSE(clock->fire);
    canvas->viewport()->repaint();
    settle();
    EXPECT_FALSE(player.running()) << "drawn beneath the viewer, it stands still";
    EXPECT_FALSE(clock->fire);
    EXPECT_EQ(player.index(), 1u);

    m.shots().setViewer(std::nullopt);
    EXPECT_TRUE(waitFor([&] { return player.running() && clock->fire; }));
    EXPECT_EQ(player.index(), 1u);
    clock->fire();
    EXPECT_EQ(player.index(), 2u);
}

// A loop on a free image card plays as a section's tile does: each frame
// redraws the card, the loop goes on while the card is in sight, an edit
// elsewhere on the board keeps its place in the loop, and it goes with the card.
TEST_F(LoopTileTest, ALoopOnAFreeCardPlaysAsATileDoes) {
    GifPlayer::setClockMaker([clock = clock] { return std::make_unique<HandLoopClock>(clock); });
    Board b = loopBoard({32, 18});
    const MediaItem loop = b.sections[0].items[0];
    b.sections.clear();
    b.free = {FreeCard(id(600), FreeKind::image, 200, 200, 320, {}, {}, {}, {}, loop),
              FreeCard(id(601), FreeKind::note, 700, 200, 200, QStringLiteral("beside"))};
    WendleModel& m = makeModel({b});
    m.setScreen(WendleModel::Screen::board(b.id));
    BoardCanvas canvas(m);
    showAt(canvas, {1000, 700});
    GifPlayer* const playing = playingOn(canvas, b.id);
    ASSERT_NE(playing, nullptr);
    GifPlayer& player = *playing;
    LoopTiles& loops = canvas.boardScene().loopTiles();
    const QPointer<GifPlayer> played(&player);
    int paints = 0;
    EventCounter counter(canvas.viewport(), QEvent::Paint, paints);
    settle();
    for (std::size_t frame : {1u, 2u, 0u}) {
        SCOPED_TRACE(frame);
        paints = 0;
        const auto next = clock->fire;
        ASSERT_TRUE(next);
        next();
        EXPECT_EQ(player.index(), frame);
        EXPECT_TRUE(player.running());
        EXPECT_TRUE(waitFor([&] { return paints > 0; })) << "the card is drawn with its new frame";
    }

    m.update(b.id, [](Board& changed) { changed.free[1].text = QStringLiteral("beside it"); });
    settle();
    ASSERT_TRUE(played) << "an edit elsewhere leaves the loop where it was";
    EXPECT_EQ(loops.player(id(61)), &player);
    EXPECT_EQ(player.index(), 0u);

    m.update(b.id, [](Board& changed) { changed.free.erase(changed.free.begin()); });
    EXPECT_TRUE(waitFor([&] { return !played; }));
}
