// The client preview over a real root view and store: opened by the board
// screen's button over the whole window at half size, closed by Escape and
// "Done", never changing the board whatever is clicked or typed on it, its
// shot-list switch and choice, and its pictures asked at the sharpness of
// zoom 2.
#include "BoardScreenFixture.h"
#include "TabRound.h"

#include "Common/JsonKit.h"
#include "WendleCore/Production/ShotList.h"
#include "VeskarUI/Kit/ToggleSwitch.h"
#include "WendleModel/Pictures/BoardPictures.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Preview/ClientPreview.h"
#include "WendleUI/Preview/PreviewCanvas.h"
#include "WendleUI/Preview/ShotListSheets.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleModel/HeldPicturePool.h"
#include "Support/DoubleClick.h"
#include "Support/LoopMovies.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleModel/Videos/VideoControl.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollBar>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

QByteArray previewJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

class ClientPreviewTest : public BoardScreenTest {
protected:
    void open(const std::vector<Board>& boards, const QUuid& open) { openBoardScreen(boards, open); }
    ClientPreview& preview() const { return *root->findChild<ClientPreview*>(); }
    void clickPreview() {
        QTest::mouseClick(boardView().topBar()->previewButton(), Qt::LeftButton);
        settle();
    }
    std::string boardJson(const QUuid& board) const {
        return JsonKit::dump(model->boardHandle(board)->toJson()).value();
    }
    // A board with a note, a moodboard picture and shots; `shots` gives the summaries.
    Board pictureBoard(int n, const QStringList& shots) {
        Storage store(dir.path() + QStringLiteral("/store"), dir.path());
        Board b = board(n, QStringLiteral("Harbour launch"), LayoutKind::blank);
        b.client = QStringLiteral("Acme Ferries");
        b.sections.clear();
        picture = MediaItem(id(n * 10 + 1), store.saveMedia(previewJpeg({2400, 1600}), QStringLiteral("jpg")), 1.5,
                            std::nullopt, false);
        b.sections.push_back(BoardSection(id(n * 10 + 2), SectionKind::moodboard, QStringLiteral("Mood"), {picture}));
        FreeCard note;
        note.id = id(n * 10 + 3);
        note.text = QStringLiteral("Golden hour only");
        note.x = 200;
        note.y = 1300;
        note.width = 240;
        b.free = {note};
        b.scenes.clear();
        ShotScene scene;
        scene.id = id(n * 10 + 4);
        for (int i = 0; i < shots.size(); ++i) {
            Shot shot = Board::blankShot();
            shot.id = id(n * 10 + 5 + i);
            shot.summary = shots[i];
            scene.shots.push_back(shot);
        }
        b.scenes.push_back(scene);
        ShotList::renumber(b.scenes);
        return b;
    }

    // A video card of a two-second movie added to `b`.
    void addVideoCard(Board& b) {
        FreeCard card(id(90), FreeKind::video, 200, 200, 320);
        HeroVideo video;
        video.path = LoopMovies::numberedMovie(dir, QStringLiteral("ferry.mp4"));
        video.name = QStringLiteral("ferry.mp4");
        video.duration = 2;
        video.aspect = 4.0 / 3;
        card.video = video;
        b.free.push_back(card);
    }
    // The preview's board page; none while it shows none.
    const QGraphicsScene* previewScene() const {
        const ReadOnlyBoard* sheet = preview().canvas()->sheet();
        return sheet ? &sheet->scene() : nullptr;
    }
    // The control of the first video the scene plays; none before its view made one.
    static VideoControl* playedIn(const QGraphicsScene* scene) {
        if (!scene) return nullptr;
        for (QGraphicsItem* item : scene->items())
            if (auto* v = dynamic_cast<PlayingVideoItem*>(item); v && v->control()) return v->control();
        return nullptr;
    }

    MediaItem picture;
};

}  // namespace

