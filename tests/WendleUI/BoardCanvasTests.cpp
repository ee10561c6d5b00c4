// The board canvas over a real model and store, offscreen: its scene follows
// the board by difference, and the pointer on the empty board clicks, bands,
// writes new notes, draws lines and takes dropped files.
#include "CanvasTest.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Videos/BoardVideos.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;

// Keeps the addresses of scene items across model edits: a surviving card must still be the same
// object, which a scene rebuilt from scratch would not give.
TEST_F(CanvasTest, TheSceneFollowsTheBoardByDifference) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free = {note(11, 300, 1300), note(12, 600, 1300), note(13, 900, 1300)};
    b.lines = {Line(id(21), id(11), id(12), 500, 1350, 600, 1350)};
    BoardCanvas& c = open(b);
    BoardScene& scene = c.boardScene();
    const SectionFrameMap frames = sectionFrames(b.sections, b);
    // Without this check the loop below would pass on a board with no sections, having compared
    // nothing.
    ASSERT_FALSE(b.sections.empty());
    for (const BoardSection& section : b.sections) {
        SectionItem* item = scene.sectionItem(section.id);
        ASSERT_NE(item, nullptr);
        const Rect frame = frames.value(section.id);
        EXPECT_EQ(item->frame(), QRectF(frame.minX(), frame.minY(), frame.w(), frame.h()));
    }
    // These pointers are taken before the edits because they are the evidence later: equal
    // addresses mean the items were updated in place. The item of card 13 is not kept, as its card
    // is about to go.
    CardItem* kept = scene.cardItem(id(11));
    CardItem* edited = scene.cardItem(id(12));
    ASSERT_TRUE(kept && edited && scene.cardItem(id(13)) && scene.lineItem(id(21)));
    EXPECT_EQ(scene.titleItem()->toPlainText(), QStringLiteral("Launch film"));

    const QString longText = QStringLiteral("A much longer note that wraps over several lines of the card's face. ").repeated(4);
    model->cards().updateCard(id(12), id(1), [&](FreeCard& f) { f.text = longText; });
    // The cards stand in the order 11, 12, 13, so begin() + 2 is card 13. Adding a card to the
    // list above means checking this offset again.
    model->update(id(1), [](Board& board) { board.free.erase(board.free.begin() + 2); });
    const QUuid added = model->cards().addCard(FreeKind::note, Point{1200, 1400}, id(1));
    EXPECT_EQ(scene.cardItem(id(11)), kept);
    EXPECT_EQ(scene.cardItem(id(12)), edited);
    EXPECT_EQ(edited->card().text, longText);
    // The four repeats of the long text have to wrap, so card 12 must end up taller than card 11,
    // whose text was left alone. This shows that the scene measured the edited card again.
    EXPECT_GT(scene.heights().value(id(12)), scene.heights().value(id(11)));
    EXPECT_EQ(scene.cardItem(id(13)), nullptr);
    ASSERT_NE(scene.cardItem(added), nullptr);
    // Adding a card also picks it, and that state has to reach the new item without spilling over
    // to an old one.
    EXPECT_TRUE(scene.cardItem(added)->picked());
    EXPECT_FALSE(kept->picked());
}

// The board's title typed in, then another board shown in the canvas: the
// typing ends on the board it began on and the other keeps its own title.
TEST_F(CanvasTest, ATitleTypedInStaysWithItsBoardWhenTheCanvasShowsAnother) {
    Board other = board(2, QStringLiteral("Harbour"), LayoutKind::blank);
    wendle::WendleModel& m = makeModel({blankBoard(), other});
    m.setScreen(WendleModel::Screen::board(id(1)));
    BoardCanvas c(m);
    showAt(c, {800, 600});
    c.showBoard(id(1));
    c.activateWindow();
    c.setFocus();
    // Typed keys reach the scene's focused item when the window is active, so the test waits for
    // that before it gives the title the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    settle();
    BoardTitleItem* title = c.boardScene().titleItem();
    title->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(title->typing());
    QTest::keyClicks(c.viewport(), QStringLiteral("X"));
    settle();
    // Looks for the letter anywhere in the title, so the check does not depend on where the caret
    // stood.
    ASSERT_TRUE(model->boardHandle(id(1))->title.contains(u'X'));
    // The focus is deliberately left on the title here, so ending the typing is up to the switch
    // of boards itself.
    c.showBoard(id(2));
    settle();
    EXPECT_FALSE(title->typing());
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Harbour"));
    // A key pressed after the switch must land in neither title. The checks below look at the
    // shown text and both stored titles, since a late write could go to the board where the typing
    // began.
    QTest::keyClicks(c.viewport(), QStringLiteral("Y"));
    settle();
    EXPECT_EQ(model->boardHandle(id(2))->title, QStringLiteral("Harbour"));
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Harbour"));
    EXPECT_FALSE(model->boardHandle(id(1))->title.contains(u'Y'));
}

