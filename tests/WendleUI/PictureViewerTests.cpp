// The picture viewer over a real model and store, offscreen, laid over the
// root view: stepping with real keys and clicks in the board's order, its
// texts, and making a shot, the cover and removing, each one Undo from back.
#include "PlanningFixture.h"
#include "HandLoopClock.h"
#include "TabRound.h"
#include "TestGifs.h"
#include "WendleModel/HeldPicturePool.h"

#include "VeskarUI/Kit/LineLimitedLabel.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Pictures/AnimatedPicture.h"
#include "WendleUI/Pictures/GifPlayer.h"
#include "WendleUI/Pictures/LoopFrames.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/ViewerView/ViewerChevron.h"
#include "WendleUI/ViewerView/ViewerPicture.h"
#include "WendleUI/ViewerView/ViewerView.h"
#include "WendleUI/ViewerView/ViewerWords.h"
#include "Support/DoubleClick.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Board 1: "References" holds pictures 61 and 62 (62 the cover), "Moodboard"
// 63 to 66 (63 to 65 frames of a video, at 65.9 s, 3725 s and 0 s), and six
// image cards hold 67 to 72 (68 at a time far past any video): twelve in all.
// Board 2 holds the one picture 81.
class PictureViewerTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        QImage picture(90, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        const auto item = [&](int n, std::optional<double> time = std::nullopt) {
            return MediaItem(id(n), store.saveMedia(jpeg, QStringLiteral("jpg")), 1.5, time, false);
        };
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = {BoardSection(id(51), SectionKind::references, QStringLiteral("References"), {item(61), item(62)}),
                      BoardSection(id(52), SectionKind::moodboard, QStringLiteral("Moodboard"),
                                   {item(63, 65.9), item(64, 3725), item(65, 0), item(66)})};
        for (std::size_t i = 0; i < b.sections.size(); ++i) {
            b.sections[i].x = 100;
            b.sections[i].y = 100 + 500.0 * double(i);
            b.sections[i].width = 600;
            b.sections[i].height = 400;
        }
        std::vector<FreeCard> cards;
        for (int n = 67; n <= 72; ++n)
            cards.emplace_back(id(n + 100), FreeKind::image, 100.0 * n, 2000, std::nullopt, QString(), QString(),
                               QString(), std::vector<ListItem>{},
                               item(n, n == 68 ? std::optional<double>(1e300) : std::nullopt));
        b.free = std::move(cards);
        b.cover = id(62);
        Board one = board(2, QStringLiteral("Stills"), LayoutKind::blank);
        one.sections = {BoardSection(id(53), SectionKind::references, QStringLiteral("References"), {item(81)})};
        WendleModel& m = makeModel({b, one});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 860});
        m.setScreen(WendleModel::Screen::board(id(1)));
        settle();
        viewer = root->findChild<ViewerView*>();
        ASSERT_TRUE(viewer);
    }
    void open(int picture, int boardN = 1) {
        model->shots().setViewer(Viewer{id(boardN), id(picture)});
        ASSERT_TRUE(waitFor([&] { return viewer->isVisible() && viewer->hasFocus(); }));
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    std::optional<QUuid> onShow() const {
        const auto& request = model->shots().viewer();
        return request ? std::optional<QUuid>(request->item) : std::nullopt;
    }
    bool closed() { return waitFor([&] { return !model->shots().viewer() && !viewer->isVisible(); }); }
    std::vector<QUuid> boardPictures(int n) const {
        std::vector<QUuid> ids;
        for (const MediaItem& item : model->boardHandle(id(n))->allMedia()) ids.push_back(item.id);
        return ids;
    }

    std::unique_ptr<WendleRootView> root;
    ViewerView* viewer = nullptr;
};

