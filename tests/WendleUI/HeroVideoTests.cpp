#include "PlanningFixture.h"

#include "WendleModel/Videos/VideoControl.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/HeroBoxWords.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/VideoPlayer/PlayingVideoItem.h"
#include "WendleUI/Video/PlaceTile.h"
#include "WendleUI/Video/VideoSheet.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;
using TestFrames::ScriptedFrames;

namespace {

class HeroVideoTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        frames->script("take.mov", ScriptedFrames::facts(83.9, 16.0 / 9, QColor(Qt::darkCyan)));
        frames->script("first.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
        frames->script("second.mov", ScriptedFrames::facts(125.7, 16.0 / 9, QColor(Qt::green)));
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
    BoardView& open(const std::vector<Board>& boards, const QUuid& board) {
        WendleModel& m = makeModel(boards);
        root = std::make_unique<WendleRootView>(m);
        showAt(*root, {1200, 760});
        m.setScreen(WendleModel::Screen::board(board));
        settle();
        auto* view = qobject_cast<BoardView*>(root->shownPage());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    VideoSheet* sheet() const {
        waitFor([&] { return qobject_cast<VideoSheet*>(root->presenter().presented()) != nullptr; });
        return qobject_cast<VideoSheet*>(root->presenter().presented());
    }
    // A hero section holding the board's videos.
    static Board heroBoard(int n, std::vector<HeroVideo> videos) {
        Board b = board(n, QStringLiteral("Heroes"), LayoutKind::blank);
        b.sections = {BoardSection(id(n * 10), SectionKind::hero, QStringLiteral("Hero video"))};
        b.setHeroVideos(std::move(videos));
        return b;
    }
    QPoint onBoard(BoardCanvas& canvas, const HeroVideoBox& box, QPointF inBox) const {
        const QPointF scene = box.mapToScene(inBox);
        return canvas.viewportPoint(Point{scene.x(), scene.y()}).toPoint();
    }

    std::unique_ptr<WendleRootView> root;
};

// A file of a long name has it cut in its middle in the header, which keeps
// to the sheet's width: the length and "only read, never changed" stay in view.
TEST_F(HeroVideoTest, ALongFileNameLeavesTheHeaderWhole) {
    const QString name = QStringLiteral("A001_C003_0412AB_harbour_interview_with_the_lead_actor_at_dawn_second_camera_"
                                        "take_14_graded_for_the_client_review_final_v3_really_final_approved.mov");
    frames->script(name, ScriptedFrames::facts(83.9, 16.0 / 9, QColor(Qt::darkCyan)));
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    open({empty}, id(1));
    model->videos().startVideo(movie(name), id(1), std::nullopt, std::nullopt);
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->addButton()->isEnabled(); }));
    settle();
    const QLabel& line = *shown->fileLabel();
    EXPECT_EQ(shown->width(), VideoSheet::kWidth);
    EXPECT_GE(line.width(), QFontMetrics(line.font()).horizontalAdvance(line.text())) << line.text().toStdString();
    EXPECT_TRUE(line.text().startsWith(QStringLiteral("A001_C003_0412AB_harbour"))) << line.text().toStdString();
    EXPECT_TRUE(line.text().endsWith(QStringLiteral("approved.mov · 1:23 · only read, never changed")))
        << line.text().toStdString();
}