// The button opens the preview over the whole window at half size with the
// board's title and client; nothing the user does on it changes the board or
// reaches the board screen beneath, and Escape and "Done" each close it.
TEST_F(ClientPreviewTest, OpensOverTheWindowAtHalfSizeAndLeavesTheBoardAsItWas) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    open({b}, b.id);
    model->setSelection(b.free[0].id);
    const double zoom = model->zoom();
    const Point camera = model->camera();
    const std::string before = boardJson(b.id);

    clickPreview();
    ClientPreview& shown = preview();
    ASSERT_TRUE(shown.isVisible());
    EXPECT_EQ(model->printing().clientPreview(), b.id);
    EXPECT_EQ(shown.geometry(), root->rect());
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(model->boardInFront(), std::nullopt);
    EXPECT_DOUBLE_EQ(shown.canvas()->zoom(), 0.5);
    EXPECT_EQ(shown.titleLabel()->text(), QStringLiteral("Harbour launch"));
    EXPECT_EQ(shown.clientLabel()->text(), QStringLiteral("Acme Ferries"));
    EXPECT_TRUE(shown.canvas()->hasFocus());

    // Clicks on the note and the picture, Delete, arrows, typing and Select All.
    QGraphicsView& canvas = *shown.canvas();
    clickInScene(canvas, QPointF(b.free[0].x + 20, b.free[0].y + 20));
    doubleClick(canvas.viewport(), Qt::LeftButton, {}, canvas.mapFromScene(QPointF(260, 1320)));
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    settle();
    EXPECT_EQ(boardJson(b.id), before);
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(model->editing(), std::nullopt);
    EXPECT_DOUBLE_EQ(model->zoom(), zoom);
    EXPECT_EQ(model->camera(), camera);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(model->printing().clientPreview(), std::nullopt);
    EXPECT_EQ(model->boardInFront(), b.id);

    clickPreview();
    ASSERT_TRUE(shown.isVisible());
    QTest::mouseClick(shown.doneButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(model->printing().clientPreview(), std::nullopt);
    EXPECT_EQ(boardJson(b.id), before);
}

// A title and client too long for the header are cut short, whole in their
// tips: the switch and "Done" stay in sight, the header within the window.
TEST_F(ClientPreviewTest, ALongTitleAndClientAreCutShortAndDoneStaysInSight) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    b.title = QStringLiteral("Harbour launch film for the spring timetable, with the ferry crews, ").repeated(3);
    b.client = QStringLiteral("Acme Ferries and Harbour Authority, marketing and communications, ").repeated(3);
    open({b}, b.id);
    clickPreview();
    ClientPreview& shown = preview();
    ASSERT_TRUE(shown.isVisible());
    const QRect whole = shown.rect();
    for (QWidget* control : std::initializer_list<QWidget*>{shown.doneButton(), shown.shotListSwitch(),
                                                            shown.titleLabel(), shown.clientLabel()}) {
        const QRect at(control->mapTo(&shown, QPoint(0, 0)), control->size());
        EXPECT_TRUE(whole.contains(at)) << control->metaObject()->className() << " at " << at.x() << "+" << at.width();
    }
    EXPECT_TRUE(shown.titleLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(shown.titleLabel()->fontMetrics().horizontalAdvance(shown.titleLabel()->text()),
              shown.titleLabel()->width());
    EXPECT_TRUE(shown.clientLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(shown.titleLabel()->accessibleName(), b.title);
    EXPECT_EQ(shown.clientLabel()->accessibleName(), b.client);
}

// "Done" with the keyboard presses with Return as with Space, as the
// window's own buttons do: the preview is no dialog to press it for it.
TEST_F(ClientPreviewTest, ReturnOnDonePressesIt) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    open({b}, b.id);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        clickPreview();
        ClientPreview& shown = preview();
        ASSERT_TRUE(shown.isVisible());
        shown.doneButton()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(shown.doneButton()->hasFocus());
        QTest::keyClick(shown.doneButton(), key);
        settle();
        EXPECT_FALSE(shown.isVisible()) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(model->printing().clientPreview(), std::nullopt);
        model->printing().setClientPreview(std::nullopt);
        settle();
    }
}