TEST_F(PictureViewerTest, StepsInTheBoardsOrderAndAtTheEndsTheChevronIsDimAndTheKeyDoesNothing) {
    struct Case {
        int board, picture;
        QString position;
        double previous, next;
        Qt::Key key;
        int after;  // the picture on show after the key
    };
    const std::vector<Case> cases = {
        {1, 61, "1 of 12 · References", 0.2, 0.85, Qt::Key_Left, 61},
        {1, 72, "12 of 12 · On the board", 0.85, 0.2, Qt::Key_Right, 72},
        {1, 63, "3 of 12 · Moodboard", 0.85, 0.85, Qt::Key_Right, 64},
        {1, 67, "7 of 12 · On the board", 0.85, 0.85, Qt::Key_Left, 66},
        {2, 81, "1 of 1 · References", 0.2, 0.2, Qt::Key_Right, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.toStdString());
        open(c.picture, c.board);
        EXPECT_EQ(viewer->positionLabel()->text(), c.position);
        EXPECT_DOUBLE_EQ(viewer->previousButton()->opacity(), c.previous);
        EXPECT_DOUBLE_EQ(viewer->nextButton()->opacity(), c.next);
        EXPECT_EQ(viewer->previousButton()->isEnabled(), c.previous > 0.5);
        EXPECT_EQ(viewer->nextButton()->isEnabled(), c.next > 0.5);
        key(c.key);
        EXPECT_EQ(onShow(), id(c.after));
        EXPECT_TRUE(viewer->isVisible());
        model->shots().setViewer(std::nullopt);
        ASSERT_TRUE(closed());
    }
    // The chevrons step by a click as well, the text following.
    open(63);
    QTest::mouseClick(viewer->nextButton(), Qt::LeftButton);
    EXPECT_EQ(onShow(), id(64));
    EXPECT_EQ(viewer->positionLabel()->text(), "4 of 12 · Moodboard");
    QTest::mouseClick(viewer->previousButton(), Qt::LeftButton);
    QTest::mouseClick(viewer->previousButton(), Qt::LeftButton);
    EXPECT_EQ(viewer->positionLabel()->text(), "2 of 12 · References");
}

TEST_F(PictureViewerTest, AVideoTimeReadsAsMinutesAndSecondsAndNoTimeShowsNoCaption) {
    const std::vector<std::pair<int, std::optional<QString>>> cases = {
        {63, QStringLiteral("From the video at 1:05")},
        {64, QStringLiteral("From the video at 62:05")},
        {65, QStringLiteral("From the video at 0:00")},
        {66, std::nullopt},
        {68, std::nullopt},
    };
    open(63);
    for (const auto& [picture, caption] : cases) {
        SCOPED_TRACE(picture);
        model->shots().setViewer(Viewer{id(1), id(picture)});
        settle();
        EXPECT_EQ(viewer->timeLabel()->isVisible(), caption.has_value());
        if (caption) {
            EXPECT_EQ(viewer->timeLabel()->text(), *caption);
        }
        // The buttons keep to the right either way.
        EXPECT_GT(viewer->removeButton()->geometry().right(), viewer->column()->width() - 40);
    }
    // A time that is no number is never stored; said, it has no caption either.
    EXPECT_FALSE(ViewerWords::fromTheVideoAt(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(ViewerWords::fromTheVideoAt(-std::numeric_limits<double>::infinity()));
}

// A section's title is the user's words (or another program's): markup in it
// is shown as typed, and a picture it names on this computer is never read.
TEST_F(PictureViewerTest, MarkupInASectionsTitleIsShownAsTyped) {
    const QString markup = markupNamingAPicture(dir.path());
    model->update(id(1), [&](Board& b) { b.sections[0].title = markup; });
    open(61);
    EXPECT_EQ(viewer->positionLabel()->text(), QStringLiteral("1 of 12 · ") + markup);
    EXPECT_LT(viewer->positionLabel()->sizeHint().height(), 100);
}

// A section's title runs as long as the user typed it: the place it names is
// cut with "…" to the room beside the close button, rather than chopped
// mid-letter at its edge, and the controls stay on screen.
TEST_F(PictureViewerTest, ALongSectionTitleIsCutWithAnEllipsisBesideTheCloseButton) {
    const QString title = QStringLiteral("Wide establishing shots of the harbour at dawn ").repeated(12);
    model->update(id(1), [&](Board& b) { b.sections[0].title = title; });
    open(61);
    settle();
    const QRect inside = viewer->rect();
    const auto onScreen = [&](const QWidget* w) { return inside.contains(QRect(w->mapTo(viewer, QPoint(0, 0)), w->size())); };
    EXPECT_TRUE(onScreen(viewer->closeButton()));
    EXPECT_TRUE(onScreen(viewer->nextButton()));
    EXPECT_TRUE(onScreen(viewer->removeButton()));
    EXPECT_TRUE(onScreen(viewer->positionLabel()));
    EXPECT_LT(viewer->positionLabel()->mapTo(viewer, QPoint(viewer->positionLabel()->width(), 0)).x(),
              viewer->closeButton()->mapTo(viewer, QPoint(0, 0)).x());
    EXPECT_EQ(viewer->positionLabel()->text(), QStringLiteral("1 of 12 · ") + title);
    const QStringList shown = viewer->positionLabel()->shownLines(viewer->positionLabel()->contentsRect().width());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("1 of 12 · Wide establishing")));
    EXPECT_TRUE(shown[0].endsWith(QChar(0x2026)));

    // Back to a short title, it is shown whole.
    model->update(id(1), [&](Board& b) { b.sections[0].title = QStringLiteral("References"); });
    settle();
    EXPECT_EQ(viewer->positionLabel()->shownLines(viewer->positionLabel()->contentsRect().width()),
              QStringList{QStringLiteral("1 of 12 · References")});
}