// From the drop to the board: the sheet shows the job, its place is chosen,
// Add puts the movie on the board and closes the sheet; Escape adds nothing.
TEST_F(HeroVideoTest, TheSheetShowsTheJobAndAddsTheVideo) {
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    BoardView& view = open({empty}, id(1));
    frames->hold();
    model->drops().dropOnCanvas({QUrl::fromLocalFile(movie("take.mov"))}, {}, Point{700, 500}, id(1));
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->fileLabel()->text(), "take.mov · only read, never changed");
    EXPECT_TRUE(shown->heroTile()->shown().reading);
    EXPECT_FALSE(shown->addButton()->isEnabled());
    frames->open();
    ASSERT_TRUE(waitFor([&] { return shown->addButton()->isEnabled(); }));
    EXPECT_EQ(shown->fileLabel()->text(), "take.mov · 1:23 · only read, never changed");
    EXPECT_TRUE(shown->heroTile()->isChecked());
    EXPECT_EQ(shown->heroTile()->shown().line, "Plays at the top of the board, in the Hero section.");
    EXPECT_EQ(shown->boardTile()->shown().line, "A playing video card, where you dropped it.");
    EXPECT_TRUE(shown->heroTile()->shown().poster.has_value());
    EXPECT_FALSE(shown->failureLabel()->isVisible());
    EXPECT_EQ(shown->addButton()->text(), "Add as hero");

    QTest::mouseClick(shown->boardTile(), Qt::LeftButton);
    EXPECT_EQ(model->videos().video()->place, VideoPlace::board);
    EXPECT_EQ(shown->addButton()->text(), "Add to board");
    QTest::mouseClick(shown->heroTile(), Qt::LeftButton);
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !model->videos().video(); }));
    settle();
    EXPECT_EQ(root->presenter().presented(), nullptr);
    const Board after = *model->board(id(1));
    ASSERT_EQ(after.heroVideos().size(), 1u);
    EXPECT_TRUE(after.heroVideos()[0].copy) << "kept in the store";

    // A second movie, closed with Escape: nothing more on the board.
    model->videos().startVideo(movie("take.mov"), id(1), std::nullopt, std::nullopt);
    shown = sheet();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->heroTile()->shown().line, "Goes in the Hero section, next to the hero that's already there.");
    QTest::keyClick(shown, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(model->videos().video());
    EXPECT_EQ(model->board(id(1))->heroVideos().size(), 1u);
    (void)view;
}

// Another take saved over the movie while its sheet is up: Add reads the file
// again before anything goes on the board, and the board gets the new take's
// facts and poster, never the old one's.
TEST_F(HeroVideoTest, AMovieReplacedWhileTheSheetIsUpIsReadAgainBeforeItIsAdded) {
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    BoardView& view = open({empty}, id(1));
    const QString path = movie("take.mov");
    model->videos().startVideo(path, id(1), std::nullopt, true);
    const QPointer<VideoSheet> shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->addButton()->isEnabled(); }));
    ASSERT_EQ(shown->fileLabel()->text(), "take.mov · 1:23 · only read, never changed");

    frames->script("take.mov", ScriptedFrames::facts(12, 16.0 / 9, QColor(Qt::red)));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'w'));
    }
    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return !shown ||
               (shown->fileLabel()->text() == "take.mov · 0:12 · only read, never changed" && shown->addButton()->isEnabled());
    }));
    EXPECT_TRUE(model->board(id(1))->heroVideos().empty()) << "nothing of the old take was added";
    ASSERT_TRUE(shown) << "the sheet stays up with the new take";
    ASSERT_TRUE(shown->heroTile()->shown().poster);
    EXPECT_EQ(shown->heroTile()->shown().poster->pixelColor(4, 4), QColor(Qt::red));

    QTest::mouseClick(shown->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !model->videos().video(); }));
    const Board after = *model->board(id(1));
    ASSERT_EQ(after.heroVideos().size(), 1u);
    EXPECT_EQ(after.heroVideos()[0].duration, 12);
    (void)view;
}

TEST_F(HeroVideoTest, AMovieThatCannotBeOpenedIsSaidAndCannotBeAdded) {
    BoardView& view = open({heroBoard(2, {})}, id(2));
    model->videos().startVideo(movie("broken.mov"), id(2), std::nullopt, true);
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return model->videos().video()->failed.has_value(); }));
    settle();
    EXPECT_TRUE(shown->failureLabel()->isVisible());
    EXPECT_EQ(shown->failureLabel()->text(), "This video can't be opened.");
    EXPECT_EQ(shown->failureNoteLabel()->text(),
              "This may be due to the video's file type or this computer. MP4 or MOV works best.");
    EXPECT_FALSE(shown->addButton()->isEnabled());
    EXPECT_FALSE(shown->heroTile()->shown().reading);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model->videos().video());
    (void)view;
}

