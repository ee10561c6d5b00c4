#include "PlanningFixture.h"

#include "ModelSupport/StalledDrive.h"
#include "Support/LoopMovies.h"
#include "Support/ScriptedFrames.h"
#include "Support/SpecialFiles.h"
#include "Support/TestVolumes.h"
#include "WendleModel/Viewport.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/CardVideo.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"
#include "WendleUI/Canvas/CardSizing.h"
#include "WendleUI/VideoPlayer/VideoBarItem.h"
#include "WendleUI/VideoPlayer/VideoButtonItem.h"
#include "WendleUI/VideoPlayer/VideoPillItem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QExposeEvent>
#include <QFile>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace wendle;
using namespace PlanningFixture;
using namespace LoopMovies;

namespace {

// A movie of `seconds` seconds made by ffmpeg, small and at 10 pictures a second.
QString longMovie(const QTemporaryDir& dir, const QString& name, int seconds) {
    return ffmpegMovie(dir, name,
                       QStringList{"-f", "lavfi", "-i",
                                   QStringLiteral("color=c=green:s=64x36:r=10:d=%1").arg(seconds), "-c:v", "libx264",
                                   "-pix_fmt", "yuv420p", "-g", "10"});
}

// A movie of 2 seconds on an exFAT volume of its own, whose FUSE daemon can be
// stopped (the mount then answers nothing) until it is resumed or this goes.
struct MovieOnFuse {
    MovieOnFuse(const QTemporaryDir& dir, const QString& name) {
        if (!volume.ok()) return;
        path = volume.mountPoint() + "/" + name;
        if (!QFile::copy(longMovie(dir, name, 2), path) || !flushFileSystemOf(volume.mountPoint().toLocal8Bit().constData()))
            path.clear();
        daemon = volume.fuseDaemon();
    }
    ~MovieOnFuse() { resume(); }
    MovieOnFuse(const MovieOnFuse&) = delete;
    MovieOnFuse& operator=(const MovieOnFuse&) = delete;
    bool ok() const { return !path.isEmpty() && daemon > 0; }
    bool stop() { return stopped = ::kill(daemon, SIGSTOP) == 0; }
    void resume() {
        if (std::exchange(stopped, false)) ::kill(daemon, SIGCONT);
    }

    TestVolumes::Volume volume{TestVolumes::Volume::Type::exfat};
    QString path;
    int daemon = -1;
    bool stopped = false;
};

class PlayingVideoTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // Every player on the test's own clock and sound seam; each one made is counted.
        PlayingVideoItem::setMaking([this](const QString& file, double length) {
            made << file;
            return VideoControl::make(file, length, handOptions(clock, &sound));
        });
    }
    void TearDown() override {
        root.reset();
        PlayingVideoItem::setMaking([](const QString& file, double length) { return VideoControl::make(file, length); });
        PlanningTest::TearDown();
    }
    static HeroVideo heroVideo(const QString& path, double length) {
        HeroVideo v;
        v.path = path;
        v.name = QFileInfo(path).fileName();
        v.duration = length;
        v.aspect = 16.0 / 9;
        return v;
    }
    // A board with a hero section holding `hero` and a video card far to the right.
    static Board videoBoard(const HeroVideo& hero, std::optional<HeroVideo> card = std::nullopt) {
        Board b = board(1, QStringLiteral("Films"), LayoutKind::blank);
        b.sections = {BoardSection(id(10), SectionKind::hero, QStringLiteral("Hero video"))};
        b.setHeroVideos({hero});
        if (card) {
            FreeCard c(id(20), FreeKind::video, 40, 700, 320);
            c.video = card;
            b.free = {c};
        }
        return b;
    }
    BoardCanvas& open(const Board& b) {
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 900});
        m.setScreen(WendleModel::Screen::board(b.id));
        settle();
        // Opening the board copies its videos into the store; each then plays its copy.
        EXPECT_TRUE(waitFor([&] { return m.videos().videosBeingCopied().empty(); }));
        settle();
        auto* view = qobject_cast<BoardView*>(root->shownPage());
        EXPECT_NE(view, nullptr);
        return *view->canvas();
    }
    PlayingVideoItem* cardVideo(BoardCanvas& canvas, const QUuid& card) {
        for (QGraphicsItem* i : canvas.boardScene().items())
            if (auto* c = dynamic_cast<CardItem*>(i); c && c->card().id == card) return CardVideo::of(*c);
        return nullptr;
    }
    PlayingVideoItem* heroItem(BoardCanvas& canvas, const HeroVideo& video) {
        HeroVideoBox* box = canvas.boardScene().heroBoxes().box("video:" + video.path);
        return box ? box->video() : nullptr;
    }
    QPoint at(BoardCanvas& canvas, const QGraphicsItem& item, QPointF local) const {
        const QPointF scene = item.mapToScene(local);
        return canvas.viewportPoint(Point{scene.x(), scene.y()}).toPoint();
    }
    // By way of the point beside it: a move to where the pointer already is (an
    // earlier test may have left it there) is no move, and no hover follows it.
    void hover(BoardCanvas& canvas, QPoint point) {
        QTest::mouseMove(canvas.viewport(), point + QPoint(1, 1));
        QTest::mouseMove(canvas.viewport(), point);
        settle();
    }

    // Every player made from here on gives its open up after 300 ms.
    // `letGoWait`: how long going away waits on a decoding not known to stick.
    void shortOpenLimit(std::chrono::milliseconds letGoWait = LoopPlayer::Options{}.letGoWait) {
        PlayingVideoItem::setMaking([this, letGoWait](const QString& file, double length) {
            made << file;
            LoopPlayer::Options options = handOptions(clock, &sound);
            options.openLimit = std::chrono::milliseconds(300);
            options.letGoWait = letGoWait;
            options.reading = reading;
            return VideoControl::make(file, length, options);
        });
    }
    // A video of 2 seconds alone in `scene`, 160 × 90, showing `file`.
    static PlayingVideoItem* alone(QGraphicsScene& scene, const QString& file) {
        auto* item = new PlayingVideoItem(nullptr, nullptr);
        scene.addItem(item);
        PlayingVideoItem::Shown shown;
        shown.file = file;
        shown.length = 2;
        shown.size = QSizeF(160, 90);
        item->show(shown);
        return item;
    }
    // Live and past its first pictures; the clock runs on each time it is asked.
    bool playsOn(const PlayingVideoItem& item) {
        clock.now += 0.05;
        LoopPlayer* player = item.control() ? item.control()->player() : nullptr;
        return item.face() == PlayingVideoItem::Face::live && player && player->isOpen() && player->stats().framesShown > 3;
    }
    bool goesMissing(const PlayingVideoItem& item) {
        clock.now += 0.05;
        return item.face() == PlayingVideoItem::Face::missing;
    }

    HandClock clock;
    SoundLog sound;
    QStringList made;
    // Called by the decoding of each player shortOpenLimit() makes, once its
    // header is read (0) and after each packet read.
    std::function<void(long)> reading;
    std::unique_ptr<WendleRootView> root;
};

}  // namespace