TEST_F(PictureViewerTest, TheCoverIsSaidAndAnotherPictureIsMadeTheCoverInOneUndoStep) {
    open(62);
    EXPECT_EQ(viewer->coverButton()->text(), "The cover");
    EXPECT_FALSE(viewer->coverButton()->isEnabled());
    key(Qt::Key_Left);
    EXPECT_EQ(viewer->coverButton()->text(), "Set as cover");
    ASSERT_TRUE(viewer->coverButton()->isEnabled());
    QTest::mouseClick(viewer->coverButton(), Qt::LeftButton);
    EXPECT_EQ(model->boardHandle(id(1))->cover, id(61));
    EXPECT_EQ(viewer->coverButton()->text(), "The cover");
    EXPECT_FALSE(viewer->coverButton()->isEnabled());
    model->undo();
    EXPECT_EQ(model->boardHandle(id(1))->cover, id(62));
    EXPECT_EQ(viewer->coverButton()->text(), "Set as cover");
}

TEST_F(PictureViewerTest, RemoveShowsTheNextOrTheNewLastOrClosesAndEachIsOneUndoFromBack) {
    struct Case {
        int board, picture;
        std::optional<int> then;  // none: the viewer closes
    };
    const std::vector<Case> cases = {{1, 64, 65}, {1, 72, 71}, {2, 81, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::vector<QUuid> before = boardPictures(c.board);
        open(c.picture, c.board);
        QTest::mouseClick(viewer->removeButton(), Qt::LeftButton);
        EXPECT_EQ(boardPictures(c.board).size(), before.size() - 1);
        if (c.then) {
            EXPECT_EQ(onShow(), id(*c.then));
            EXPECT_TRUE(viewer->isVisible());
            model->shots().setViewer(std::nullopt);
        }
        EXPECT_TRUE(closed());
        model->setScreen(WendleModel::Screen::board(id(c.board)));
        model->undo();
        EXPECT_EQ(boardPictures(c.board), before);
    }
}

TEST_F(PictureViewerTest, MakeShotSaysSoUntilAnotherPictureIsShown) {
    open(63);
    ASSERT_EQ(viewer->makeShotButton()->text(), "Make shot");
    const std::size_t shotsBefore = model->boardHandle(id(1))->shots().size();
    QTest::mouseClick(viewer->makeShotButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return viewer->makeShotButton()->text() == "Added to the shot list"; }));
    EXPECT_FALSE(viewer->makeShotButton()->isEnabled());
    EXPECT_EQ(model->boardHandle(id(1))->shots().size(), shotsBefore + 1);
    key(Qt::Key_Right);
    EXPECT_EQ(viewer->makeShotButton()->text(), "Make shot");
    key(Qt::Key_Left);
    EXPECT_EQ(viewer->makeShotButton()->text(), "Make shot");
    EXPECT_TRUE(viewer->makeShotButton()->isEnabled());
}