// Two hero videos: their posters, badges and lengths; the strip's button takes
// off only its own video; a tile clicked is picked and Delete takes it off.
TEST_F(HeroVideoTest, HeroBoxesShowTheirVideosAndTakeThemOff) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 12, 16.0 / 9, std::nullopt};
    const HeroVideo second{movie("second.mov", true), "second.mov", 125.7, 16.0 / 9, std::nullopt};
    BoardView& view = open({heroBoard(3, {first, second})}, id(3));
    BoardCanvas& canvas = *view.canvas();
    HeroVideoBoxes& boxes = canvas.boardScene().heroBoxes();
    HeroVideoBox* one = boxes.box("video:" + first.path);
    HeroVideoBox* two = boxes.box("video:" + second.path);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(HeroBoxWords::badge(one->shown().index), "Hero 01");
    EXPECT_EQ(HeroBoxWords::badge(two->shown().index), "Hero 02");
    EXPECT_EQ(HeroBoxWords::length(two->shown().video->duration), "2:05");
    EXPECT_EQ(one->toolTip(), "Click to pick it. Delete takes it off the board (Ctrl+Z brings it back); Space plays or pauses it.");
    ASSERT_TRUE(waitFor([&] { return one->shown().poster && two->shown().poster; }));
    EXPECT_EQ(one->shown().poster->pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(two->shown().poster->pixelColor(2, 2), QColor(Qt::green));
    // Drawn: the tile plays its file, which is no movie, so it says it can't be played.
    ASSERT_TRUE(one->video());
    ASSERT_TRUE(waitFor([&] { return one->video()->face() == PlayingVideoItem::Face::unplayable; }));

    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onBoard(canvas, *one, one->removeRect().center()));
    ASSERT_EQ(model->board(id(3))->heroVideos(), std::vector<HeroVideo>{second});
    model->undo();
    ASSERT_EQ(model->board(id(3))->heroVideos().size(), 2u);

    two = boxes.box("video:" + second.path);
    ASSERT_TRUE(two);
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onBoard(canvas, *two, QPointF(40, 60)));
    ASSERT_TRUE(model->activeBox());
    EXPECT_EQ(model->activeBox()->key, "video:" + second.path);
    EXPECT_TRUE(boxes.box("video:" + second.path)->shown().picked);
    QTest::keyClick(canvas.viewport(), Qt::Key_Delete);
    EXPECT_EQ(model->board(id(3))->heroVideos(), std::vector<HeroVideo>{first});
}

