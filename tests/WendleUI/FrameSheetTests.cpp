// The video sheet's frame search end to end: "Find frames" on a hero tile, the
// offer and the search's progress, the found frames ticked and picked for
// GIFs with real clicks, the Add button's words and rule, and the stills
// landing in the references section.
#include "PlanningFixture.h"

#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/Video/FrameResults.h"
#include "WendleUI/Video/FrameTile.h"
#include "WendleUI/Video/GifTag.h"
#include "WendleUI/Video/VideoSheet.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace wendle;
using namespace PlanningFixture;
using TestFrames::ScriptedFrames;

namespace {

class FrameSheetTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        frames->script("first.mov", ScriptedFrames::facts(75, 16.0 / 9, QColor(Qt::red)));
        frames->scriptReport("first.mov", ScriptedFrames::report(std::vector<double>(30, 2.0)));
    }
    // `inStore`: in the store's videos folder, as a video added through the
    // sheet is, so opening its board copies nothing.
    QString movie(const QString& name, bool inStore = false) const {
        if (inStore) QDir().mkpath(dir.filePath("store/videos"));
        const QString path = dir.filePath(inStore ? "store/videos/" + name : name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'v'));
        return path;
    }
    BoardView& open(const Board& b) {
        WendleModel& m = makeModel({b});
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(b.id));
        settle();
        return *qobject_cast<BoardView*>(root->shownPage());
    }
    VideoSheet* sheet() const {
        waitFor([&] { return qobject_cast<VideoSheet*>(root->presenter().presented()) != nullptr; });
        return qobject_cast<VideoSheet*>(root->presenter().presented());
    }
    // The sheet of the movie on an empty board, its frames found with "Find
    // the best frames"; none when it did not come to them.
    VideoSheet* searched(const QString& name) {
        Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
        empty.sections.clear();
        open(empty);
        model->videos().startVideo(movie(name), id(1), std::nullopt, std::nullopt);
        VideoSheet* shown = sheet();
        if (!shown || !waitFor([&] { return shown->findFramesButton()->isEnabled(); })) return nullptr;
        QTest::mouseClick(shown->findFramesButton(), Qt::LeftButton);
        return waitFor([&] { return shown->results()->isVisible(); }) ? shown : nullptr;
    }
    Board heroBoard(const HeroVideo& video) const {
        Board b = board(1, QStringLiteral("Heroes"), LayoutKind::blank);
        b.sections = {BoardSection(id(10), SectionKind::hero, QStringLiteral("Hero video"))};
        b.setHeroVideos({video});
        return b;
    }
    // A board with one video card, id 5, on nothing but itself.
    Board videoCardBoard() const {
        Board b = board(1, QStringLiteral("Cards"), LayoutKind::blank);
        b.sections.clear();
        FreeCard video(id(5), FreeKind::video, 100, 100, 420);
        video.video = HeroVideo{movie("first.mov", true), "first.mov", 75, 16.0 / 9, std::nullopt};
        b.free = {video};
        return b;
    }
    // Clicks a tile's button, scrolled into view first.
    static void clickIn(FrameResults& results, QWidget* button) {
        results.grid()->ensureWidgetVisible(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<WendleRootView> root;
};

TEST_F(FrameSheetTest, FindFramesOnAHeroTileTicksPicksAndAddsFrames) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 75, 16.0 / 9, std::nullopt};
    BoardView& view = open(heroBoard(first));
    BoardCanvas& canvas = *view.canvas();
    HeroVideoBox* tile = canvas.boardScene().heroBoxes().box("video:" + first.path);
    ASSERT_TRUE(tile);
    const QRectF find = tile->findFramesRect();
    ASSERT_FALSE(find.isEmpty());
    EXPECT_LT(find.right(), tile->removeRect().left() + 0.01);
    const QPointF scene = tile->mapToScene(find.center());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.viewportPoint(Point{scene.x(), scene.y()}).toPoint());
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::frames);
    EXPECT_EQ(model->board(id(1))->heroVideos().size(), 1u) << "the strip's other button was not pressed";

    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); })) << "the search starts by itself";
    settle();
    EXPECT_EQ(shown->titleLabel()->text(), "Find the best frames");
    EXPECT_FALSE(shown->placesRow()->isVisible());
    FrameResults& results = *shown->results();
    ASSERT_TRUE(results.isVisible());
    EXPECT_FALSE(shown->offerRow()->isVisible());
    EXPECT_EQ(results.countsLabel()->text(), "30 frames · 12 ticked");
    EXPECT_EQ(shown->addButton()->text(), "Add 12 frames");
    ASSERT_EQ(results.tiles().size(), 30u);
    EXPECT_EQ(results.tiles()[3]->captionLabel()->text(), "Scene 4 · 0:03");
    EXPECT_FALSE(results.noGifsButton()->isVisible());

    // Tick a frame, pick another for a GIF.
    EXPECT_FALSE(results.tiles()[1]->ticked());
    clickIn(results, results.tiles()[1]->pictureButton());
    EXPECT_TRUE(model->videos().video()->picked.contains(1));
    EXPECT_EQ(results.tiles()[1]->pictureButton()->toolTip(), "Leave this frame out");
    clickIn(results, results.tiles()[29]->gifButton());
    EXPECT_EQ(model->videos().video()->loopPicked, std::set<int>{29});
    EXPECT_TRUE(results.tiles()[29]->gifButton()->on());
    EXPECT_EQ(shown->addButton()->text(), "Add 13 frames + 1 GIF");
    EXPECT_TRUE(results.noGifsButton()->isVisible());

    // Tick all, untick all: only the GIF is left, and Add still works.
    EXPECT_EQ(results.tickAllButton()->text(), "Tick all");
    QTest::mouseClick(results.tickAllButton(), Qt::LeftButton);
    EXPECT_EQ(model->videos().video()->picked.size(), 30u);
    EXPECT_EQ(results.tickAllButton()->text(), "Untick all");
    QTest::mouseClick(results.tickAllButton(), Qt::LeftButton);
    EXPECT_TRUE(model->videos().video()->picked.empty());
    EXPECT_EQ(shown->addButton()->text(), "Add 1 GIF");
    EXPECT_TRUE(shown->addButton()->isEnabled());
    QTest::mouseClick(results.noGifsButton(), Qt::LeftButton);
    EXPECT_TRUE(model->videos().video()->loopPicked.empty());
    EXPECT_EQ(shown->addButton()->text(), "Add frames");
    EXPECT_FALSE(shown->addButton()->isEnabled()) << "frames only, nothing picked";

    clickIn(results, results.tiles()[4]->pictureButton());
    ASSERT_TRUE(shown->addButton()->isEnabled());
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !model->videos().video(); }));
    const Board after = *model->board(id(1));
    const auto refs = std::find_if(after.sections.begin(), after.sections.end(),
                                   [](const BoardSection& s) { return s.kind == SectionKind::references; });
    ASSERT_NE(refs, after.sections.end());
    ASSERT_EQ(refs->items.size(), 1u);
    EXPECT_EQ(refs->items[0].time, 4.5);
    EXPECT_EQ(after.heroVideos().size(), 1u) << "only frames: no second hero";
}

