// Card drags on the board canvas that end without their release, over a real
// model and store, offscreen: the window losing the keyboard, the release
// going to another window, Escape. Nothing is written and every card and line
// is drawn where the board holds it, as when the drag never began.
#include "CardDragTest.h"
#include "FreeCardTest.h"

#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/NoteEditing.h"

#include <QKeyEvent>
#include <QTest>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CardDragTest, ADragCutShortMovesNothingAndDrawsEveryCardWhereItIs) {
    enum class Grip { card, group, corner };
    struct Case {
        const char* name;
        Grip grip;
        std::function<void()> cut;
    };
    const auto deactivate = [&] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(canvas.get(), &away);
    };
    const auto escape = [&] { QTest::keyClick(canvas.get(), Qt::Key_Escape); };
    const auto nothing = [] {};
    for (const Case& c : {Case{"window left", Grip::card, deactivate}, Case{"window left, group", Grip::group, deactivate},
                          Case{"window left, corner", Grip::corner, deactivate},
                          Case{"release elsewhere", Grip::card, nothing}, Case{"release elsewhere, group", Grip::group, nothing},
                          Case{"release elsewhere, corner", Grip::corner, nothing}, Case{"Escape", Grip::card, escape},
                          Case{"Escape, group", Grip::group, escape}, Case{"Escape, corner", Grip::corner, escape}}) {
        SCOPED_TRACE(c.name);
        open({dragNote(1, 100, 100), dragNote(2, 600, 500)}, {},
             {Line(id(30), std::nullopt, std::nullopt, 200, 900, 400, 950)});
        if (c.grip == Grip::group) model->setMarked({id(1), id(2), id(30)});
        if (c.grip == Grip::corner) model->setSelection(id(2));
        settle();
        const std::size_t steps = undoSteps(*model, 1);
        if (c.grip == Grip::corner) {
            hold({600 + 220, 500 + canvas->boardScene().cardItem(id(2))->laidOutHeight()}, 200, 120);
            ASSERT_TRUE(canvas->boardScene().dragState().resize());
        } else {
            hold({650, 550}, 200, 120);
            ASSERT_EQ(canvas->cardDrawnAt(id(2)), QPointF(800, 620));
        }
        c.cut();
        // The pointer moves on with no button held, then clicks the empty board.
        for (const Point at : {Point{1200, 300}, Point{1250, 320}}) {
            const QPointF p = canvas->viewportPoint(at);
            QMouseEvent move(QEvent::MouseMove, p, canvas->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(canvas->viewport(), &move);
        }
        settle();
        last = {1300, 200};
        send(QEvent::MouseButtonPress, last, {});
        let();
        EXPECT_EQ(undoSteps(*model, 1), steps);
        EXPECT_DOUBLE_EQ(card(id(2))->x, 600);
        EXPECT_DOUBLE_EQ(card(id(2))->y, 500);
        EXPECT_DOUBLE_EQ(card(id(2))->width, 220);
        EXPECT_FALSE(card(id(2))->height);
        EXPECT_DOUBLE_EQ(card(id(1))->x, 100);
        for (const int n : {1, 2}) EXPECT_EQ(canvas->cardDrawnAt(id(n)), QPointF(card(id(n))->x, card(id(n))->y)) << n;
        EXPECT_EQ(canvas->boardScene().lineItem(id(30))->pos(), QPointF());
        EXPECT_TRUE(canvas->boardScene().dragState().empty());
        const CardItem& item = *canvas->boardScene().cardItem(id(2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return item.scale() == 1; }, 2000));
    }
}

// The canvas hidden mid-drag (the board screen turned to its shot list from
// the keyboard) hears no release: back on the board, the next press and drag
// on the empty board moves and sizes nothing.
TEST_F(FreeCardTest, ACanvasHiddenMidDragLetsGoOfIt) {
    for (const bool corner : {false, true}) {
        SCOPED_TRACE(corner ? "corner" : "card");
        open({freeCard(2, FreeKind::note, 300, 200)});
        model->setSelection(id(2));
        settle();
        const std::size_t steps = undoSteps(*model, 1);
        const QPoint from = corner ? over(2, {220, canvas().boardScene().cardItem(id(2))->laidOutHeight()}) : over(2);
        mouse(QEvent::MouseButtonPress, from);
        for (const int step : {1, 2, 3}) mouse(QEvent::MouseMove, from + QPoint(40, 30) * step);
        model->setTab(WendleModel::BoardTab::shots);
        settle();
        ASSERT_FALSE(canvas().isVisible());
        model->setTab(WendleModel::BoardTab::board);
        settle();
        EXPECT_TRUE(canvas().boardScene().dragState().empty());
        EXPECT_EQ(canvas().cardDrawnAt(id(2)), QPointF(300, 200));
        const QPoint empty = canvas().viewportPoint({700, 500}).toPoint();
        mouse(QEvent::MouseButtonPress, empty);
        mouse(QEvent::MouseMove, empty + QPoint(60, 40));
        mouse(QEvent::MouseButtonRelease, empty + QPoint(60, 40));
        EXPECT_EQ(undoSteps(*model, 1), steps);
        EXPECT_DOUBLE_EQ(card(2)->x, 300);
        EXPECT_DOUBLE_EQ(card(2)->width, 220);
        EXPECT_FALSE(card(2)->height);
    }
}

// Escape while the card dragged is being written in: the words being written
// take the key and end the writing, and the drag is let go of all the same;
// before, the card went on following the pointer and the release dropped it.
TEST_F(CardDragTest, EscapeLetsGoOfTheDragOfACardBeingWrittenIn) {
    open({dragNote(1, 100, 100), dragNote(2, 600, 500)});
    model->setSelection(id(2));
    model->setEditing(id(2));
    settle();
    ASSERT_TRUE(canvas->boardScene().notes().editor());
    const std::size_t steps = undoSteps(*model, 1);
    // By the card's edge, outside the words.
    hold({604, 503}, 200, 120);
    ASSERT_EQ(canvas->cardDrawnAt(id(2)), QPointF(800, 620));
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(model->editing(), std::nullopt);
    EXPECT_EQ(canvas->cardDrawnAt(id(2)), QPointF(600, 500));
    let();
    EXPECT_EQ(undoSteps(*model, 1), steps);
    EXPECT_DOUBLE_EQ(card(id(2))->x, 600);
    EXPECT_DOUBLE_EQ(card(id(2))->y, 500);
    EXPECT_TRUE(canvas->boardScene().dragState().empty());
}