// The overlays follow playing, the pointer and the drag exactly: the sound
// button and pill while playing with the pointer away, the bar while over or
// paused, the big play button while paused; the sound button's help follows muted.
TEST_F(PlayingVideoTest, OverlaysFollowPlayingThePointerAndTheDrag) {
    const HeroVideo hero = heroVideo(longMovie(dir, "hero.mp4", 20), 20);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control());
    EXPECT_EQ(item->face(), PlayingVideoItem::Face::live);
    EXPECT_EQ(item->pill()->text(), "0:20");
    const QPoint away = at(canvas, *item, QPointF(-200, -200));
    const QPoint middle = at(canvas, *item, item->boundingRect().center() + QPointF(0, -40));

    struct Seen {
        bool play, sound, pill, bar;
    };
    const auto seen = [&] {
        return Seen{item->playButton()->isVisible(), item->soundButton()->isVisible(), item->pill()->isVisible(),
                    item->bar()->isVisible()};
    };
    const auto expectSeen = [&](const char* state, Seen want) {
        const Seen got = seen();
        EXPECT_EQ(got.play, want.play) << state;
        EXPECT_EQ(got.sound, want.sound) << state;
        EXPECT_EQ(got.pill, want.pill) << state;
        EXPECT_EQ(got.bar, want.bar) << state;
    };
    hover(canvas, away);
    expectSeen("playing, pointer away", {false, true, true, false});
    EXPECT_EQ(item->soundButton()->toolTip(), "Turn the sound on");
    hover(canvas, middle);
    EXPECT_TRUE(item->over());
    expectSeen("playing, pointer over", {false, false, false, true});

    // Paused from the bar: the big button, and the bar stays once the pointer leaves.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *item->bar(), item->bar()->playRect().center()));
    EXPECT_FALSE(item->control()->playing());
    expectSeen("paused, pointer over", {true, false, false, true});
    hover(canvas, away);
    expectSeen("paused, pointer away", {true, false, false, true});
    // The big button plays; with the pointer away the bar goes.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *item->playButton(), QPointF(27, 27)));
    settle();
    EXPECT_TRUE(item->control()->playing());
    hover(canvas, middle);
    hover(canvas, away);
    EXPECT_FALSE(item->over());
    expectSeen("playing again, pointer away", {false, true, true, false});

    // Reached by the pointer the corner's sound button gives way to the bar, whose own one gives sound.
    hover(canvas, middle);
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *item->bar(), item->bar()->soundRect().center()));
    EXPECT_FALSE(item->control()->muted());
    EXPECT_EQ(item->soundButton()->toolTip(), "Turn the sound off");
    EXPECT_EQ(item->bar()->helpAt(item->bar()->soundRect().center()), "Turn the sound off");

    // While the bar is dragged nothing else shows, even with the pointer away.
    hover(canvas, middle);
    const QRectF track = item->bar()->trackRect();
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *item->bar(), track.center()));
    QTest::mouseMove(canvas.viewport(), away);
    settle();
    expectSeen("dragging, pointer away", {false, false, false, true});
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, away);
}

// A press in the middle of a playing 20 s video's track pauses it and seeks
// to 10 s with the bubble's time, and it plays on release; past the ends the
// drag gives the length and 0; a paused video stays paused.
TEST_F(PlayingVideoTest, ScrubbingPausesSeeksAndPlaysAgain) {
    const HeroVideo hero = heroVideo(longMovie(dir, "scrub.mp4", 20), 20);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control());
    VideoBarItem* bar = item->bar();
    const QRectF track = bar->trackRect();
    hover(canvas, at(canvas, *item, item->boundingRect().center()));
    ASSERT_TRUE(bar->isVisible());

    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *bar, track.center()));
    EXPECT_FALSE(item->control()->playing());
    ASSERT_TRUE(bar->draggedTo());
    EXPECT_NEAR(*bar->draggedTo(), 10, 0.2);
    EXPECT_EQ(VideoControl::minutesSecondsText(*bar->draggedTo()), "0:10");
    EXPECT_NEAR(item->control()->clock().time, 10, 0.2);
    QTest::mouseMove(canvas.viewport(), at(canvas, *bar, QPointF(track.right() + 60, track.center().y())));
    EXPECT_DOUBLE_EQ(*bar->draggedTo(), 20);
    QTest::mouseMove(canvas.viewport(), at(canvas, *bar, QPointF(track.left() - 60, track.center().y())));
    EXPECT_DOUBLE_EQ(*bar->draggedTo(), 0);
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *bar, QPointF(track.left() - 60, track.center().y())));
    EXPECT_FALSE(bar->draggedTo());
    EXPECT_TRUE(item->control()->playing());

    item->control()->togglePlay();
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *bar, track.center()));
    EXPECT_FALSE(item->control()->playing());
}

// The bar's times are shown whole however long the film: a two-hour
// recording's length and a moment late in it fit beside the track rather
// than being cut to their first digits. A length no film has (a damaged
// file's claim) leaves the track its room all the same.
TEST_F(PlayingVideoTest, TheBarShowsLongTimesWhole) {
    const struct {
        double length, at;
        bool whole;
    } cases[] = {{7325, 7000, true}, {9e12, 7000, false}};  // 122:05 and 116:40
    const QFontMetricsF metrics(planningFont(11, QFont::DemiBold));
    const double gap = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::shared_ptr<VideoControl> control = VideoControl::make(dir.filePath("long.mp4"), c.length);
        VideoBarItem bar(nullptr, *control);
        bar.setWidth(320);
        control->seek(c.at);
        EXPECT_GT(bar.trackRect().width(), 100);
        if (!c.whole) continue;
        EXPECT_GE(bar.trackRect().left() - gap - (bar.playRect().right() + gap),
                  metrics.horizontalAdvance(VideoControl::minutesSecondsText(control->clock().time)));
        EXPECT_GE(bar.soundRect().left() - gap - (bar.trackRect().right() + gap),
                  metrics.horizontalAdvance(VideoControl::minutesSecondsText(control->clock().length)));
    }
}