TEST_F(FrameSheetTest, TheOfferSearchesWithProgressAndTheResultsFollowTheShape) {
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    open(empty);
    model->videos().startVideo(movie("first.mov"), id(1), std::nullopt, std::nullopt);
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->findFramesButton()->isEnabled(); }));
    EXPECT_TRUE(shown->offerRow()->isVisible());
    EXPECT_TRUE(shown->placesRow()->isVisible());
    EXPECT_EQ(shown->titleLabel()->text(), "Add a video");

    frames->hold();
    QTest::mouseClick(shown->findFramesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->progress == 0.35; }));
    settle();
    EXPECT_TRUE(shown->searchingRow()->isVisible());
    EXPECT_FALSE(shown->offerRow()->isVisible());
    EXPECT_EQ(shown->searchPhaseLabel()->text(), "Finding scene cuts…");
    EXPECT_EQ(shown->searchBar()->value(), 350);
    EXPECT_FALSE(shown->addButton()->isEnabled()) << "not while searching";
    frames->open();
    ASSERT_TRUE(waitFor([&] { return shown->results()->isVisible(); }));
    settle();
    EXPECT_FALSE(shown->searchingRow()->isVisible());
    EXPECT_EQ(shown->addButton()->text(), "Add hero + 12 frames");
    EXPECT_TRUE(shown->addButton()->isEnabled());
    // Five to a row for a wide movie: the sixth frame starts the second row.
    EXPECT_GT(shown->results()->tiles()[5]->y(), shown->results()->tiles()[4]->y());
    EXPECT_EQ(shown->results()->tiles()[4]->y(), shown->results()->tiles()[0]->y());
    EXPECT_EQ(FrameResults::columnsFor(0.5625), 7);
    EXPECT_EQ(FrameResults::columnsFor(1.0), 5);

    // While adding, every pick control is frozen.
    frames->hold();
    model->videos().setVideoLoopPicked({0});
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(model->videos().video() && model->videos().video()->adding);
    settle();
    EXPECT_FALSE(shown->results()->tiles()[0]->pictureButton()->isEnabled());
    EXPECT_FALSE(shown->results()->tickAllButton()->isEnabled());
    EXPECT_TRUE(shown->results()->makingRow()->isVisible());
    EXPECT_EQ(shown->results()->makingLabel()->text(), "Making 1 GIF loop on this computer…");
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model->videos().video());
    frames->open();
}