// Return on a button of the viewer that has the keyboard presses it, as Space does.
TEST_F(PictureViewerTest, ReturnPressesTheButtonWithTheKeyboard) {
    open(62);
    key(Qt::Key_Left);
    const auto pressReturn = [](QAbstractButton* button) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
    };
    pressReturn(viewer->coverButton());
    EXPECT_EQ(model->boardHandle(id(1))->cover, id(61));
    pressReturn(viewer->makeShotButton());
    EXPECT_TRUE(waitFor([&] { return viewer->makeShotButton()->text() == "Added to the shot list"; }));
    pressReturn(viewer->closeButton());
    EXPECT_TRUE(closed());
}

// The shot is made off this thread: a second click (or key) meanwhile makes
// no second shot; the button is out of use until the first is in.
TEST_F(PictureViewerTest, MakeShotClickedTwiceWhileTheCopyIsMadeMakesOneShot) {
    open(63);
    const std::size_t shotsBefore = model->boardHandle(id(1))->shots().size();
    {
        WendleHarness::HeldPicturePool held;
        QTest::mouseClick(viewer->makeShotButton(), Qt::LeftButton);
        QTest::mouseClick(viewer->makeShotButton(), Qt::LeftButton);
        QTest::keyClick(viewer->makeShotButton(), Qt::Key_Space);
        EXPECT_FALSE(viewer->makeShotButton()->isEnabled());
    }
    ASSERT_TRUE(waitFor([&] { return viewer->makeShotButton()->text() == "Added to the shot list"; }));
    settle();
    PictureReading::pool().waitForDone();
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->shots().size(), shotsBefore + 1);
}

// The board screen's own menus of a section's picture and of an image card
// offer "Make shot", and it adds a shot framed by a copy of that picture.
TEST_F(PictureViewerTest, TheMenusOfASectionsPictureAndOfAnImageCardMakeAShot) {
    auto* canvas = root->findChild<BoardCanvas*>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(waitFor([&] { return canvas->boardScene().pictureTile(id(61)) && canvas->boardScene().cardItem(id(167)); }));
    const struct {
        const char* what;
        std::function<QMenu*()> menu;
        int picture;
    } cases[] = {{"a section's picture", [&] { return canvas->tileMenu(id(61), canvas); }, 61},
                 {"an image card", [&] { return canvas->cardMenu(id(167), canvas); }, 67}};
    for (const auto& c : cases) {
        std::unique_ptr<QMenu> menu(c.menu());
        ASSERT_NE(menu, nullptr) << c.what;
        QAction* make = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Make shot")) make = action;
        ASSERT_NE(make, nullptr) << c.what;
        const std::size_t before = model->boardHandle(id(1))->shots().size();
        make->trigger();
        ASSERT_TRUE(waitFor([&] { return model->boardHandle(id(1))->shots().size() == before + 1; })) << c.what;
        const Shot made = model->boardHandle(id(1))->shots().back();
        ASSERT_TRUE(made.frame.has_value()) << c.what;
        EXPECT_NE(made.frame->id, id(c.picture)) << c.what << ": a copy, not the picture itself";
    }
}