// On the narrowest video card the times do not fit beside a track: the
// buttons are drawn as on a wide card, with no time over them, and the track
// keeps room to be dragged, a long film's as a short one's.
TEST_F(PlayingVideoTest, TheNarrowestCardsBarKeepsItsButtonsClearAndItsTrackWide) {
    const auto drawn = [](VideoBarItem& bar, double width) {
        QImage image(int(width), int(VideoBarItem::kHeight), QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        QPainter p(&image);
        bar.paint(&p, nullptr, nullptr);
        return image;
    };
    const auto box = [](const QImage& image, const QRectF& rect) { return image.copy(rect.toAlignedRect()); };
    for (const double length : {8.0, 754.0, 6000.0}) {  // 0:08, 12:34, 100:00
        SCOPED_TRACE(length);
        std::shared_ptr<VideoControl> control = VideoControl::make(dir.filePath("narrow.mp4"), length);
        control->seek(length * 0.6);
        VideoBarItem narrow(nullptr, *control);
        narrow.setWidth(CardSizing::kMinWidth);
        VideoBarItem wide(nullptr, *control);
        wide.setWidth(400);
        const QImage narrowImage = drawn(narrow, CardSizing::kMinWidth);
        const QImage wideImage = drawn(wide, 400);
        EXPECT_TRUE(box(narrowImage, narrow.soundRect()) == box(wideImage, wide.soundRect()));
        EXPECT_TRUE(box(narrowImage, narrow.playRect()) == box(wideImage, wide.playRect()));
        EXPECT_GE(narrow.trackRect().width(), 40);
        EXPECT_GE(narrow.trackRect().left(), narrow.playRect().right());
        EXPECT_LE(narrow.trackRect().right(), narrow.soundRect().left());
    }
}

// A card's label of a long name stays inside the card beside its sound
// button, which it neither covers nor takes the click from; the length at
// its end stays readable.
TEST_F(PlayingVideoTest, ALongCardLabelStaysBesideTheSoundButton) {
    QGraphicsScene scene;
    auto* item = alone(scene, longMovie(dir, "label.mp4", 2));
    PlayingVideoItem::Shown shown = item->shown();
    shown.size = QSizeF(240, 135);
    shown.label = QStringLiteral("Harbour interview with the lead actor at dawn, second camera, take 14.mov · 0:02");
    item->show(shown);
    const QRectF box = item->boundingRect();
    const QRectF pill = item->pill()->mapRectToParent(item->pill()->boundingRect());
    const QRectF sound = item->soundButton()->mapRectToParent(item->soundButton()->boundingRect());
    EXPECT_TRUE(box.contains(pill)) << pill.left() << " " << pill.right();
    EXPECT_GE(pill.left(), sound.right());
    EXPECT_TRUE(item->pill()->shownText().endsWith(QStringLiteral("0:02"))) << item->pill()->shownText().toStdString();
    EXPECT_TRUE(item->pill()->shownText().startsWith(QStringLiteral("Harbour")));
    EXPECT_EQ(item->pill()->text(), *shown.label);
    EXPECT_EQ(scene.items(sound.center()).value(0), item->soundButton());
}

// A file name may hold a line break (allowed on this system): the card's
// label stays one line in its pill, drawn as the same name with a space.
TEST_F(PlayingVideoTest, ALabelWithALineBreakStaysOnOneLine) {
    QGraphicsScene scene;
    auto* item = alone(scene, longMovie(dir, "break.mp4", 2));
    PlayingVideoItem::Shown shown = item->shown();
    shown.size = QSizeF(480, 270);
    shown.label = QStringLiteral("Harbour interview.mov · 0:02");
    item->show(shown);
    const QString spaced = item->pill()->shownText();
    const QSizeF spacedSize = item->pill()->size();
    ASSERT_EQ(spaced, *shown.label);
    for (const QChar brk : {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        shown.label = QStringLiteral("Harbour") + brk + QStringLiteral("interview.mov · 0:02");
        item->show(shown);
        EXPECT_EQ(item->pill()->shownText(), spaced) << int(brk.unicode());
        EXPECT_EQ(item->pill()->size(), spacedSize) << int(brk.unicode());
    }
}

// A drag that ends without its release, because the player was made again
// for another file (the video's copy landed) or the press was lost, ends as a
// release does: the video plays on as it did before the drag, and the
// overlays follow the pointer again.
TEST_F(PlayingVideoTest, ADragCutShortEndsAsItsReleaseWould) {
    const HeroVideo hero = heroVideo(longMovie(dir, "cut.mp4", 20), 20);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control());
    const QPoint away = at(canvas, *item, QPointF(-200, -200));
    const QString copy = dir.filePath("cut-copy.mp4");
    ASSERT_TRUE(QFile::copy(item->shown().file, copy));

    for (const bool newFile : {true, false}) {
        SCOPED_TRACE(newFile ? "the player made again for another file" : "the press lost");
        hover(canvas, at(canvas, *item, item->boundingRect().center()));
        ASSERT_TRUE(item->control()->playing());
        VideoBarItem* bar = item->bar();
        ASSERT_TRUE(bar->isVisible());
        QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, at(canvas, *bar, bar->trackRect().center()));
        ASSERT_TRUE(bar->scrubbing());
        ASSERT_FALSE(item->control()->playing());
        if (newFile) {
            PlayingVideoItem::Shown shown = item->shown();
            shown.file = copy;
            item->show(shown);
            ASSERT_EQ(item->control()->file(), copy);
        } else {
            bar->ungrabMouse();
            EXPECT_FALSE(bar->scrubbing());
        }
        EXPECT_TRUE(item->control()->playing());
        QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, away);
        hover(canvas, away);
        EXPECT_FALSE(item->bar()->isVisible());
        EXPECT_TRUE(item->soundButton()->isVisible());
        EXPECT_TRUE(item->pill()->isVisible());
    }
}

// The board's own input passes through a playing video: a wheel pans, a
// press-drag on a card's picture moves the card, a pinch zooms, and Space
// with the video picked pauses and plays it.
TEST_F(PlayingVideoTest, TheBoardsInputPassesThroughTheVideo) {
    const HeroVideo hero = heroVideo(longMovie(dir, "pass.mp4", 2), 2);
    const HeroVideo card = heroVideo(longMovie(dir, "card.mp4", 2), 2);
    BoardCanvas& canvas = open(videoBoard(hero, card));
    CardItem* cardItem = nullptr;
    for (QGraphicsItem* i : canvas.boardScene().items())
        if (auto* c = dynamic_cast<CardItem*>(i); c && c->card().id == id(20)) cardItem = c;
    ASSERT_TRUE(cardItem);
    PlayingVideoItem* onCard = CardVideo::of(*cardItem);
    ASSERT_TRUE(onCard && onCard->control());
    EXPECT_EQ(onCard->pill()->text(), "card.mp4 · 0:02");

    const QPoint picture = at(canvas, *onCard, QPointF(60, 40));
    const Point before = model->camera();
    QWheelEvent wheel(picture, canvas.viewport()->mapToGlobal(picture), QPoint(0, -40), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.viewport(), &wheel);
    EXPECT_NE(model->camera().y, before.y);

    const QPoint grip = at(canvas, *onCard, QPointF(60, 40));
    QTest::mousePress(canvas.viewport(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(canvas.viewport(), grip + QPoint(40, 30));
    QTest::mouseMove(canvas.viewport(), grip + QPoint(80, 60));
    QTest::mouseRelease(canvas.viewport(), Qt::LeftButton, {}, grip + QPoint(80, 60));
    settle();
    EXPECT_EQ(model->selection(), id(20));
    EXPECT_GT(model->board(id(1))->free.front().x, 40);

    const double zoom = model->zoom();
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, picture,
                              picture, canvas.viewport()->mapToGlobal(picture), 0.5, QPointF(), 0);
    QApplication::sendEvent(canvas.viewport(), &pinch);
    EXPECT_NE(model->zoom(), zoom);

    // Space on the picked card's video.
    onCard = CardVideo::of(*cardItem);
    ASSERT_TRUE(onCard && onCard->control());
    ASSERT_TRUE(onCard->control()->playing());
    QTest::keyClick(canvas.viewport(), Qt::Key_Space);
    EXPECT_FALSE(onCard->control()->playing());
    QTest::keyClick(canvas.viewport(), Qt::Key_Space);
    EXPECT_TRUE(onCard->control()->playing());
    // A double-click makes the video the edited card but opens no editor: Space is still its own.
    const QPoint face = at(canvas, *onCard, QPointF(60, 40));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(face), canvas.viewport()->mapToGlobal(QPointF(face)), Qt::LeftButton, held, {});
        QApplication::sendEvent(canvas.viewport(), &event);
    }
    settle();
    ASSERT_EQ(model->editing(), id(20));
    onCard = CardVideo::of(*cardItem);
    ASSERT_TRUE(onCard && onCard->control());
    QTest::keyClick(canvas.viewport(), Qt::Key_Space);
    EXPECT_FALSE(onCard->control()->playing());
}