// Drops real files twice: a photo together with a movie starts the video and adds no card, while
// the photo alone becomes an image card.
TEST_F(CanvasTest, RealFilesDropped) {
    BoardCanvas& c = open(blankBoard());
    model->setZoom(1);
    // The camera is the board point in the middle of the view. At zoom 1, view (400, 300) is board
    // (800, 550), so the later drop at view (500, 350) falls on board (900, 600).
    model->setCamera({800, 550});
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    const QString photo = dir.filePath(QStringLiteral("frame.png"));
    QFile m(movie);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // These bytes cannot be decoded as a film, so the check below rests on the recorded start call
    // and not on a playable video.
    m.write("not really a movie");
    m.close();
    QImage picture(64, 48, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so it is filled before it is saved.
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(photo));
    // Sends the enter and the drop straight to the viewport, one after the other, so the mime data
    // on the stack outlives both. A failed ASSERT in here leaves the lambda but not the test.
    const auto drop = [&](const QList<QUrl>& urls, QPointF at) {
        QMimeData data;
        data.setUrls(urls);
        // The drop goes where the drag was let in.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &event);
    };
    drop({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(movie)}, {400, 300});
    // Compares the whole list of calls, so a second start would fail as well. The settle that
    // follows gives a card for the photo time to turn up before the board is found empty.
    EXPECT_EQ(calls->names, QStringList{QStringLiteral("startVideo clip.mov hero")});
    settle();
    EXPECT_TRUE(shown().free.empty());

    drop({QUrl::fromLocalFile(photo)}, {500, 350});
    // The image card does not have to be there when the drop returns, hence the wait.
    ASSERT_TRUE(waitFor([&] { return shown().free.size() == 1; }));
    const FreeCard& made = shown().free.front();
    EXPECT_EQ(made.kind, FreeKind::image);
    EXPECT_NEAR(made.x + made.width / 2, 900, 1);  // centred under the drop point (800 + 100)
}

// A drop that holds nothing a board can keep (a browser's web link, plain
// text) says why where the board says anything: on the board itself what it
// takes, on a hero box how a link gets on the board; a picture section lets
// it go without a word.
TEST_F(CanvasTest, ADropOfNothingUsableSaysWhy) {
    Board b = blankBoard();
    b.sections = {BoardSection(id(51), SectionKind::hero, QStringLiteral("Hero video")),
                  BoardSection(id(52), SectionKind::moodboard, QStringLiteral("Moodboard"))};
    // Puts the sections side by side: the first from x 100 to 700, the second from 800 to 1400,
    // both starting at y 100 with a height of 400. That leaves the board below them free for the
    // drops meant for the board itself.
    for (std::size_t i = 0; i < b.sections.size(); ++i) {
        b.sections[i].x = 100 + 700.0 * double(i);
        b.sections[i].y = 100;
        b.sections[i].width = 600;
        b.sections[i].height = 400;
    }
    BoardCanvas& c = open(b);
    // At half zoom the view covers twice as much board, so both sections and the free point (700,
    // 800) are in sight together. That point lies 400 below the camera, which is 200 pixels below
    // the middle of the view.
    model->setZoom(0.5);
    model->setCamera({700, 400});
    settle();
    HeroVideoBox* hero = c.boardScene().heroBoxes().box(QStringLiteral("video"));
    ASSERT_NE(hero, nullptr);
    const QPointF heroMiddle = hero->mapToScene(hero->boundingRect().center());
    const QPointF mosaicMiddle = c.boardScene().sectionItem(id(52))->frame().center() + QPointF(0, 40);
    // Converts with the camera as it is at the call. The table below stores the results, so the
    // camera must be set and settled before it is built and must not move while the cases run.
    const auto onScreen = [&](QPointF scene) { return c.viewportPoint(Point{scene.x(), scene.y()}); };
    const QUrl link(QStringLiteral("https://example.com/look.html"));
    const QString onBoard = QStringLiteral("Drop photos, a video (MP4 or MOV) or a document (PDF, Word or text).");
    const QString webLink =
        QStringLiteral("That's a web link. Copy it and paste it on the board (Ctrl+V) to make a link card.");
    const struct {
        const char* what;
        QPointF at;
        std::function<void(QMimeData&)> offer;
        // An empty value means that the board is expected to stay silent.
        std::optional<QString> said;
    } cases[] = {
        {"a web link on the board", onScreen({700, 800}), [&](QMimeData& d) { d.setUrls({link}); }, onBoard},
        {"a browser's link and its text on the board", onScreen({700, 800}),
         [&](QMimeData& d) {
             d.setUrls({link});
             d.setText(link.toString());
         },
         onBoard},
        {"words on the board", onScreen({700, 800}), [](QMimeData& d) { d.setText(QStringLiteral("golden hour")); }, onBoard},
        {"a web link on the hero box", onScreen(heroMiddle), [&](QMimeData& d) { d.setUrls({link}); }, webLink},
        {"a web link on the moodboard", onScreen(mosaicMiddle), [&](QMimeData& d) { d.setUrls({link}); }, std::nullopt},
    };
    for (const auto& k : cases) {
        // Cleared before each case, since neighbouring cases expect the same sentence and one left
        // over would pass for a new one. The last case, which expects silence, would fail on the
        // message before it.
        model->setProblem(std::nullopt);
        QMimeData data;
        k.offer(data);
        QDragEnterEvent enter(k.at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &enter);
        // The drag has to be let in even with nothing usable in it: a refused drag ends without a
        // drop, and the board would have no occasion to explain.
        ASSERT_TRUE(enter.isAccepted()) << k.what;
        QDropEvent drop(k.at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.viewport(), &drop);
        settle();
        EXPECT_EQ(model->problem(), k.said) << k.what;
        EXPECT_TRUE(shown().free.empty()) << k.what;
        EXPECT_FALSE(model->videos().video()) << k.what;
    }
}