TEST_F(PictureViewerTest, ClosesByEscapeTheBackdropTheCloseButtonAndThePictureLeavingItsBoard) {
    // The board behind never sees the viewer's keys: its arrows would nudge
    // the picked card, its Escape let go of it.
    model->setSelection(id(167));
    const auto cardX = [&] {
        for (const FreeCard& card : model->boardHandle(id(1))->free)
            if (card.id == id(167)) return card.x;
        return -1.0;
    };
    const double x = cardX();
    open(63);
    key(Qt::Key_Right);
    key(Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(cardX(), x);
    EXPECT_EQ(model->selection(), id(167));

    open(63);
    // Beside the column's rows: the backdrop.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(viewer->width() / 2, viewer->height() - 4));
    EXPECT_TRUE(closed());

    open(63);
    // A click on the picture is the picture's own.
    QTest::mouseClick(viewer->picture(), Qt::LeftButton, {}, viewer->picture()->pictureRect().center());
    EXPECT_TRUE(viewer->isVisible());
    QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(closed());

    open(63);
    model->pictures().removePicture(id(63), id(1));
    EXPECT_TRUE(closed());
}

// A click on what the rows show is theirs, also on a control that is out of
// use (the dim chevron at an end, "The cover"): only the backdrop closes.
TEST_F(PictureViewerTest, AClickOnTheRowsOrOnADisabledControlNeverReachesTheBackdrop) {
    open(62);
    ASSERT_FALSE(viewer->coverButton()->isEnabled());
    key(Qt::Key_Left);
    ASSERT_FALSE(viewer->previousButton()->isEnabled());
    QTest::mouseClick(viewer->previousButton(), Qt::LeftButton);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(onShow(), id(61));
    QTest::mouseClick(viewer->positionLabel(), Qt::LeftButton, {}, viewer->positionLabel()->rect().center());
    EXPECT_TRUE(viewer->isVisible());
    key(Qt::Key_Right);
    ASSERT_EQ(onShow(), id(62));
    QTest::mouseClick(viewer->coverButton(), Qt::LeftButton);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(onShow(), id(62));
    // Between the time and the buttons: the backdrop.
    const QRect make = viewer->makeShotButton()->geometry();
    QTest::mouseClick(viewer->column(), Qt::LeftButton, {}, QPoint(make.left() - 30, make.center().y()));
    EXPECT_TRUE(closed());
    // Beside a picture fitted into a wide window: the backdrop too.
    root->resize(1600, 700);
    open(62);
    ViewerPicture& picture = *viewer->picture();
    ASSERT_TRUE(waitFor([&] { return picture.pictureRect().left() > 40; }));
    QTest::mouseClick(&picture, Qt::LeftButton, {}, QPoint(picture.pictureRect().left() / 2, picture.height() / 2));
    EXPECT_TRUE(closed());
}

// Tab and Shift+Tab go round the viewer's own controls, each reached, and
// never on to the board screen hidden beneath it.
TEST_F(PictureViewerTest, TabGoesRoundTheViewerAndNeverBeneathIt) {
    open(63);
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        QWidget* left = nullptr;
        const std::optional<std::set<QWidget*>> reached = tabRound(*viewer, back, 16, &left);
        ASSERT_TRUE(reached) << "focus went to " << (left ? left->metaObject()->className() : "nothing");
        for (QWidget* control : std::initializer_list<QWidget*>{viewer->closeButton(), viewer->previousButton(),
                                                                viewer->nextButton(), viewer->makeShotButton(),
                                                                viewer->coverButton(), viewer->removeButton()})
            EXPECT_TRUE(reached->count(control)) << control->objectName().toStdString();
    }
    // The viewer's keys still work wherever Tab left the focus.
    key(Qt::Key_Right);
    EXPECT_EQ(onShow(), id(64));
}

// Closed, the viewer gives the keyboard back to what had it, never keeping
// it hidden, where Tab would go nowhere.
TEST_F(PictureViewerTest, ClosingGivesTheKeyboardBackToWhatHadIt) {
    auto* canvas = root->findChild<BoardCanvas*>();
    ASSERT_TRUE(canvas);
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    open(63);
    key(Qt::Key_Escape);
    ASSERT_TRUE(closed());
    EXPECT_TRUE(canvas->hasFocus());

    // Opened with the keyboard nowhere, it is left nowhere; Tab then goes on in the window.
    canvas->clearFocus();
    open(63);
    QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(closed());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(!focus || focus->isVisible()) << focus->metaObject()->className();
    QTest::keyClick(focus ? focus : root.get(), Qt::Key_Tab);
    focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->isVisible());
    EXPECT_FALSE(focus == viewer || viewer->isAncestorOf(focus));
}