// The same film more than once on a board (a video card duplicated, on the
// board or in a column, the hero video put on the board as a card too): Space
// pauses and plays the one picked, whichever of their players was made last.
TEST_F(PlayingVideoTest, SpacePausesThePickedVideoWhenTheSameFilmIsOnTheBoardTwice) {
    const HeroVideo film = heroVideo(longMovie(dir, "twice.mp4", 2), 2);
    Board b = videoBoard(film, film);
    FreeCard copy(id(21), FreeKind::video, 420, 700, 320);
    copy.video = film;
    FreeCard column(id(30), FreeKind::column, 800, 700, 360);
    FreeCard held(id(31), FreeKind::video, 0, 0, 320);
    held.parent = id(30);
    held.video = film;
    b.free.insert(b.free.end(), {copy, column, held});
    BoardCanvas& canvas = open(b);
    PlayingVideoItem* first = cardVideo(canvas, id(20));
    PlayingVideoItem* second = cardVideo(canvas, id(21));
    PlayingVideoItem* inColumn = cardVideo(canvas, id(31));
    PlayingVideoItem* top = heroItem(canvas, film);
    ASSERT_TRUE(first && first->control() && second && second->control() && inColumn && inColumn->control() && top &&
                top->control());
    const auto playing = [&] {
        return std::vector<bool>{top->control()->playing(), first->control()->playing(), second->control()->playing(),
                                 inColumn->control()->playing()};
    };
    ASSERT_EQ(playing(), (std::vector<bool>{true, true, true, true}));
    for (const int card : {20, 21, 31}) {
        model->setSelection(id(card));
        settle();
        QTest::keyClick(canvas.viewport(), Qt::Key_Space);
        EXPECT_EQ(playing(), (std::vector<bool>{true, card != 20, card != 21, card != 31})) << card;
        QTest::keyClick(canvas.viewport(), Qt::Key_Space);
        EXPECT_EQ(playing(), (std::vector<bool>{true, true, true, true})) << card;
    }
}

// A picked video card's strip is reached from the keyboard: Tab from the card
// goes into its play button, the track and its sound button, the strip showing
// while the keyboard is in it; Space and Return press the buttons, Left and
// Right step the track a second and Home and End go to its ends, the card
// staying where it is; Escape is back on the card, still picked, and Tab past
// the sound button goes on to the next card. Shift+Tab comes back through it.
TEST_F(PlayingVideoTest, APickedVideoCardsStripIsReachedFromTheKeyboard) {
    const HeroVideo film = heroVideo(longMovie(dir, "keys.mp4", 20), 20);
    Board b = board(1, QStringLiteral("Films"), LayoutKind::blank);
    FreeCard video(id(20), FreeKind::video, 40, 100, 320);
    video.video = film;
    b.free = {video, FreeCard(id(21), FreeKind::note, 440, 100, 200)};
    BoardCanvas& canvas = open(b);
    PlayingVideoItem* item = cardVideo(canvas, id(20));
    ASSERT_TRUE(item && item->control());
    VideoControl& control = *item->control();
    VideoBarItem* bar = item->bar();
    hover(canvas, at(canvas, *item, QPointF(item->boundingRect().width() + 40, -40)));
    ASSERT_FALSE(bar->isVisible()) << "playing, the pointer away";
    using Part = VideoBarItem::KeyPart;
    const auto tab = [&](bool next = true) {
        QTest::keyClick(&canvas, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    };
    const auto cardX = [&] { return model->board(id(1))->free.front().x; };

    canvas.setFocus();
    tab();
    ASSERT_EQ(model->selection(), id(20));
    tab();
    EXPECT_EQ(model->selection(), id(20)) << "the card stays picked";
    EXPECT_EQ(bar->keyPart(), Part::play);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(item->soundButton()->isVisible()) << "the strip's own sound button stands for it";
    EXPECT_EQ(bar->helpAt(bar->playRect().center()), "Pause (Space when it's picked)");
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_FALSE(control.playing());
    QTest::keyClick(&canvas, Qt::Key_Return);
    EXPECT_TRUE(control.playing());

    tab();
    ASSERT_EQ(bar->keyPart(), Part::track);
    control.seek(5);
    struct Step {
        Qt::Key key;
        double time;
    };
    for (const Step& step : {Step{Qt::Key_Right, 6}, Step{Qt::Key_Left, 5}, Step{Qt::Key_Left, 4}, Step{Qt::Key_End, 20},
                             Step{Qt::Key_Right, 20}, Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0}}) {
        QTest::keyClick(&canvas, step.key);
        EXPECT_NEAR(control.clock().time, step.time, 0.2) << QKeySequence(step.key).toString().toStdString();
    }
    QTest::keyClick(&canvas, Qt::Key_Up);
    EXPECT_EQ(cardX(), 40) << "the arrows are the strip's";
    EXPECT_EQ(model->board(id(1))->free.front().y, 100);
    EXPECT_TRUE(control.playing()) << "a step plays on";

    tab();
    ASSERT_EQ(bar->keyPart(), Part::sound);
    QTest::keyClick(&canvas, Qt::Key_Return);
    EXPECT_FALSE(control.muted());
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_TRUE(control.muted());

    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_EQ(model->selection(), id(20));
    EXPECT_FALSE(bar->keyPart());
    EXPECT_FALSE(bar->isVisible()) << "the keyboard gone, the strip goes";
    QTest::keyClick(&canvas, Qt::Key_Right);
    EXPECT_GT(cardX(), 40) << "the arrows move the picked card again";

    // Through the strip and on past its sound button.
    for (int i = 0; i < 4; ++i) tab();
    EXPECT_EQ(model->selection(), id(21));
    EXPECT_FALSE(bar->keyPart());
    EXPECT_FALSE(bar->isVisible());
    // Back: the sound button, the track, play, then the card itself.
    for (const std::optional<Part> want : {std::optional(Part::sound), std::optional(Part::track), std::optional(Part::play),
                                           std::optional<Part>()}) {
        tab(false);
        EXPECT_EQ(model->selection(), id(20));
        EXPECT_EQ(bar->keyPart(), want);
    }
}

// A hero video's strip lies between its tile and the tile's buttons: Tab from
// the tile goes into it, on past its sound button to "Find frames"; its keys
// play and find a moment in the hero video; Shift+Tab and Escape are back on
// the tile, still picked.
TEST_F(PlayingVideoTest, AHeroVideosStripIsReachedFromItsTile) {
    const HeroVideo hero = heroVideo(longMovie(dir, "tile.mp4", 20), 20);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control());
    HeroVideoBox* box = canvas.boardScene().heroBoxes().box("video:" + hero.path);
    VideoBarItem* bar = item->bar();
    VideoControl& control = *item->control();
    hover(canvas, at(canvas, *item, QPointF(-40, -40)));
    using Part = VideoBarItem::KeyPart;
    const auto tab = [&](bool next = true) {
        QTest::keyClick(&canvas, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
    };
    canvas.setFocus();
    tab();
    ASSERT_TRUE(canvas.model().pickedSection()) << "the hero section's strip before its tile";
    tab();
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(box->keyPart(), HeroVideoBox::KeyPart::tile);
    tab();
    EXPECT_EQ(bar->keyPart(), Part::play);
    EXPECT_TRUE(bar->isVisible());
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_FALSE(control.playing());
    tab();
    QTest::keyClick(&canvas, Qt::Key_End);
    EXPECT_NEAR(control.clock().time, 20, 0.2);
    tab();
    ASSERT_EQ(bar->keyPart(), Part::sound);
    tab();
    EXPECT_FALSE(bar->keyPart());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->keyPart(), HeroVideoBox::KeyPart::findFrames);
    tab(false);
    EXPECT_EQ(bar->keyPart(), Part::sound);
    QTest::keyClick(&canvas, Qt::Key_Escape);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->keyPart(), HeroVideoBox::KeyPart::tile);
    EXPECT_TRUE(canvas.model().activeBox()) << "the tile stays picked";
    EXPECT_FALSE(bar->keyPart());
    tab();
    tab(false);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->keyPart(), HeroVideoBox::KeyPart::tile);
}

