// The board canvas's camera over a real model and store, offscreen: wheels,
// pinches and drags write only the camera, scrolling reaches what the board
// grew to, and the first showing fits the board, a long name and all.
#include "CanvasTest.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CanvasTest, WheelsPinchesAndDragsWriteOnlyTheCamera) {
    BoardCanvas& c = open(blankBoard());  // 1600 × 1100 of content, an 800 × 600 view
    ASSERT_EQ(c.viewport()->size(), QSize(800, 600));
    const QPointF middle(400, 300), right(600, 400);
    struct Case {
        const char* name;
        double zoom;
        std::function<void()> act;
        double zoomAfter;
        Point cameraAfter;  // from (500, 500)
    };
    const double z25 = std::exp(0.1), notchZoom = std::exp(0.04);
    // Ctrl+trackpad at zoom 1 about (600, 400): the board point (700, 600) stays under the pointer.
    const Point kept{700 - 200 / z25, 600 - 100 / z25};
    const Case cases[] = {
        {"touchpad at 50 %", 0.5, [&] { wheel(middle, {10, -4}, {0, 0}); }, 0.5, {480, 508}},
        {"a notch down at 100 %", 1, [&] { wheel(middle, {}, {0, -120}); }, 1, {500, 512}},
        {"Shift turns a notch sideways", 1, [&] { wheel(middle, {}, {0, -120}, Qt::ShiftModifier); }, 1, {512, 500}},
        {"far left and up stop at -1200", 1, [&] { wheel(middle, {100000, 100000}, {0, 0}); }, 1, {-1200, -1200}},
        {"far right and down stop at the content", 1, [&] { wheel(middle, {-100000, -100000}, {0, 0}); }, 1, {1600, 1100}},
        {"Ctrl and a touchpad zoom about the pointer", 1, [&] { wheel(right, {0, 25}, {0, 0}, Qt::ControlModifier); }, z25, kept},
        {"Ctrl and a notch", 1, [&] { wheel(middle, {}, {0, 120}, Qt::ControlModifier); }, notchZoom, {500, 500}},
        {"Ctrl at the most stays put", 2, [&] { wheel(right, {0, 40}, {0, 0}, Qt::ControlModifier); }, 2, {500, 500}},
        {"a pinch stops at 2",
         0.5,
         [&] {
             pinch(Qt::BeginNativeGesture, middle, 0);
             pinch(Qt::ZoomNativeGesture, middle, 5);
             pinch(Qt::EndNativeGesture, middle, 0);
         },
         2,
         {500, 500}},
        {"a pinch stops at 0.15",
         0.5,
         [&] {
             pinch(Qt::BeginNativeGesture, middle, 0);
             pinch(Qt::ZoomNativeGesture, middle, -0.9);
             pinch(Qt::EndNativeGesture, middle, 0);
         },
         0.15,
         {500, 500}},
        {"Space and a drag at 200 %",
         2,
         [&] {
             QTest::keyPress(canvas, Qt::Key_Space);
             drag({100, 100}, {160, 40}, Qt::LeftButton);
             QTest::keyRelease(canvas, Qt::Key_Space);
         },
         2,
         {470, 530}},
        {"a middle drag at 200 %", 2, [&] { drag({100, 100}, {160, 40}, Qt::MiddleButton); }, 2, {470, 530}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model->setZoom(k.zoom);
        model->setCamera({500, 500});
        const std::size_t undo = undoSteps(*model, 1);
        k.act();
        EXPECT_NEAR(model->zoom(), k.zoomAfter, 1e-9);
        EXPECT_NEAR(model->camera().x, k.cameraAfter.x, 1e-9);
        EXPECT_NEAR(model->camera().y, k.cameraAfter.y, 1e-9);
        EXPECT_EQ(undoSteps(*model, 1), undo);
        EXPECT_FALSE(c.spaceHeld());
    }
    // The view itself draws what the model says: the camera at the view's middle.
    model->setZoom(0.5);
    model->setCamera({321, 123});
    const QPointF shownMiddle = c.mapToScene(QPoint(400, 300));
    EXPECT_NEAR(shownMiddle.x(), 321, 2.0);
    EXPECT_NEAR(shownMiddle.y(), 123, 2.0);
    EXPECT_TRUE(shown().free.empty());
}

// Space held as the window loses the keyboard (the user switches to another
// program, which gets the release): the hold ends, so a click picks again
// instead of panning.
TEST_F(CanvasTest, ASpaceHoldEndsWhenTheWindowLosesTheKeyboard) {
    BoardCanvas& c = open(blankBoard());
    QTest::keyPress(&c, Qt::Key_Space);
    ASSERT_TRUE(c.spaceHeld());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&c, &deactivate);
    EXPECT_FALSE(c.spaceHeld());
    EXPECT_FALSE(c.viewport()->testAttribute(Qt::WA_SetCursor));
}