TEST_F(PictureViewerTest, ADoubleClickOnATileOpensTheViewerOnItsPicture) {
    auto* canvas = root->findChild<BoardCanvas*>();
    ASSERT_TRUE(canvas);
    model->setZoom(1);
    PictureTile* tile = canvas->boardScene().pictureTile(id(62));
    ASSERT_TRUE(tile);
    model->setCamera(Point{tile->sceneBoundingRect().center().x(), tile->sceneBoundingRect().center().y()});
    settle();
    doubleClick(canvas->viewport(), Qt::LeftButton, {}, canvas->mapFromScene(tile->sceneBoundingRect().center()));
    ASSERT_TRUE(waitFor([&] { return viewer->isVisible(); }));
    EXPECT_EQ(onShow(), id(62));
    EXPECT_EQ(viewer->positionLabel()->text(), "2 of 12 · References");
}

TEST_F(PictureViewerTest, AGoneRequestShowsTheBackdropAloneUntilClosed) {
    open(99);
    EXPECT_FALSE(viewer->column()->isVisible());
    key(Qt::Key_Right);
    EXPECT_EQ(onShow(), id(99));
    EXPECT_TRUE(viewer->isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(PictureViewerTest, ThePictureComesFromAScaledCopyInTheDarkScheme) {
    open(61);
    EXPECT_TRUE(waitFor([&] {
        viewer->picture()->repaint();
        return viewer->picture()->showedPicture();
    }));
    const QRect frame = viewer->picture()->pictureRect();
    EXPECT_NEAR(double(frame.width()) / frame.height(), 1.5, 0.02);
    const QImage shot = viewer->grab().toImage();
    const QColor corner = shot.pixelColor(3, 3);
    EXPECT_LT(corner.lightness(), 40);
}

// Stepping from one loop to another never shows the first one's frames in the
// second one's place: a loop whose file gives none shows nothing.
TEST_F(PictureViewerTest, ALoopShowsOnlyItsOwnFramesAndOneThatCannotBeReadShowsNothing) {
    const auto clock = std::make_shared<HandLoopClockState>();
    GifPlayer::setClockMaker([clock] { return std::make_unique<HandLoopClock>(clock); });
    const struct TimerClocksAfter {
        ~TimerClocksAfter() { GifPlayer::setClockMaker(nullptr); }
    } timerClocksAfter;
    Storage& store = *model->storage();
    const QString played = store.saveMedia(TestGifs::flat({30, 20}, 2, {5}), QStringLiteral("gif"));
    const QString damaged = store.saveMedia("GIF89a and nothing more", QStringLiteral("gif"));
    model->update(id(2), [&](Board& b) {
        b.sections[0].items.emplace_back(id(82), played, 1.5, std::nullopt, true);
        b.sections[0].items.emplace_back(id(83), damaged, 1.5, std::nullopt, true);
    });
    const auto loop = [&]() -> GifPlayer& { return viewer->picture()->loop()->player(); };
    open(82, 2);
    ASSERT_TRUE(waitFor([&] { return loop().count() == 2; }));
    QSignalSpy read(&LoopFrames::shared(), &LoopFrames::landed);
    key(Qt::Key_Right);
    ASSERT_EQ(onShow(), id(83));
    EXPECT_TRUE(viewer->picture()->loop()->isVisible());
    EXPECT_TRUE(loop().frame().isNull());
    ASSERT_TRUE(waitFor([&] { return read.contains(QVariantList{store.url(damaged)}); }));
    settle();
    EXPECT_TRUE(loop().frame().isNull());
    EXPECT_EQ(loop().count(), 0u);
    // Back on the first: its frames again, from the first, playing.
    key(Qt::Key_Left);
    ASSERT_TRUE(waitFor([&] { return loop().count() == 2; }));
    EXPECT_EQ(loop().index(), 0u);
    EXPECT_TRUE(loop().running());
    EXPECT_EQ(clock->armedFor, 50);
}

}  // namespace