// A muted video taken far from the view rests with `playing` kept and plays
// when brought back; one with sound, or one the user paused, is not touched.
TEST_F(PlayingVideoTest, MutedVideosRestWhenFarAway) {
    const HeroVideo hero = heroVideo(longMovie(dir, "rest.mp4", 2), 2);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control() && item->control()->player());
    LoopPlayer& player = *item->control()->player();
    const Point home = model->camera();
    const auto goTo = [&](Point camera) {
        const std::optional<QRectF> was = model->viewport().pictures().reach();
        model->setCamera(camera);
        ASSERT_TRUE(waitFor([&] { return model->viewport().pictures().reach() != was; }));
    };
    ASSERT_TRUE(waitFor([&] { return model->viewport().pictures().reach().has_value(); }));
    struct Case {
        const char* name;
        bool sound;
        bool paused;
        bool restsFar;
    };
    for (const Case& c : {Case{"muted", false, false, true}, Case{"with sound", true, false, false},
                          Case{"paused by the user", false, true, false}}) {
        SCOPED_TRACE(c.name);
        item->control()->setMuted(!c.sound);
        if (c.paused == item->control()->playing()) item->control()->togglePlay();
        goTo(Point{home.x + 30000, home.y + 30000});
        EXPECT_TRUE(item->resting());
        EXPECT_EQ(player.isPlaying(), !c.restsFar && !c.paused);
        EXPECT_EQ(item->control()->playing(), !c.paused);
        goTo(home);
        EXPECT_FALSE(item->resting());
        EXPECT_EQ(player.isPlaying(), !c.paused);
    }
    item->control()->setMuted(true);
}

// A board that leaves the screen stops decoding its videos, sound on or off,
// keeping the user's wishes: back on the screen they play on, and one the user
// paused stays paused.
TEST_F(PlayingVideoTest, VideosOfABoardOffTheScreenStopDecoding) {
    const HeroVideo hero = heroVideo(longMovie(dir, "shown.mp4", 2), 2);
    const Board b = videoBoard(hero, heroVideo(longMovie(dir, "paused.mp4", 2), 2));
    BoardCanvas& canvas = open(b);
    PlayingVideoItem* tile = heroItem(canvas, hero);
    PlayingVideoItem* card = cardVideo(canvas, id(20));
    ASSERT_TRUE(tile && card && tile->control() && card->control());
    ASSERT_TRUE(waitFor([&] { return playsOn(*tile); }));
    tile->control()->setMuted(false);
    ASSERT_FALSE(tile->control()->muted());
    card->control()->togglePlay();

    model->setScreen(WendleModel::Screen::home());
    settle();
    ASSERT_FALSE(canvas.isVisible());
    const auto decoding = [](const PlayingVideoItem& item) {
        return item.control()->player() && item.control()->player()->isPlaying();
    };
    EXPECT_FALSE(decoding(*tile));
    EXPECT_FALSE(decoding(*card));
    EXPECT_TRUE(tile->control()->playing());
    EXPECT_FALSE(tile->control()->muted());

    model->setScreen(WendleModel::Screen::board(b.id));
    settle();
    ASSERT_TRUE(canvas.isVisible());
    EXPECT_TRUE(decoding(*tile));
    EXPECT_FALSE(decoding(*card));
    EXPECT_FALSE(card->control()->playing());
    tile->control()->setMuted(true);
}

// A minimised window still counts as shown, yet nobody sees its board: its
// silent videos stop decoding there, as far away ones do, one with its sound
// on plays on, and the window back they play again.
TEST_F(PlayingVideoTest, SilentVideosOfAMinimisedWindowStopDecoding) {
    const HeroVideo hero = heroVideo(longMovie(dir, "minimised.mp4", 2), 2);
    BoardCanvas& canvas = open(videoBoard(hero));
    PlayingVideoItem* tile = heroItem(canvas, hero);
    ASSERT_TRUE(tile && tile->control());
    ASSERT_TRUE(waitFor([&] { return playsOn(*tile); }));
    const auto decoding = [&] { return tile->control()->player() && tile->control()->player()->isPlaying(); };
    QWidget* window = canvas.window();
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with sound" : "muted");
        tile->control()->setMuted(!sound);
        window->showMinimized();
        settle();
        ASSERT_TRUE(window->isMinimized());
        EXPECT_EQ(decoding(), sound);
        EXPECT_TRUE(tile->control()->playing());

        window->showNormal();
        settle();
        ASSERT_FALSE(window->isMinimized());
        EXPECT_TRUE(decoding());
        const long shown = tile->control()->player()->stats().framesShown;
        EXPECT_TRUE(waitFor([&] { return playsOn(*tile) && tile->control()->player()->stats().framesShown > shown; }));
    }

    // Coming back, the window system may expose the window before it says it
    // is no longer minimised: the board is shown again while still minimised.
    tile->control()->setMuted(true);
    window->showMinimized();
    settle();
    ASSERT_FALSE(decoding());
    QExposeEvent exposed(QRegion(QRect(QPoint(), window->size())));
    QCoreApplication::sendEvent(window->windowHandle(), &exposed);
    settle();
    ASSERT_TRUE(window->isMinimized());
    window->showNormal();
    settle();
    EXPECT_TRUE(decoding());
}

// A board that is not showing holds none of its videos' files open (a card
// or drive holding one could not be ejected); shown again, each video opens
// again where it stood and plays on.
TEST_F(PlayingVideoTest, AHiddenBoardHoldsNoVideoFileOpen) {
    const HeroVideo hero = heroVideo(longMovie(dir, "held.mp4", 2), 2);
    const Board b = videoBoard(hero);
    BoardCanvas& canvas = open(b);
    PlayingVideoItem* tile = heroItem(canvas, hero);
    ASSERT_TRUE(tile && tile->control());
    ASSERT_TRUE(waitFor([&] { return playsOn(*tile); }));
    const QString file = QFileInfo(tile->control()->file()).canonicalFilePath();
    const auto held = [&] {
        int n = 0;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            n += fd.symLinkTarget() == file;
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return held() > 0; }));
    tile->control()->seek(1.25);
    ASSERT_TRUE(waitFor([&] { return playsOn(*tile) && tile->control()->player()->position() > 1.2; }));

    model->setScreen(WendleModel::Screen::home());
    settle();
    ASSERT_FALSE(canvas.isVisible());
    const double at = tile->control()->clock().time;
    EXPECT_TRUE(waitFor([&] { return held() == 0; }));
    EXPECT_TRUE(tile->control()->playing());

    model->setScreen(WendleModel::Screen::board(b.id));
    settle();
    ASSERT_TRUE(canvas.isVisible());
    ASSERT_TRUE(tile->control()->player());
    EXPECT_NEAR(tile->control()->player()->position(), at, 0.2);
    EXPECT_GT(at, 1.2);
    EXPECT_TRUE(waitFor([&] { return held() > 0; }));
    const long shown = tile->control()->player()->stats().framesShown;
    EXPECT_TRUE(waitFor([&] { return playsOn(*tile) && tile->control()->player()->stats().framesShown > shown; }));
}