// A panning drag whose release the canvas never hears (a dialog blocked the
// window as the button went up): the pointer moving on with no button held
// leaves the board where the drag left it, and the hand lets go.
TEST_F(CanvasTest, APanWhoseReleaseWentElsewhereEndsWhenThePointerMovesFree) {
    BoardCanvas& c = open(blankBoard());
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::LeftButton}) {
        SCOPED_TRACE(button == Qt::MiddleButton ? "middle drag" : "Space and a drag");
        model->setZoom(2);
        model->setCamera({500, 500});
        if (button == Qt::LeftButton) QTest::keyPress(&c, Qt::Key_Space);
        mouse(QEvent::MouseButtonPress, {100, 100}, button, button);
        mouse(QEvent::MouseMove, {160, 40}, Qt::NoButton, button);
        ASSERT_NEAR(model->camera().x, 470, 1e-9);
        QEvent blocked(QEvent::WindowBlocked);
        QApplication::sendEvent(&c, &blocked);
        for (const QPointF at : {QPointF(400, 300), QPointF(700, 500)}) mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_NEAR(model->camera().x, 470, 1e-9);
        EXPECT_NEAR(model->camera().y, 530, 1e-9);
        EXPECT_NE(c.viewport()->cursor().shape(), Qt::ClosedHandCursor);
        if (button == Qt::LeftButton) QTest::keyRelease(&c, Qt::Key_Space);
    }
}

TEST_F(CanvasTest, ScrollingReachesWhatTheBoardGrewTo) {
    open(blankBoard());
    model->setZoom(1);
    model->cards().addCard(FreeKind::note, Point{3000, 2000}, id(1));
    model->setCamera({1000, 1000});
    wheel({400, 300}, {-100000, -100000}, {0, 0});
    EXPECT_GT(model->camera().x, 3000);
    EXPECT_GT(model->camera().y, 2000);
}

TEST_F(CanvasTest, TheFirstShowingFitsTheBoardAndLaterSizesOnlyRecordTheFit) {
    struct Case {
        QSize view;
        double fit;
    };
    // An empty board is 1600 × 1100: (776 / 1600) floored, at most 1, at least 0.15.
    const Case cases[] = {{{800, 600}, 0.48}, {{2400, 1600}, 1.0}, {{200, 150}, 0.15}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view.width());
        BoardCanvas& c = open(blankBoard(), k.view);
        ASSERT_EQ(c.viewport()->size(), k.view);
        EXPECT_DOUBLE_EQ(model->viewport().fitZoom(), k.fit);
        EXPECT_DOUBLE_EQ(model->zoom(), k.fit);
        EXPECT_EQ(model->camera(), (Point{800, 550}));
        window.reset();
        model.reset();
    }
    BoardCanvas& c = open(blankBoard(), {800, 600});
    model->setCamera({100, 100});
    window->resize(1200, 900);
    settle();
    EXPECT_GT(model->viewport().fitZoom(), 0.48);
    EXPECT_DOUBLE_EQ(model->zoom(), 0.48);
    EXPECT_EQ(model->camera(), (Point{100, 100}));
    c.showBoard(id(1));
    EXPECT_EQ(model->camera(), (Point{100, 100}));
}

// A long name wraps upward past the board's top: the first showing and "Show
// Whole Board" take in all of it, also when the name came after the board was
// shown. (A short name fits as ever: the test above.)
TEST_F(CanvasTest, ShowingTheWholeBoardTakesInAllOfALongName) {
    const QString name = QStringLiteral("Walking shoes: the spring pitch for the city campaign, with the studio's own crew");
    const auto seen = [this] { return canvas->mapToScene(canvas->viewport()->rect()).boundingRect(); };
    Board named = blankBoard();
    named.title = name;
    BoardCanvas& c = open(named);
    const QRectF title = c.boardScene().titleItem()->sceneBoundingRect();
    ASSERT_LT(title.top(), 0) << "the name rises above the board";
    EXPECT_TRUE(seen().contains(title)) << "first showing";
    window.reset();
    model.reset();

    BoardCanvas& later = open(blankBoard());
    model->update(id(1), [&](Board& b) { b.title = name; });
    model->setZoom(1);
    model->setCamera({1200, 900});
    model->viewport().zoomToFit();
    settle();
    EXPECT_TRUE(seen().contains(later.boardScene().titleItem()->sceneBoundingRect())) << "Show Whole Board";
}