TEST_F(CanvasTest, ClicksRubberBandAndDoubleClicksOnTheEmptyBoard) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 600, 300), note(13, 300, 700)}));
    model->setZoom(1);
    model->setCamera({600, 500});  // board (200, 200) is view (0, 0)
    // A band from board (250, 250) to (850, 450) meets the two upper cards.
    drag({50, 50}, {650, 250}, Qt::LeftButton);
    // Card 13 starts at y 700, below the band's lower edge at 450, so it stays unmarked.
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(11), id(12)}));
    EXPECT_FALSE(c.boardScene().items().isEmpty());

    // A click on the empty board clears every pick.
    const auto click = [&](QPointF at) {
        // The last argument is the buttons still held after the event, which is why the release
        // passes none.
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    };
    model->setPickedSection(id(40));
    model->setMarked({id(11)});
    model->setSelection(id(12));
    // View (700, 500) is board (900, 700), level with the top of card 13 but far to its right, so
    // the click meets no card.
    click({700, 500});
    EXPECT_FALSE(model->selection() || model->editing() || model->activeBox() || model->pickedSection() || model->pickedShot());
    EXPECT_TRUE(model->marked().empty());
    // A click on a card picks it.
    click({150, 150});
    // View (150, 150) is board (350, 350), just inside card 11, which starts at (300, 300).
    EXPECT_EQ(model->selection(), id(11));

    // A double-click writes a new note there.
    mouse(QEvent::MouseButtonPress, {700, 500}, Qt::LeftButton, Qt::LeftButton);
    // Qt sends a double-click as press, release, double-click, release, with the double-click
    // event in place of the second press. The first pair is thus also a plain click on the empty
    // board.
    mouse(QEvent::MouseButtonRelease, {700, 500}, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, {700, 500}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {700, 500}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(shown().free.size(), 4u);
    const FreeCard& added = shown().free.back();
    EXPECT_EQ(added.kind, FreeKind::note);
    EXPECT_EQ(model->selection(), added.id);
    EXPECT_EQ(model->editing(), added.id);
    // The click was at board y 700. The wide tolerance allows the card's top to sit somewhat off
    // the pointer.
    EXPECT_NEAR(added.y, 700, 40);
}

// The band holds on to the board point it began at while the board scrolls
// under it, so a band can reach past what the window first showed.
TEST_F(CanvasTest, TheRubberBandKeepsItsStartWhileTheBoardScrolls) {
    open(blankBoard({note(11, 300, 300), note(12, 600, 300), note(13, 300, 1100), note(14, 700, 1100)}));
    model->setZoom(1);
    model->setCamera({600, 500});  // board (200, 200) is view (0, 0)
    mouse(QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    // Moves a little with the button held so that the band is under way before the board scrolls.
    mouse(QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::LeftButton);
    wheel({100, 100}, QPoint(0, -300), QPoint(0, -360));
    ASSERT_GT(model->camera().y, 500) << "the board scrolled";
    // Worked out after the scroll, so the band ends on board (950, 1250) however far the wheel
    // moved the view. A view point computed earlier would now mean another place on the board.
    const QPointF end = canvas->viewportPoint(Point{950, 1250});
    mouse(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    // From board (250, 250) to (950, 1250) the band meets all four cards. A start tied to view
    // (50, 50) would have slid down with the scroll, away from the upper two.
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(11), id(12), id(13), id(14)}));
}

TEST_F(CanvasTest, LineModeDrawsALine) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 700, 300)}));
    model->setZoom(1);
    model->setCamera({600, 500});
    model->lines().setLineMode(true);
    EXPECT_EQ(c.viewport()->cursor().shape(), Qt::CrossCursor);
    // In board points the drag runs from (350, 350), inside card 11, to (750, 352), inside card
    // 12. Its ends therefore attach to the cards, and it is 2 points off level on purpose.
    drag({150, 150}, {550, 152}, Qt::LeftButton);
    ASSERT_EQ(shown().lines.size(), 1u);
    const Line& line = shown().lines.front();
    EXPECT_EQ(line.from, id(11));
    EXPECT_EQ(line.to, id(12));
    EXPECT_EQ(line.y2, 350);  // snapped level
    // Line mode switches itself off once a line is drawn, so the next drag is an ordinary one
    // again.
    EXPECT_FALSE(model->lines().lineMode());
    EXPECT_NE(c.boardScene().lineItem(line.id), nullptr);
}