// The missing-video notice keeps inside its margins on the smallest video card
// as on a large one, light or dark, with its title (the only pure white in it) shown.
TEST_F(PlayingVideoTest, TheMissingNoticeFitsTheSmallestCard) {
    QGraphicsScene scene;
    PlayingVideoItem* item = alone(scene, dir.filePath("nowhere.mp4"));
    ASSERT_TRUE(waitFor([&] { return item->face() == PlayingVideoItem::Face::missing; }));
    const QPalette was = QApplication::palette();
    QPalette dark = was;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, Qt::white);
    for (const bool darkMode : {false, true}) {
        QApplication::setPalette(darkMode ? dark : was);
        for (const QSize size : {QSize(140, 79), QSize(320, 180)}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2%3").arg(size.width()).arg(size.height()).arg(darkMode ? ", dark" : "").toStdString());
            PlayingVideoItem::Shown shown = item->shown();
            shown.size = size;
            item->show(shown);
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QPainter p(&image);
            scene.render(&p, QRectF(QPointF(0, 0), size), item->sceneBoundingRect());
            p.end();
            bool inkInMargin = false;
            int titleRows = 0;
            for (int y = 0; y < size.height(); ++y) {
                bool white = false;
                for (int x = 0; x < size.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    const bool margin = x < 12 || y < 12 || x >= size.width() - 12 || y >= size.height() - 12;
                    if (margin && std::max({c.red(), c.green(), c.blue()}) > 30) inkInMargin = true;
                    if (std::min({c.red(), c.green(), c.blue()}) >= 235) white = true;
                }
                titleRows += white;
            }
            EXPECT_FALSE(inkInMargin);
            EXPECT_GE(titleRows, 6);
        }
    }
    QApplication::setPalette(was);
}

// Something that is there under the video's name but cannot be read (a FIFO,
// a folder) is a video that can't be played, not one that can't be found, and
// is not tried again; the FIFO is never held open, so nothing waits on it.
TEST_F(PlayingVideoTest, AVideoThatIsThereButCannotBeReadCannotBePlayed) {
    const QString fifo = dir.filePath("fifo.mp4");
    const QString folder = dir.filePath("folder.mp4");
    ASSERT_TRUE(SpecialFiles::make(fifo, SpecialFiles::Kind::fifo));
    ASSERT_TRUE(SpecialFiles::make(folder, SpecialFiles::Kind::folder));
    const HeroVideo hero = heroVideo(fifo, 2);
    BoardCanvas& canvas = open(videoBoard(hero, heroVideo(folder, 2)));
    PlayingVideoItem* tile = heroItem(canvas, hero);
    PlayingVideoItem* card = cardVideo(canvas, id(20));
    ASSERT_TRUE(tile && card);
    using Face = PlayingVideoItem::Face;
    EXPECT_TRUE(waitFor([&] { return tile->face() == Face::unplayable; })) << int(tile->face());
    EXPECT_TRUE(waitFor([&] { return card->face() == Face::unplayable; })) << int(card->face());

    // A writer that will not wait finds no reader on the FIFO.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    EXPECT_EQ(writer, -1);
    EXPECT_EQ(error, ENXIO);
    if (writer >= 0) ::close(writer);
    const qsizetype players = made.size();
    tile->retry();
    card->retry();
    EXPECT_EQ(made.size(), players);
}

// A missing file shows the notice and plays once it is back and the board is
// shown again; a damaged file says it can't be played; a copy outside the
// store's videos folder is passed over for the user's own file.
TEST_F(PlayingVideoTest, MissingAndDamagedFilesSaySo) {
    const QString gone = dir.filePath("gone.mp4");
    HeroVideo hero = heroVideo(gone, 2);
    hero.copy = dir.filePath("elsewhere/gone.mp4");
    QFile damaged(dir.filePath("damaged.mp4"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\0\0\0\x18" "ftypmp42", 12) + QByteArray(4000, 'x'));
    damaged.close();
    BoardCanvas& canvas = open(videoBoard(hero, heroVideo(damaged.fileName(), 2)));
    EXPECT_EQ(model->videos().videoFile(hero), gone);

    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item);
    ASSERT_TRUE(waitFor([&] { return item->face() == PlayingVideoItem::Face::missing; }));
    CardItem* cardItem = nullptr;
    for (QGraphicsItem* i : canvas.boardScene().items())
        if (auto* c = dynamic_cast<CardItem*>(i); c && c->card().id == id(20)) cardItem = c;
    ASSERT_TRUE(cardItem && CardVideo::of(*cardItem));
    ASSERT_TRUE(waitFor([&] { return CardVideo::of(*cardItem)->face() == PlayingVideoItem::Face::unplayable; }));
    EXPECT_FALSE(item->playButton()->isVisible());
    EXPECT_FALSE(item->soundButton()->isVisible());

    ASSERT_TRUE(QFile::copy(longMovie(dir, "back.mp4", 2), gone));
    item->setVisible(false);
    item->setVisible(true);
    ASSERT_TRUE(item->control());
    ASSERT_TRUE(item->control()->player()->waitUntilOpened(20));
    ASSERT_TRUE(waitFor([&] { return item->control()->player()->isOpen(); }));
    EXPECT_EQ(item->face(), PlayingVideoItem::Face::live);
}

// A video on a mount whose FUSE daemon stopped answering shows as missing and
// is not tried again while the last try's read still sticks (each try would
// leave one more thread stuck, and letting its player go waits on the window's
// thread); once the read has returned, the next try plays it.
TEST_F(PlayingVideoTest, AVideoOnAStalledMountIsTriedAgainOnlyOnceTheReadReturns) {
    MovieOnFuse movie(dir, "stalled.mp4");
    ASSERT_TRUE(movie.ok()) << movie.volume.skipReason().toStdString();
    shortOpenLimit();
    ASSERT_TRUE(movie.stop());

    QGraphicsScene scene;
    PlayingVideoItem* item = alone(scene, movie.path);
    ASSERT_TRUE(waitFor([&] { return item->face() == PlayingVideoItem::Face::missing; }));
    ASSERT_EQ(made.size(), 1);
    item->retry();
    item->setVisible(false);
    item->setVisible(true);
    EXPECT_EQ(made.size(), 1);

    movie.resume();
    ASSERT_TRUE(waitFor([&] { return item->control()->player()->ended(); }));
    item->retry();
    EXPECT_EQ(made.size(), 2);
    ASSERT_TRUE(item->control()->player()->waitUntilOpened(20));
    EXPECT_TRUE(waitFor([&] { return item->face() == PlayingVideoItem::Face::live && item->control()->player()->isOpen(); }));
}

// Videos given up on because their mount stopped answering are let go at once
// when the board that shows them goes: the window does not wait on each read
// that sticks.
TEST_F(PlayingVideoTest, VideosStuckOnAStalledMountAreLetGoWithoutWaitingOnThem) {
    MovieOnFuse movie(dir, "stuck.mp4");
    ASSERT_TRUE(movie.ok()) << movie.volume.skipReason().toStdString();
    // A minute's wait on each would hold the window eight minutes.
    shortOpenLimit(std::chrono::minutes(1));
    ASSERT_TRUE(movie.stop());

    auto scene = std::make_unique<QGraphicsScene>();
    std::vector<PlayingVideoItem*> items;
    for (int i = 0; i < 8; ++i) items.push_back(alone(*scene, movie.path));
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(items.begin(), items.end(), [](const PlayingVideoItem* item) {
            return item->face() == PlayingVideoItem::Face::missing && !item->control()->player()->ended();
        });
    }));
    QElapsedTimer letGo;
    letGo.start();
    scene.reset();
    EXPECT_LT(letGo.elapsed(), 30000);
}