// Only the board's videos have boxes. A box stored for a video the board no
// longer holds, or the empty row's box of a board that has videos by now, draws
// no drop area beside the tiles; a placed video taken off leaves none in its
// place, and Undo brings it back in its box.
TEST_F(HeroVideoTest, OnlyTheBoardsVideosHaveBoxes) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 12, 16.0 / 9, std::nullopt};
    const HeroVideo second{movie("second.mov", true), "second.mov", 125.7, 16.0 / 9, std::nullopt};
    const QString one = "video:" + first.path, two = "video:" + second.path;
    Board b = heroBoard(5, {first, second});
    b.sections[0].boxes = std::map<QString, BoxFrame>{{one, BoxFrame{0, 0, 240, 135, std::nullopt}},
                                                      {two, BoxFrame{250, 0, 240, 135, std::nullopt}},
                                                      {"video:" + dir.filePath("gone.mov"), BoxFrame{0, 145, 240, 135, std::nullopt}},
                                                      {"video", BoxFrame{250, 145, 240, 135, std::nullopt}}};
    BoardView& view = open({b}, id(5));
    BoardCanvas& canvas = *view.canvas();
    const auto shown = [&] {
        QStringList keys;
        for (QGraphicsItem* item : canvas.boardScene().items())
            if (auto* box = dynamic_cast<HeroVideoBox*>(item)) keys << box->shown().key + (box->isTile() ? "" : " (drop area)");
        keys.sort();
        return keys.join(" | ").toStdString();
    };
    const auto both = (QStringList({one, two}).join(" | ")).toStdString();
    ASSERT_EQ(shown(), both);
    HeroVideoBox* tile = canvas.boardScene().heroBoxes().box(one);
    ASSERT_TRUE(tile);
    const QPointF placed = tile->scenePos();

    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, onBoard(canvas, *tile, tile->removeRect().center()));
    ASSERT_EQ(model->board(id(5))->heroVideos(), std::vector<HeroVideo>{second});
    EXPECT_EQ(shown(), two.toStdString());
    model->undo();
    settle();
    ASSERT_EQ(shown(), both);
    tile = canvas.boardScene().heroBoxes().box(one);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->scenePos(), placed) << "back in its box";
}

// The drop area of a hero section without videos: a click asks for a movie
// (cancelled: nothing), which becomes a hero video job.
TEST_F(HeroVideoTest, TheEmptyDropAreaChoosesAHeroVideo) {
    BoardView& view = open({heroBoard(4, {})}, id(4));
    BoardCanvas& canvas = *view.canvas();
    HeroVideoBox* area = canvas.boardScene().heroBoxes().box("video");
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->isTile());
    EXPECT_EQ(area->toolTip(), "Click to choose a video (it's only read, never changed)");
    QStringList offered{QString(), movie("take.mov")};
    canvas.setMovieChooser([&] { return offered.takeFirst(); });
    const QPoint middle = onBoard(canvas, *area, QPointF(area->shown().size.width() / 2, area->shown().size.height() / 2));
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, middle);
    settle();
    EXPECT_FALSE(model->videos().video());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::hero);
    EXPECT_EQ(QFileInfo(model->videos().video()->url).fileName(), "take.mov");
    model->videos().setVideo(std::nullopt);

    // Files dragged over the area light it until they leave; a movie dropped
    // on a hero box is asked as the hero even on a board that has one.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(movie("take.mov"))});
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    QDragMoveEvent over(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &over);
    EXPECT_TRUE(canvas.boardScene().heroBoxes().box("video")->shown().lit);
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas.viewport(), &leave);
    EXPECT_FALSE(canvas.boardScene().heroBoxes().box("video")->shown().lit);
    EXPECT_FALSE(model->videos().video()) << "a drag that left started a job";
    model->update(id(4), [](Board& b) { b.setHeroVideos({HeroVideo{"/v/first.mov", "first.mov", 12, 1.5, std::nullopt}}); });
    settle();
    HeroVideoBox* tile = canvas.boardScene().heroBoxes().box("video:/v/first.mov");
    ASSERT_TRUE(tile);
    const QPoint onTile = onBoard(canvas, *tile, QPointF(30, 60));
    const Board beforeDrop = *model->board(id(4));
    const std::size_t stepsBeforeDrop = undoSteps(*model, 4);
    calls->names.clear();
    QApplication::sendEvent(canvas.viewport(), &enter);
    QDragMoveEvent overTile(onTile, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &overTile);
    EXPECT_TRUE(tile->shown().lit);
    QDropEvent drop(onTile, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &drop);
    settle();
    // The drop only asks: one job, as the hero; the board takes the movie
    // from the sheet's Add, so it is as it was, with nothing to undo, and
    // the drag's light is off.
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::hero);
    EXPECT_EQ(calls->names, QStringList{QStringLiteral("startVideo take.mov hero")});
    EXPECT_EQ(*model->board(id(4)), beforeDrop);
    EXPECT_EQ(undoSteps(*model, 4), stepsBeforeDrop);
    const HeroVideoBox* dropped = canvas.boardScene().heroBoxes().box("video:/v/first.mov");
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->shown().lit);
    EXPECT_EQ(HeroBoxWords::dropTitle(false), "Drop your hero video");
    EXPECT_EQ(HeroBoxWords::dropTitle(true), "Drop a cover video or image");
}