// A portrait video's seven frames to a row all lie within the sheet, their
// captions whole beside their GIF buttons, even with two-digit scenes and
// times past an hour.
TEST_F(FrameSheetTest, PortraitFramesOfALongFilmFitTheirRows) {
    ScriptedFrames::Report report = ScriptedFrames::report(std::vector<double>(30, 2.0), 9.0 / 16);
    for (std::size_t i = 0; i < report.frames.size(); ++i) report.frames[i].time = 3600 + 125.0 * double(i);
    frames->script("tall.mov", ScriptedFrames::facts(7400, 9.0 / 16, QColor(Qt::red)));
    frames->scriptReport("tall.mov", report);
    VideoSheet* shown = searched("tall.mov");
    ASSERT_NE(shown, nullptr);
    settle();
    const FrameResults& results = *shown->results();
    const QRect sheetArea = shown->rect();
    for (FrameTile* tile : results.tiles()) {
        const QRect at(tile->mapTo(shown, QPoint(0, 0)), tile->size());
        EXPECT_LE(at.right(), sheetArea.right() - 22) << tile->captionLabel()->text().toStdString();
        const QLabel& caption = *tile->captionLabel();
        const QRect needs = QFontMetrics(caption.font()).boundingRect(QRect(0, 0, caption.width(), 1000),
                                                                      Qt::TextWordWrap, caption.text());
        EXPECT_LE(needs.width(), caption.width()) << caption.text().toStdString();
        EXPECT_LE(needs.height(), caption.height()) << caption.text().toStdString();
        EXPECT_LE(QRect(caption.mapTo(tile, QPoint(0, 0)), caption.size()).right(),
                  tile->gifButton()->mapTo(tile, QPoint(0, 0)).x());
    }
}

// The sheet of found frames is as tall as its rows need, within the screen:
// none of them runs into another, and the last row of frames scrolls into
// view. Held to two thirds of the screen, as windows are by default, the grid
// ran under the rows below it, and its last row could never be seen.
TEST_F(FrameSheetTest, TheFoundFramesKeepClearOfTheRowsBelowThemAndAllScrollIntoView) {
    VideoSheet* shown = searched("first.mov");
    ASSERT_NE(shown, nullptr);
    FrameResults& results = *shown->results();
    const auto inSheet = [&](const QWidget& w) { return QRect(w.mapTo(shown, QPoint(0, 0)), w.size()); };
    const auto expectClear = [&](const char* state) {
        SCOPED_TRACE(state);
        settle();
        const QRect grid = inSheet(*results.grid());
        EXPECT_LE(grid.bottom(), inSheet(results).bottom()) << "the grid runs out of its place";
        if (results.makingRow()->isVisible()) {
            EXPECT_GT(inSheet(*results.makingRow()).top(), grid.bottom());
        }
        EXPECT_GT(inSheet(*shown->addButton()).top(), inSheet(results).bottom());
        EXPECT_LE(inSheet(*shown->addButton()).bottom(), shown->rect().bottom());
        EXPECT_LE(shown->height(), shown->screen()->availableGeometry().height());
        // Scrolled to the end, the last row lies in the grid's part of the sheet.
        // (The scroll's range follows the grid's new height a moment later.)
        QScrollBar& scroll = *results.grid()->verticalScrollBar();
        EXPECT_TRUE(waitFor([&] {
            scroll.setValue(scroll.maximum());
            return grid.intersected(inSheet(results)).contains(inSheet(*results.tiles().back()));
        })) << "the last row cannot be seen";
    };
    expectClear("results");
    frames->hold();
    model->videos().setVideoLoopPicked({0, 1});
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(model->videos().video() && model->videos().video()->adding);
    expectClear("making the GIFs");
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    frames->open();
}