// Tab and Shift+Tab go round the preview's own controls, each reached, and
// never on to the board screen hidden beneath it.
TEST_F(ClientPreviewTest, TabGoesRoundThePreviewAndNeverBeneathIt) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    b.showShotList = true;
    open({b}, b.id);
    clickPreview();
    ClientPreview& shown = preview();
    ASSERT_TRUE(shown.isVisible());
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        QWidget* left = nullptr;
        const std::optional<std::set<QWidget*>> reached = tabRound(shown, back, 24, &left);
        ASSERT_TRUE(reached) << "focus went to " << (left ? left->metaObject()->className() : "nothing");
        // The choice is one stop, at its picked side; the arrows move within it.
        for (QWidget* control : std::initializer_list<QWidget*>{shown.shotListSwitch(), shown.boardChoice(),
                                                                shown.doneButton(), shown.canvas()})
            EXPECT_TRUE(reached->count(control)) << control->metaObject()->className();
    }
    for (int i = 0; i < 24 && QApplication::focusWidget() != shown.boardChoice(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown.boardChoice());
    QTest::keyClick(shown.boardChoice(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(shown.showsShotList());
}

// Settings changed while the preview is open (in the settings window) show
// at once: a section holding only shoot days goes once the days are hidden
// from clients, and comes back with them.
TEST_F(ClientPreviewTest, FollowsTheSettingsChangedWhileItIsOpen) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    BoardSection logistics(id(40), SectionKind::logistics, QStringLiteral("Logistics"));
    logistics.text[QStringLiteral("days")] = QStringLiteral("Mon 3 June, call 6:00");
    b.sections.push_back(logistics);
    open({b}, b.id);
    clickPreview();
    ClientPreview& shown = preview();
    const auto daysShown = [&] {
        const std::vector<BoardSection>& sections = shown.canvas()->sheet()->sheet().board->sections;
        return std::any_of(sections.begin(), sections.end(), [](const BoardSection& s) { return s.id == id(40); });
    };
    ASSERT_TRUE(daysShown());
    model->studio().updateSettings([](StudioSettings& s) { s.showShootDays = false; });
    settle();
    EXPECT_FALSE(daysShown());
    model->studio().updateSettings([](StudioSettings& s) { s.showShootDays = true; });
    settle();
    EXPECT_TRUE(daysShown());
}

// The switch is the board's client shot-list switch; the "Board" / "Shot
// list" choice is offered only while it is on and a shot is not blank.
TEST_F(ClientPreviewTest, TheShotListChoiceNeedsTheClientSwitchAndAShotWithContent) {
    Board withShots = pictureBoard(1, {QStringLiteral("Ferry docks"), QString()});
    Board blankShots = pictureBoard(2, {QString(), QStringLiteral("  ")});
    open({withShots, blankShots}, withShots.id);
    clickPreview();
    ClientPreview& shown = preview();
    EXPECT_FALSE(shown.shotListSwitch()->isChecked());
    EXPECT_FALSE(shown.shotListChoice()->isVisible());

    QTest::mouseClick(shown.shotListSwitch(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->boardHandle(withShots.id)->showShotList, std::optional<bool>(true));
    ASSERT_TRUE(shown.shotListChoice()->isVisible());
    EXPECT_TRUE(shown.boardChoice()->isChecked());
    QTest::mouseClick(shown.shotListChoice(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown.showsShotList());
    EXPECT_TRUE(shown.sheets()->isVisible());
    ASSERT_TRUE(waitFor([&] { return shown.sheets()->print().has_value(); }));
    EXPECT_EQ(shown.sheets()->pageCount(), 1);
    // Return on the other choice, while it has the keyboard, chooses it.
    shown.boardChoice()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown.boardChoice(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(shown.showsShotList());

    // Off again: back to the board, the choice gone.
    QTest::mouseClick(shown.shotListSwitch(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->boardHandle(withShots.id)->showShotList, std::nullopt);
    EXPECT_FALSE(shown.shotListChoice()->isVisible());
    EXPECT_FALSE(shown.showsShotList());
    EXPECT_TRUE(shown.canvas()->isVisible());
    QTest::mouseClick(shown.doneButton(), Qt::LeftButton);

    // Only blank shots: the switch on offers no choice.
    model->setScreen(WendleModel::Screen::board(blankShots.id));
    settle();
    clickPreview();
    QTest::mouseClick(shown.shotListSwitch(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown.shotListSwitch()->isChecked());
    EXPECT_FALSE(shown.shotListChoice()->isVisible());
}

// The shot list's pages drawn while the board changes under them (an undo,
// ticks from the phones) are those of the print they were read with until
// the new print is in: never the changed board's rows over the old print.
TEST_F(ClientPreviewTest, TheShotListPagesFollowTheirOwnPrintWhileTheBoardChanges) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    b.showShotList = true;
    open({b}, b.id);
    clickPreview();
    ClientPreview& shown = preview();
    QTest::mouseClick(shown.shotListChoice(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shown.sheets()->print().has_value(); }));
    ASSERT_EQ(shown.sheets()->print()->board->scenes.size(), 1u);

    {
        // The new print is read while the pages are drawn again.
        WendleHarness::HeldPicturePool held;
        model->update(b.id, [](Board& board) {
            for (int n = 0; n < 3; ++n) {
                ShotScene scene;
                scene.id = QUuid::createUuid();
                Shot shot = Board::blankShot();
                shot.summary = QStringLiteral("Deck wide %1").arg(n);
                scene.shots.push_back(shot);
                board.scenes.push_back(scene);
            }
            ShotList::renumber(board.scenes);
        });
        settle();
        shown.sheets()->widget()->repaint();
        ASSERT_EQ(shown.sheets()->print()->board->scenes.size(), 1u);
    }
    ASSERT_TRUE(waitFor([&] { return shown.sheets()->print()->board->scenes.size() == 4; }));
    shown.sheets()->widget()->repaint();
    EXPECT_EQ(shown.sheets()->pageCount(), 1);
}

// A board on the other computer is only viewed here: its switch shows the
// board's value and is shown out of reach, not taking clicks that change nothing.
TEST_F(ClientPreviewTest, TheSwitchOfABoardOnTheOtherComputerCannotBeFlipped) {
    Board away = pictureBoard(1, {QStringLiteral("Ferry docks")});
    away.away = BoardAway{Date::now()};
    open({away}, away.id);
    clickPreview();
    ClientPreview& shown = preview();
    ASSERT_TRUE(shown.isVisible());
    EXPECT_FALSE(shown.shotListSwitch()->isEnabled());
    QTest::mouseClick(shown.shotListSwitch(), Qt::LeftButton);
    QTest::keyClick(shown.shotListSwitch(), Qt::Key_Space);
    settle();
    EXPECT_EQ(model->boardHandle(away.id)->showShotList, std::nullopt);
    EXPECT_FALSE(shown.shotListSwitch()->isChecked());
}

// The preview's pictures are the copies for zoom 2, whatever its own half
// size and the board screen's zoom.
TEST_F(ClientPreviewTest, PicturesAreAskedAtTheSharpnessOfZoomTwo) {
    Board b = pictureBoard(1, {});
    open({b}, b.id);
    clickPreview();
    PreviewCanvas& canvas = *preview().canvas();
    ASSERT_NE(canvas.sheet(), nullptr);
    PictureTile* tile = canvas.sheet()->scene().pictureTile(picture.id);
    ASSERT_NE(tile, nullptr);
    const QSizeF spot = tile->boundingRect().size();
    const std::optional<PictureCopy> sharp = measuredCopy(picture, spot * 2);
    const std::optional<PictureCopy> half = measuredCopy(picture, spot * 0.5);
    ASSERT_TRUE(sharp && half);
    ASSERT_NE(sharp->key(), half->key());
    EXPECT_TRUE(waitFor([&] { return model->pictures().copies().lookup(sharp->key()).has_value(); }));
}

// A board that changes while it is previewed (a reply taken in, a preview
// fetched, an edit on the other computer) is drawn again where the user had
// scrolled to, never back at its top.
TEST_F(ClientPreviewTest, TheViewStaysWhereItWasScrolledWhenTheBoardChanges) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    // Rows of notes: a page several windows tall at half size.
    for (int n = 1; n < 240; ++n) {
        FreeCard note = b.free[0];
        note.id = QUuid::createUuid();
        note.text = QStringLiteral("Note %1").arg(n);
        note.y += 200 * n;
        b.free.push_back(note);
    }
    open({b}, b.id);
    clickPreview();
    PreviewCanvas& canvas = *preview().canvas();
    QScrollBar& down = *canvas.verticalScrollBar();
    ASSERT_GT(down.maximum(), 2 * down.pageStep());
    for (int i = 0; i < 3; ++i) QTest::keyClick(&canvas, Qt::Key_PageDown);
    const int scrolled = down.value();
    ASSERT_TRUE(scrolled > 0 && scrolled < down.maximum());
    const QPointF middle = canvas.mapToScene(canvas.viewport()->rect().center());

    // A note changed, and rows of notes added at the end.
    model->update(b.id, [](Board& board) {
        board.free[0].text = QStringLiteral("Golden hour, then blue hour");
        for (int n = 0; n < 30; ++n) {
            FreeCard note = board.free[0];
            note.id = QUuid::createUuid();
            note.y += 60000 + 200 * n;
            board.free.push_back(note);
        }
    });
    settle();
    ASSERT_EQ(canvas.sheet()->sheet().board->free.size(), 270u);
    EXPECT_EQ(down.value(), scrolled);
    EXPECT_EQ(canvas.mapToScene(canvas.viewport()->rect().center()), middle);
}

// The preview's own players decode only while its board page is in front:
// with the shot list chosen they stop, and they play again back on the board.
TEST_F(ClientPreviewTest, ThePreviewsVideosPauseWhileTheShotListIsShown) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    b.showShotList = true;
    addVideoCard(b);
    open({b}, b.id);
    clickPreview();
    ClientPreview& shown = preview();
    const auto player = [&]() -> LoopPlayer* {
        const auto control = playedIn(previewScene());
        return control ? control->player() : nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return player() && player()->isPlaying(); }));

    QTest::mouseClick(shown.shotListChoice(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown.canvas()->isVisible());
    // Unseen, the player is let go or at least paused.
    EXPECT_FALSE(player() && player()->isPlaying());
    QTest::mouseClick(shown.boardChoice(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(player());
    EXPECT_TRUE(player()->isPlaying());
}

// The preview plays the board's files with players of its own; once it is
// closed, Space on the board's picked video card still pauses and plays it.
TEST_F(ClientPreviewTest, SpaceStillPlaysTheBoardsVideoAfterThePreviewCloses) {
    Board b = pictureBoard(1, {QStringLiteral("Ferry docks")});
    addVideoCard(b);
    open({b}, b.id);
    BoardCanvas& canvas = *boardView().canvas();
    // The board's player once its video is copied into the store, which it plays from then on.
    ASSERT_TRUE(waitFor([&] {
        if (!model->videos().videosBeingCopied().empty()) return false;
        const std::optional<Board> board = model->board(b.id);
        const VideoControl* control = playedIn(&canvas.boardScene());
        if (!board || !control) return false;
        const auto card = std::find_if(board->free.begin(), board->free.end(), [](const FreeCard& c) { return c.id == id(90); });
        return card != board->free.end() && card->video && control->file() == model->videos().videoFile(*card->video);
    }));
    VideoControl* const onBoard = playedIn(&canvas.boardScene());

    clickPreview();
    ClientPreview& shown = preview();
    ASSERT_TRUE(waitFor([&] {
        const auto control = playedIn(previewScene());
        return control && control != onBoard;
    }));
    QTest::mouseClick(shown.doneButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown.isVisible());

    model->setSelection(id(90));
    settle();
    ASSERT_EQ(playedIn(&canvas.boardScene()), onBoard);
    ASSERT_TRUE(onBoard->playing());
    QTest::keyClick(canvas.viewport(), Qt::Key_Space);
    EXPECT_FALSE(onBoard->playing());
    QTest::keyClick(canvas.viewport(), Qt::Key_Space);
    EXPECT_TRUE(onBoard->playing());
}

// A long name wraps upward past the board's top: the preview's page reaches up
// to hold all of it, on the page's light colour under a dark window too, and
// fitting the page shows it whole.
TEST_F(ClientPreviewTest, ALongNameIsOnThePageWhole) {
    const Board shortName = pictureBoard(1, {QStringLiteral("Ferry docks")});
    Board b = shortName;
    b.title = QStringLiteral("Walking shoes: the spring pitch for the city campaign, with the studio's own crew");
    const QPalette before = QApplication::palette();
    const std::shared_ptr<void> lightAgain(nullptr, [&](void*) { QApplication::setPalette(before); });
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    QApplication::setPalette(dark);
    open({b}, b.id);
    // A short name rises above nothing: the page starts at the sheet's top
    // and is as tall, reaching right only as far as the name does.
    const ReadOnlyBoard shortSheet(*model, ReadOnlyBoard::sheetOf(*model, shortName, {}));
    EXPECT_EQ(shortSheet.page().topLeft(), QPointF(0, 0));
    EXPECT_EQ(shortSheet.page().height(), shortSheet.sheet().height);
    EXPECT_TRUE(shortSheet.page().contains(shortSheet.scene().titleItem()->sceneBoundingRect()));

    clickPreview();
    PreviewCanvas& canvas = *preview().canvas();
    ASSERT_TRUE(canvas.sheet());
    const QRectF title = canvas.sheet()->scene().titleItem()->sceneBoundingRect();
    ASSERT_LT(title.top(), 0) << "the name rises above the board";
    EXPECT_TRUE(canvas.sheet()->page().contains(title));
    canvas.zoomToFit();
    settle();
    EXPECT_TRUE(canvas.mapToScene(canvas.viewport()->rect()).boundingRect().contains(title));
    // Above the first line's letters: the page's colour, not the dark window's.
    const QImage shown = canvas.viewport()->grab().toImage();
    const QPoint above = canvas.mapFromScene(title.topLeft() + QPointF(title.width() / 2, 2));
    const QColor ground = shown.pixelColor(above * shown.devicePixelRatio());
    EXPECT_GT(ground.lightness(), 200) << ground.name().toStdString();
}

// A board with no name shows no name on the client's page: the band where the
// editable board hints "Name this board" is the page's bare ground.
TEST_F(ClientPreviewTest, ABoardWithNoNameShowsNoNameOnThePage) {
    Board b = board(1, QString(), LayoutKind::blank);
    b.sections.clear();
    b.scenes.clear();
    b.free = {FreeCard(id(3), FreeKind::note, 200, 1300, 240, QStringLiteral("Golden hour only"))};
    open({b}, b.id);
    clickPreview();
    PreviewCanvas& canvas = *preview().canvas();
    ASSERT_TRUE(canvas.sheet());
    canvas.zoomToFit();
    settle();
    const QFontMetricsF metrics(canvas.sheet()->scene().titleItem()->font());
    const QRectF band = QRectF(QPointF(b.titlePoint().x, b.titlePoint().y),
                               QSizeF(metrics.horizontalAdvance(CanvasWords::nameThisBoard()), BoardTitleItem::kHeight))
                            .intersected(canvas.sheet()->page());
    ASSERT_FALSE(band.isEmpty());
    const QImage shown = canvas.viewport()->grab().toImage();
    const QRect area = QRect(canvas.mapFromScene(band.topLeft()) * shown.devicePixelRatio(),
                             canvas.mapFromScene(band.bottomRight()) * shown.devicePixelRatio())
                           .intersected(shown.rect());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(markedIn(shown, area), 0);
}