// The drop area's words are whole at every size a box can have: the
// default box of a hero section, one of a section at its narrowest, and a box
// sized down to the least it keeps. Each text wraps inside the box at words,
// none is cut off below, and nothing overlaps; what cannot fit is left out,
// the symbol first, and the default box shows all three.
TEST(HeroDropArea, ItsWordsAreWholeAtEverySizeABoxCanHave) {
    const QFont titleFont = planningFont(15, QFont::DemiBold);
    const QFont lineFont = planningFont(12);
    const auto holds = [](const QFont& font, const QString& text, const QRectF& place) {
        const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(0, 0, place.width(), 1e6),
                                                               Qt::AlignHCenter | Qt::TextWordWrap, text);
        return needed.width() <= place.width() + 0.01 && needed.height() <= place.height() + 0.01;
    };
    for (const QSizeF size : {QSizeF(560, 315), QSizeF(240, 135), QSizeF(140, 80)})
        for (const bool cover : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 x %2%3").arg(size.width()).arg(size.height()).arg(cover ? ", cover" : "").toStdString());
            const HeroVideoBox::DropLayout layout = HeroVideoBox::dropLayout(size, cover);
            const QRectF box(QPointF(0, 0), size);
            EXPECT_TRUE(box.contains(layout.title));
            EXPECT_TRUE(holds(titleFont, HeroBoxWords::dropTitle(cover), layout.title));
            if (layout.line) {
                EXPECT_TRUE(box.contains(*layout.line));
                EXPECT_TRUE(holds(lineFont, HeroBoxWords::dropLine(), *layout.line));
                EXPECT_GE(layout.line->top(), layout.title.bottom());
            }
            if (layout.symbol) {
                EXPECT_TRUE(box.contains(*layout.symbol));
                EXPECT_LE(layout.symbol->bottom(), layout.title.top());
                EXPECT_TRUE(layout.line) << "the symbol stays while the line goes";
            }
            if (size.width() >= 560) {
                EXPECT_TRUE(layout.symbol && layout.line);
            }
        }
}

}  // namespace

// The boxes are stops on the keyboard's way through the board: Tab picks a
// tile (Delete then takes it off) and comes to a drop area, where Return asks
// for a movie; Shift+Tab goes back.
TEST_F(HeroVideoTest, TabReachesTheBoxes) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 12, 16.0 / 9, std::nullopt};
    const HeroVideo second{movie("second.mov", true), "second.mov", 125.7, 16.0 / 9, std::nullopt};
    BoardView& view = open({heroBoard(3, {first, second}), heroBoard(4, {})}, id(3));
    BoardCanvas& canvas = *view.canvas();
    canvas.setFocus();
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    const auto tab = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&canvas, Qt::Key_Tab, modifiers);
        settle();
    };
    const auto pickedKey = [&] { return model->activeBox() ? model->activeBox()->key : QString(); };
    tab();
    EXPECT_EQ(model->pickedSection(), id(30)) << "the section's strip before its boxes";
    tab();
    const QString one = pickedKey();
    // Past the first tile's "Find frames" and remove buttons.
    tab();
    tab();
    tab();
    const QString two = pickedKey();
    EXPECT_EQ((QSet<QString>{one, two}), (QSet<QString>{"video:" + first.path, "video:" + second.path}));
    EXPECT_TRUE(canvas.boardScene().heroBoxes().box(two)->shown().picked);
    tab(Qt::ShiftModifier);
    EXPECT_EQ(pickedKey(), one);
    QTest::keyClick(&canvas, Qt::Key_Delete);
    settle();
    ASSERT_EQ(model->board(id(3))->heroVideos().size(), 1u);
    EXPECT_NE("video:" + model->board(id(3))->heroVideos().front().path, one);

    model->setScreen(WendleModel::Screen::board(id(4)));
    settle();
    BoardCanvas& empty = *qobject_cast<BoardView*>(root->shownPage())->canvas();
    empty.setFocus();
    ASSERT_TRUE(waitFor([&] { return empty.hasFocus(); }));
    QStringList offered{movie("take.mov")};
    empty.setMovieChooser([&] { return offered.takeFirst(); });
    QTest::keyClick(&empty, Qt::Key_Tab);  // the section, then its drop area
    QTest::keyClick(&empty, Qt::Key_Tab);
    settle();
    HeroVideoBox* area = empty.boardScene().heroBoxes().box("video");
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->hasFocus());
    QTest::keyClick(&empty, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return model->videos().video().has_value(); }));
    EXPECT_EQ(model->videos().video()->place, VideoPlace::hero);
    EXPECT_TRUE(offered.isEmpty());
}