// A video whose mount stops answering while it plays (its FUSE daemon
// stopped, the pages read dropped) shows as missing once no picture has come
// for the open limit, rather than standing on its last picture for ever; once
// the mount answers again and the stuck read has returned, the next try plays it.
TEST_F(PlayingVideoTest, AVideoWhoseMountStallsWhileItPlaysShowsAsMissing) {
    MovieOnFuse movie(dir, "stalling.mp4");
    ASSERT_TRUE(movie.ok()) << movie.volume.skipReason().toStdString();
    shortOpenLimit();
    QGraphicsScene scene;
    PlayingVideoItem* item = alone(scene, movie.path);
    ASSERT_TRUE(waitFor([&] { return playsOn(*item); }));

    const int fd = ::open(QFile::encodeName(movie.path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    ASSERT_TRUE(movie.stop());
    EXPECT_TRUE(waitFor([&] { return goesMissing(*item); })) << int(item->face());

    movie.resume();
    ASSERT_TRUE(waitFor([&] { return item->control()->player()->ended(); }));
    item->retry();
    EXPECT_TRUE(waitFor([&] { return playsOn(*item); }));
}

// A drive that stops answering once the video's header is read, before its
// first picture is decoded, shows the video as missing after the open limit,
// playing or paused, rather than leaving its card waiting for ever.
TEST_F(PlayingVideoTest, AVideoWhoseDriveStallsBeforeItsFirstPictureShowsAsMissing) {
    const QString movie = longMovie(dir, "first.mp4", 2);
    ASSERT_FALSE(movie.isEmpty());
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        // The decoding waits once the header is read until the drive answers (or this goes).
        std::promise<void> answer;
        auto held = std::make_shared<std::atomic<bool>>(false);
        reading = [held, answered = answer.get_future().share()](long read) {
            if (read > 0) return;
            *held = true;
            answered.wait();
        };
        shortOpenLimit();
        QGraphicsScene scene;
        PlayingVideoItem* item = alone(scene, movie);
        if (!playing) item->control()->togglePlay();
        LoopPlayer* player = item->control()->player();
        EXPECT_TRUE(waitFor([&] { return goesMissing(*item); })) << int(item->face());
        EXPECT_TRUE(*held) << "given up before its header was read";
        EXPECT_EQ(player->stats().framesMade, 0);
        answer.set_value();
        EXPECT_TRUE(waitFor([&] { return player->ended(); }));
    }
}

// A drive that answers slowly is not one that stopped: each of the first
// reads takes well under the time a stalled one is given, all of them well
// over it, and the video shows its first picture, playing or paused, rather
// than being given up as missing.
TEST_F(PlayingVideoTest, AVideoOnASlowDriveIsNotTakenForMissing) {
    const QString movie = longMovie(dir, "slow.mp4", 2);
    ASSERT_FALSE(movie.isEmpty());
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        reading = [](long read) {
            // The drive's answer, each read of the first ones.
            if (read >= 1 && read <= 8) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        };
        shortOpenLimit();
        QGraphicsScene scene;
        PlayingVideoItem* item = alone(scene, movie);
        if (!playing) item->control()->togglePlay();
        LoopPlayer* player = item->control()->player();
        ASSERT_TRUE(waitFor([&] { return goesMissing(*item) || player->stats().framesMade > 0; }));
        EXPECT_NE(item->face(), PlayingVideoItem::Face::missing);
        EXPECT_GT(player->stats().framesMade, 0);
    }
}