// A picked video card offers the same search beside its way off the board.
TEST_F(FrameSheetTest, APickedVideoCardFindsItsFrames) {
    const Board b = videoCardBoard();
    const FreeCard& video = b.free.front();
    BoardView& view = open(b);
    BoardCanvas& canvas = *view.canvas();
    EXPECT_FALSE(canvas.boardScene().cardItem(id(5))->face().action(QStringLiteral("findFrames"))) << "only once picked";
    model->setSelection(id(5));
    settle();
    const CardItem* item = canvas.boardScene().cardItem(id(5));
    const FacePiece* find = item->face().action(QStringLiteral("findFrames"));
    ASSERT_TRUE(find);
    EXPECT_EQ(item->helpAt(find->rect.center()), "Pull the best frame from each scene onto the board");
    const QPoint at = canvas.mapFromScene(item->mapToScene(find->rect.center()));
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::frames);
    EXPECT_EQ(model->videos().video()->url, video.video->path);
    EXPECT_TRUE(model->board(id(1))->free.size() == 1) << "the card stays";
    EXPECT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); }));
}

// A copy the board names outside this store's videos folder (one kept on
// another computer) is passed over for the user's own file, as the player
// passes it over: "Find frames" on the hero tile and on the card searches the
// file the board plays.
TEST_F(FrameSheetTest, FindFramesSearchesTheFileTheBoardPlays) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 75, 16.0 / 9, dir.filePath("elsewhere/copy.mov")};
    Board b = heroBoard(first);
    FreeCard card(id(5), FreeKind::video, 100, 900, 420);
    card.video = first;
    b.free = {card};
    BoardCanvas& canvas = *open(b).canvas();
    ASSERT_EQ(model->videos().videoFile(first), first.path);

    HeroVideoBox* tile = canvas.boardScene().heroBoxes().box("video:" + first.path);
    ASSERT_TRUE(tile);
    const QPointF onTile = tile->mapToScene(tile->findFramesRect().center());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.viewportPoint(Point{onTile.x(), onTile.y()}).toPoint());
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->url, first.path);
    EXPECT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); }));
    model->videos().setVideo(std::nullopt);

    model->setSelection(id(5));
    settle();
    const CardItem* item = canvas.boardScene().cardItem(id(5));
    const FacePiece* find = item->face().action(QStringLiteral("findFrames"));
    ASSERT_TRUE(find);
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.mapFromScene(item->mapToScene(find->rect.center())));
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->url, first.path);
    EXPECT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); }));
}

// The keyboard alone: the picked video card's menu starts the same search.
TEST_F(FrameSheetTest, APickedVideoCardsMenuFindsItsFrames) {
    const Board b = videoCardBoard();
    const FreeCard& video = b.free.front();
    BoardCanvas& canvas = *open(b).canvas();
    model->setSelection(id(5));
    canvas.setFocus();
    settle();
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Find frames")) {
                menu->close();
                a->trigger();
                chosen = true;
                return;
            }
        menu->close();
    });
    QTest::keyClick(&canvas, Qt::Key_Menu);
    settle();
    ASSERT_TRUE(chosen) << "the menu offers the search";
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::frames);
    EXPECT_EQ(model->videos().video()->url, video.video->path);
    EXPECT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); }));
}

}  // namespace

namespace {

// The keyboard alone: Tab goes from a frame to its GIF toggle, and Space on
// each ticks the frame or picks it for a GIF, as the clicks do.
TEST_F(FrameSheetTest, TheKeyboardTicksFramesAndPicksGifs) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 75, 16.0 / 9, std::nullopt};
    open(heroBoard(first));
    model->videos().startVideo(first.path, id(1), std::nullopt, std::nullopt, true);
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->report.has_value(); }));
    settle();
    FrameResults& results = *shown->results();
    ASSERT_EQ(results.tiles().size(), 30u);
    FrameTile& tile = *results.tiles()[2];
    ASSERT_FALSE(model->videos().video()->picked.contains(1)) << "the first ticks skip the second frame";

    QAbstractButton* picture = results.tiles()[1]->pictureButton();
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return picture->hasFocus(); }));
    QTest::keyClick(picture, Qt::Key_Space);
    EXPECT_TRUE(model->videos().video()->picked.contains(1));

    tile.pictureButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return tile.pictureButton()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tile.gifButton()) << "Tab reaches the frame's GIF toggle";
    QTest::keyClick(tile.gifButton(), Qt::Key_Space);
    EXPECT_EQ(model->videos().video()->loopPicked, std::set<int>{2});
    EXPECT_TRUE(tile.gifButton()->on());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), results.tiles()[3]->pictureButton()) << "then the next frame";
}

}  // namespace