// Space on a hero video reached with Tab pauses and plays that video.
TEST_F(HeroVideoTest, SpaceOnAHeroVideoReachedWithTabPausesAndPlaysIt) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 12, 16.0 / 9, std::nullopt};
    const HeroVideo second{movie("second.mov", true), "second.mov", 125.7, 16.0 / 9, std::nullopt};
    BoardView& view = open({heroBoard(3, {first, second})}, id(3));
    BoardCanvas& canvas = *view.canvas();
    canvas.setFocus();
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    QTest::keyClick(&canvas, Qt::Key_Tab);  // the section, then its first tile
    QTest::keyClick(&canvas, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(model->activeBox());
    const QString picked = model->activeBox()->key == "video:" + first.path ? first.path : second.path;
    const QString other = picked == first.path ? second.path : first.path;
    const std::shared_ptr<VideoControl> control = VideoControl::find(picked);
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->playing());
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_FALSE(control->playing());
    EXPECT_TRUE(VideoControl::find(other)->playing());
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_TRUE(control->playing());
}

// The strip's buttons of a tile are reached with the keyboard: Tab goes on
// from the tile to "Find frames", then to the button that takes the video
// off, then on to the next stop; Shift+Tab comes back through them. Return or
// Space presses the one with the keyboard, and nothing else.
TEST_F(HeroVideoTest, TabReachesAHeroTilesFindFramesAndRemoveButtons) {
    const HeroVideo first{movie("first.mov", true), "first.mov", 12, 16.0 / 9, std::nullopt};
    BoardView& view = open({heroBoard(3, {first})}, id(3));
    BoardCanvas& canvas = *view.canvas();
    canvas.setFocus();
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    const auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&canvas, Qt::Key(k), modifiers);
        settle();
    };
    const QString tileKey = "video:" + first.path;
    HeroVideoBox* tile = canvas.boardScene().heroBoxes().box(tileKey);
    ASSERT_TRUE(tile);
    const std::shared_ptr<VideoControl> control = VideoControl::find(first.path);
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->playing());

    key(Qt::Key_Tab);  // the section
    key(Qt::Key_Tab);
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::tile);
    key(Qt::Key_Tab);
    ASSERT_TRUE(tile->hasFocus()) << "Tab left the tile before its buttons";
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::findFrames);
    key(Qt::Key_Tab);
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::remove);
    // On to the board's name, and back onto the tile's last button.
    key(Qt::Key_Tab);
    EXPECT_FALSE(tile->hasFocus());
    EXPECT_TRUE(canvas.boardScene().titleItem()->typing());
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::remove);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::findFrames);

    // Space on "Find frames" presses it: the frame search, the video playing on.
    key(Qt::Key_Space);
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->place, VideoPlace::frames);
    EXPECT_TRUE(control->playing());
    EXPECT_EQ(model->board(id(3))->heroVideos().size(), 1u);
    ASSERT_TRUE(sheet());
    model->videos().setVideo(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));

    // Back on the tile from the board, and Return on the other button takes the video off.
    // The sheet's window gone, the board's window takes the keyboard again.
    root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
    canvas.setFocus();
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    key(Qt::Key_Escape);
    key(Qt::Key_Tab);
    tile = canvas.boardScene().heroBoxes().box(tileKey);
    ASSERT_TRUE(tile && tile->hasFocus());
    EXPECT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::tile);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(tile->keyPart(), HeroVideoBox::KeyPart::remove);
    key(Qt::Key_Return);
    EXPECT_TRUE(model->board(id(3))->heroVideos().empty());
    EXPECT_FALSE(model->videos().video());
}
// The hero tile's symbol is a frame with a play mark, drawn in the ink alone:
// in the dark scheme too it is no plain light dot (a filled circle whose
// white play mark vanishes in white ink), which read as a second tick circle.
TEST_F(HeroVideoTest, TheHeroTilesSymbolIsAFramedPlayMarkInTheDarkToo) {
    const QPalette was = QApplication::palette();
    const struct PaletteBack {
        QPalette palette;
        ~PaletteBack() { QApplication::setPalette(palette); }
    } back{was};
    QPalette dark = was;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    open({empty}, id(1));
    model->drops().dropOnCanvas({QUrl::fromLocalFile(movie("take.mov"))}, {}, Point{700, 500}, id(1));
    VideoSheet* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->addButton()->isEnabled(); }));
    settle();
    const QImage tile = shown->heroTile()->grab().toImage();
    const qreal ratio = tile.devicePixelRatio();
    const auto at = [&](double x, double y) { return tile.pixelColor(QPointF(x * ratio, y * ratio).toPoint()); };
    // The symbol's 15-point box beside the tick, under the poster.
    const double left = 10 + 16 + 8, top = 10 + PlaceTile::kPictureHeight + 10 + 1;
    const QColor background = at(left + 7.5, top - 5);
    const auto isBackground = [&](const QColor& c) {
        return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                   std::abs(c.blue() - background.blue()) < 30;
    };
    // Inside the frame, left of the play mark: the tile shows through.
    EXPECT_TRUE(isBackground(at(left + 4, top + 7.5)));
    // The symbol itself is drawn.
    int drawn = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) drawn += isBackground(at(left + x + 0.5, top + y + 0.5)) ? 0 : 1;
    EXPECT_GT(drawn, 10);
}