// A video whose file goes while it plays (deleted, replaced by another, its
// drive pulled out) shows as missing rather than playing on from what was
// already read; once a file is under its name again, the next try plays it.
TEST_F(PlayingVideoTest, AVideoWhoseFileGoesWhileItPlaysShowsAsMissingAndPlaysOnceItIsBack) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::exfat);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    const QString source = longMovie(dir, "source.mp4", 2);
    const QString other = longMovie(dir, "other.mp4", 1);
    const QString deleted = dir.filePath("deleted.mp4");
    const QString replaced = dir.filePath("replaced.mp4");
    const QString pulled = volume.mountPoint() + "/pulled.mp4";
    for (const QString& file : {deleted, replaced, pulled}) ASSERT_TRUE(QFile::copy(source, file)) << file.toStdString();
    ASSERT_TRUE(flushFileSystemOf(volume.mountPoint().toLocal8Bit().constData()));
    const int daemon = volume.fuseDaemon();
    ASSERT_GT(daemon, 0);

    struct Case {
        const char* what;
        QString file;
        std::function<void()> takeAway;
        std::function<void()> bringBack;
    };
    const std::vector<Case> cases{
        {"deleted", deleted, [&] { ASSERT_TRUE(QFile::remove(deleted)); },
         [&] { ASSERT_TRUE(QFile::copy(source, deleted)); }},
        {"replaced by another", replaced,
         [&] {
             ASSERT_TRUE(QFile::copy(other, replaced + ".new"));
             ASSERT_EQ(::rename(QFile::encodeName(replaced + ".new").constData(), QFile::encodeName(replaced).constData()), 0);
         },
         [] {}},
        {"its drive pulled out", pulled, [&] { ASSERT_EQ(::kill(daemon, SIGKILL), 0); },
         [&] { ASSERT_TRUE(volume.remount()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QGraphicsScene scene;
        PlayingVideoItem* item = alone(scene, c.file);
        ASSERT_TRUE(waitFor([&] { return playsOn(*item); }));
        c.takeAway();
        EXPECT_TRUE(waitFor([&] { return goesMissing(*item); })) << int(item->face());
        c.bringBack();
        ASSERT_TRUE(waitFor([&] { return item->control()->player()->ended(); }));
        item->retry();
        EXPECT_TRUE(waitFor([&] { return playsOn(*item); }));
    }
}

// Printing: black with the still, or black alone; no player is ever made.
TEST_F(PlayingVideoTest, PrintingDrawsStillsAndOpensNoPlayer) {
    QGraphicsScene scene;
    auto* holder = new QGraphicsRectItem(0, 0, 160, 90);
    scene.addItem(holder);
    QImage still(32, 18, QImage::Format_RGB32);
    still.fill(Qt::red);
    for (const bool withStill : {true, false}) {
        SCOPED_TRACE(withStill ? "with a still" : "without one");
        auto* item = new PlayingVideoItem(holder, nullptr);
        PlayingVideoItem::Shown shown;
        shown.file = dir.filePath("printed.mp4");
        shown.size = QSizeF(160, 90);
        shown.printing = true;
        if (withStill) shown.still = still;
        item->show(shown);
        EXPECT_EQ(item->face(), PlayingVideoItem::Face::printing);
        EXPECT_FALSE(item->control());
        QImage drawn(160, 90, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        item->paint(&p, nullptr, nullptr);
        p.end();
        EXPECT_EQ(drawn.pixelColor(80, 45), withStill ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(drawn.pixelColor(2, 2), withStill ? QColor(Qt::red) : QColor(Qt::black));
        delete item;
    }
    EXPECT_TRUE(made.isEmpty());
}

// The scene's printing switch turns every playing video into its still on
// black, drops its player and makes none; switched off, they play again.
TEST_F(PlayingVideoTest, ThePrintingSwitchSwapsPlayersForStills) {
    const HeroVideo hero = heroVideo(longMovie(dir, "printed.mp4", 2), 2);
    const HeroVideo card = heroVideo(longMovie(dir, "printedcard.mp4", 2), 2);
    BoardCanvas& canvas = open(videoBoard(hero, card));
    BoardScene& scene = canvas.boardScene();
    QImage still(32, 18, QImage::Format_RGB32);
    still.fill(Qt::red);
    const qsizetype madeBefore = made.size();
    // By the file the hero plays: opening the board gave it a copy.
    const QString played = model->videos().videoFile(model->board(id(1))->heroVideos().at(0));
    scene.setPrinting(VideoStills{{played, still}});
    PlayingVideoItem* item = heroItem(canvas, hero);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->face(), PlayingVideoItem::Face::printing);
    EXPECT_FALSE(item->control());
    ASSERT_TRUE(item->shown().still);
    EXPECT_EQ(item->shown().still->pixelColor(1, 1), QColor(Qt::red));
    for (QGraphicsItem* i : scene.items())
        if (auto* c = dynamic_cast<CardItem*>(i); c && CardVideo::of(*c)) {
            EXPECT_EQ(CardVideo::of(*c)->face(), PlayingVideoItem::Face::printing);
            EXPECT_FALSE(CardVideo::of(*c)->shown().still);  // no still for it: black alone
        }
    settle();
    EXPECT_EQ(made.size(), madeBefore);
    scene.setPrinting(std::nullopt);
    item = heroItem(canvas, hero);
    ASSERT_TRUE(item && item->control());
    EXPECT_EQ(item->face(), PlayingVideoItem::Face::live);
}

// Until the player's first picture the item draws the video's poster, or
// without one the film's frame; then the player's pictures. No picture is
// taken outside the event loop, so the first drawing is always the poster's.
TEST_F(PlayingVideoTest, ThePosterShowsUntilTheFirstPicture) {
    const QString movie = longMovie(dir, "first.mp4", 2);
    QImage poster(32, 18, QImage::Format_RGB32);
    poster.fill(Qt::red);
    for (const bool withPoster : {true, false}) {
        SCOPED_TRACE(withPoster ? "with a poster" : "without one");
        QGraphicsScene scene;
        auto* item = new PlayingVideoItem(nullptr, nullptr);
        scene.addItem(item);
        PlayingVideoItem::Shown shown;
        shown.file = movie;
        shown.length = 2;
        shown.size = QSizeF(160, 90);
        if (withPoster) shown.still = poster;
        item->show(shown);
        const auto middle = [&] {
            QImage drawn(160, 90, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter p(&drawn);
            scene.render(&p, QRectF(0, 0, 160, 90), QRectF(0, 0, 160, 90));
            p.end();
            return drawn.pixelColor(40, 20);
        };
        EXPECT_EQ(middle(), withPoster ? QColor(Qt::red) : QColor(0x1D, 0x1D, 0x1F));
        ASSERT_TRUE(item->control() && item->control()->player());
        ASSERT_TRUE(item->control()->player()->waitForDue(20));
        // The movie is green.
        EXPECT_TRUE(waitFor([&] {
            const QColor c = middle();
            return c.red() < 40 && std::abs(c.green() - 128) < 24;
        })) << middle().name().toStdString();
    }
}

// A movie cut short whose index survived loops what is left, and once a pass
// has played the bar's length is what plays, not what the index claims.
TEST_F(PlayingVideoTest, ACutMoviesBarComesToItsPlayedLength) {
    QFile whole(numberedMovie(dir, "index-first.mp4", {"-movflags", "+faststart"}));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qsizetype pictures = bytes.indexOf("mdat");
    ASSERT_GT(pictures, 0);
    QFile cut(dir.filePath("cut.mp4"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(pictures + (bytes.size() - pictures) / 2));
    cut.close();

    QGraphicsScene scene;
    auto* item = new PlayingVideoItem(nullptr, nullptr);
    scene.addItem(item);
    PlayingVideoItem::Shown shown;
    shown.file = cut.fileName();
    shown.length = 2;
    shown.size = QSizeF(160, 90);
    item->show(shown);
    ASSERT_TRUE(item->control() && item->control()->player());
    ASSERT_TRUE(item->control()->player()->waitUntilOpened(20));
    EXPECT_TRUE(waitFor([&] { return item->control()->player()->isOpen(); }));
    EXPECT_DOUBLE_EQ(item->control()->clock().length, 2);
    // The hand clock runs on until the first pass has ended and the control has heard.
    EXPECT_TRUE(waitFor([&] {
        clock.now += 0.04;
        return item->control()->clock().length < 1.9;
    }));
    EXPECT_NEAR(item->control()->clock().length, item->control()->player()->duration(), 1e-9);
    EXPECT_GT(item->control()->clock().length, 0.2);
    EXPECT_FALSE(item->control()->unplayable());
}

// A video card's picture is its poster until the player draws, and a video
// card inside a column plays as one on the board does.
TEST_F(PlayingVideoTest, VideoCardsShowTheirPostersAndPlayInsideColumns) {
    frames->hold();
    Board b = board(1, QStringLiteral("Films"), LayoutKind::blank);
    b.sections.clear();
    FreeCard column(id(30), FreeKind::column, 40, 80, 360);
    FreeCard held(id(31), FreeKind::video, 0, 0, 320);
    held.parent = id(30);
    held.video = heroVideo(longMovie(dir, "held.mp4", 2), 2);
    FreeCard loose(id(32), FreeKind::video, 520, 80, 320);
    loose.video = heroVideo(longMovie(dir, "loose.mp4", 2), 2);
    b.free = {column, held, loose};
    BoardCanvas& canvas = open(b);

    // The posters of the copies the board plays, read once the store holds them.
    const auto stored = model->board(id(1));
    ASSERT_TRUE(stored);
    for (const FreeCard& card : stored->free)
        if (card.video) frames->script(QFileInfo(card.video->file()).fileName(), TestFrames::ScriptedFrames::facts(2, 16.0 / 9, QColor(Qt::red)));
    frames->open();
    PlayingVideoItem* onBoard = cardVideo(canvas, id(32));
    ASSERT_TRUE(onBoard);
    ASSERT_TRUE(waitFor([&] { return onBoard->shown().still.has_value(); }));
    EXPECT_EQ(onBoard->shown().still->pixelColor(2, 2), QColor(Qt::red));

    PlayingVideoItem* inColumn = cardVideo(canvas, id(31));
    ASSERT_TRUE(inColumn && inColumn->control());
    EXPECT_EQ(inColumn->face(), PlayingVideoItem::Face::live);
    EXPECT_TRUE(inColumn->control()->playing());
    EXPECT_EQ(inColumn->pill()->text(), "held.mp4 · 0:02");
    const QPoint middle = at(canvas, *inColumn, inColumn->boundingRect().center() + QPointF(0, -40));
    EXPECT_TRUE(waitFor([&] {
        const QColor c = canvas.viewport()->grab().toImage().pixelColor(middle);
        return c.red() < 40 && std::abs(c.green() - 128) < 24;
    }));
}