// A tile's badge and its strip of buttons share its top edge: at every width a
// box can have, the default box's, a narrowed section's and the least a box
// keeps, they stand apart inside the tile, the strip's words shown where
// there is room for them.
TEST(HeroTile, ItsBadgeAndButtonsStandApartAtEveryWidthABoxCanHave) {
    for (const QSizeF size : {QSizeF(560, 315), QSizeF(240, 135), QSizeF(140, 80)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        HeroVideoBox box(nullptr);
        HeroVideoBox::Shown shown;
        shown.key = QStringLiteral("video:/v/first.mov");
        shown.size = size;
        shown.video = HeroVideo{"/v/first.mov", "first.mov", 12, 16.0 / 9, std::nullopt};
        shown.index = 11;
        box.show(shown);
        const QRectF tile(QPointF(0, 0), size);
        const QRectF badge = box.badgeRect();
        const QRectF strip = box.findFramesRect().united(box.removeRect());
        ASSERT_FALSE(badge.isEmpty());
        ASSERT_FALSE(box.findFramesRect().isEmpty());
        EXPECT_TRUE(tile.contains(badge));
        EXPECT_TRUE(tile.contains(strip));
        EXPECT_FALSE(badge.intersects(strip)) << "the strip lies over the badge";
        if (size.width() >= 560) {
            EXPECT_TRUE(box.findFramesTitled());
        }
    }
}
