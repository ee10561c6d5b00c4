// Free cards dragged on the board canvas over a real model and store,
// offscreen: snapping and its guides, a click against a move, the window at
// each step, the lift, Alt and Shift copies, and the resize handle.
#include "CardDragTest.h"

#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/LiftShadow.h"

#include <QGraphicsItem>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CardDragTest, SnappingReachesThreeScreenPointsAndCtrlTurnsItOff) {
    // A's right edge at 320; B's left edge is dragged to 320 + miss.
    open({dragNote(1, 100, 100), dragNote(2, 500, 130)});
    struct Case {
        const char* name;
        double zoom, miss;
        Qt::KeyboardModifiers mods;
        bool snaps;
    };
    const Case cases[] = {
        {"50%: within 6", 0.5, 5.9, {}, true},   {"50%: beyond 6", 0.5, 6.2, {}, false},
        {"10%: within 20", 0.1, 19.5, {}, true}, {"10%: beyond 20", 0.1, 20.5, {}, false},
        {"Ctrl at 100%", 1, 1, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        look(c.zoom, {500, 200});
        const double dx = 320 + c.miss - 500;
        hold({600, 150}, dx, 270, c.mods);
        // While dragging, the guides show where it snaps (never with Ctrl).
        EXPECT_EQ(guides().isVisible(), c.snaps);
        if (c.snaps) {
            ASSERT_FALSE(guides().guides().empty());
            EXPECT_TRUE(guides().guides().front().vertical);
            EXPECT_DOUBLE_EQ(guides().guides().front().at, 320);
        }
        let(c.mods);
        EXPECT_FALSE(guides().isVisible());
        EXPECT_DOUBLE_EQ(card(id(2))->x, c.snaps ? 320 : 320 + c.miss);
        EXPECT_DOUBLE_EQ(card(id(2))->y, 400);
        EXPECT_EQ(model->selection(), id(2));
        model->undo();  // one step per drag
        EXPECT_DOUBLE_EQ(card(id(2))->x, 500);
        EXPECT_FALSE(model->canUndo());
    }
}

TEST_F(CardDragTest, ThreePointsAreAClickAndFourAMoveFarFromEverything) {
    open({dragNote(1, 100, 100), dragNote(2, 900, 500)});
    drag({950, 550}, 3, 0);
    EXPECT_DOUBLE_EQ(card(id(2))->x, 900);
    EXPECT_EQ(model->selection(), id(2));
    EXPECT_FALSE(model->canUndo());
    drag({950, 550}, 0, 4);
    EXPECT_DOUBLE_EQ(card(id(2))->x, 900);
    EXPECT_DOUBLE_EQ(card(id(2))->y, 504);
    // The moved card lands on top of the stacking order, last in the list.
    EXPECT_EQ(shown().free.back().id, id(2));
    EXPECT_FALSE(model->editing());
}

// A drag step repaints only what it changed: the card's old and new places
// and the strips of the guides. What the window then shows (its backing store,
// repainted step by step) must be what a fresh drawing of the whole view
// gives, with two guides far apart, after they have gone and after the drop.
TEST_F(CardDragTest, EachStepLeavesTheWindowAsAFreshDrawingWouldShowIt) {
    open({dragNote(1, 100, 100), dragNote(2, 1100, 700), dragNote(3, 500, 350)});
    const auto differences = [&](const char* when) {
        SCOPED_TRACE(when);
        // The lift eases on the animation clock, and the faces drawn from
        // pictures while the zoom moves are drawn sharp once it rests: compare
        // once both rest.
        const auto resting = [&] {
            const CardItem* moved = canvas->boardScene().cardItem(id(3));
            return moved && (moved->scale() == 1 || moved->scale() == DragLift::kScale) && canvas->atRest();
        };
        EXPECT_TRUE(QTest::qWaitFor(resting, 2000));
        settle();
        return unlikeAFreshDrawing(*canvas);
    };
    // Card 3's left edge to card 1's (x 100) and its top to card 2's (y 700):
    // a vertical guide over the board's left and a horizontal one across it.
    hold({600, 400}, -398, 351);
    const std::vector<CardSnap::Guide>& lines = guides().guides();
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const CardSnap::Guide& g) { return g.vertical && g.at == 100; }));
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const CardSnap::Guide& g) { return !g.vertical && g.at == 700; }));
    EXPECT_EQ(differences("two guides"), 0);
    // On, away from every edge: the guides go, the card moves on.
    send(QEvent::MouseMove, {last.x + 170, last.y + 130}, {});
    last = {last.x + 170, last.y + 130};
    settle();
    ASSERT_FALSE(guides().isVisible());
    EXPECT_EQ(differences("guides gone"), 0);
    let();
    EXPECT_DOUBLE_EQ(card(id(3))->x, 500 - 398 + 170);
    EXPECT_EQ(differences("dropped"), 0);
}

// A card held in a drag is drawn 1.025 times its size about its centre with a
// shadow (black at 0.24, radius 22, 14 below), eased in and out on a spring: a
// few frames in it lies between rest and lifted. A card of a dragged group is
// lifted only while the group stands away from where it started; at rest, neither.
TEST_F(CardDragTest, ADraggedCardIsLiftedAndAGroupOnlyAwayFromItsStart) {
    open({dragNote(1, 100, 100), dragNote(2, 900, 500)});
    const CardItem& item = *canvas->boardScene().cardItem(id(2));
    const auto lifted = [&] { return item.scale() == 1.025; };
    const auto atRest = [&] { return item.scale() == 1 && !DragLift::shadowOf(item); };
    const auto liftedLook = [&] {
        const LiftShadow* shadow = DragLift::shadowOf(item);
        if (!shadow) return false;
        const QRectF frame(0, 0, 220, item.laidOutHeight());
        EXPECT_EQ(item.transformOriginPoint(), frame.center());
        // Behind the card, reaching 22 around its frame moved 14 down.
        EXPECT_TRUE(shadow->flags() & QGraphicsItem::ItemStacksBehindParent);
        QRectF grown(0, 0, 220 * 1.025, item.laidOutHeight() * 1.025);
        grown.moveCenter(frame.center());
        EXPECT_EQ(shadow->boundingRect(), grown.translated(0, 14).adjusted(-22, -22, 22, 22));
        EXPECT_DOUBLE_EQ(shadow->look().opacity, 0.24);
        EXPECT_DOUBLE_EQ(shadow->look().radius, 22);
        EXPECT_DOUBLE_EQ(shadow->look().drop, 14);
        return true;
    };
    EXPECT_TRUE(atRest());
    hold({950, 550}, 60, 20);
    // The first frames of the spring: partway there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.scale() != 1.0; }, 2000));
    EXPECT_GT(item.scale(), 1.0);
    EXPECT_LT(item.scale(), 1.025);
    ASSERT_NE(DragLift::shadowOf(item), nullptr);
    EXPECT_GT(DragLift::shadowOf(item)->look().opacity, 0);
    EXPECT_LT(DragLift::shadowOf(item)->look().opacity, 0.24);
    // The shadow's picture is kept while the card grows: it only shifts.
    EXPECT_LE(DragLift::shadowOf(item)->sceneTransform().type(), QTransform::TxTranslate);
    ASSERT_TRUE(QTest::qWaitFor(lifted, 2000));
    EXPECT_TRUE(liftedLook());
    // The card itself follows the pointer without lag.
    EXPECT_EQ(item.pos(), QPointF(960, 520));
    let();
    ASSERT_TRUE(QTest::qWaitFor(atRest, 2000));

    model->setMarked({id(1), id(2)});
    settle();
    hold({1000, 560}, 50, 0);
    ASSERT_TRUE(QTest::qWaitFor(lifted, 2000));
    EXPECT_TRUE(liftedLook());
    send(QEvent::MouseMove, {1000, 560}, {});  // back to where the group started
    ASSERT_TRUE(QTest::qWaitFor(atRest, 2000));
    last = {1000, 560};
    let();
    EXPECT_DOUBLE_EQ(card(id(2))->x, 960);  // the group drop at no translation moves nothing
    struct Case {
        bool inGroup, grabbed;
        QSizeF group;
        bool lifted;
    };
    for (const Case c : {Case{true, false, QSizeF(0, 0), false}, Case{true, true, QSizeF(0, 0), true},
                         Case{true, false, QSizeF(std::nan(""), 0), true}, Case{false, false, QSizeF(5, 5), false}})
        EXPECT_EQ(DragLift::lifted(c.inGroup, c.grabbed, c.group), c.lifted);
}

TEST_F(CardDragTest, AltAndShiftDragsCopyOneCardOrTheMarkedGroup) {
    for (const Qt::KeyboardModifier key : {Qt::AltModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(key == Qt::AltModifier ? "Alt" : "Shift");
        open({dragNote(1, 100, 100), dragNote(2, 600, 500), dragNote(3, 900, 500)});
        // One card: it stays, its copy lands at the offset.
        drag({650, 550}, 0, 130, key);
        ASSERT_EQ(shown().free.size(), 4u);
        EXPECT_DOUBLE_EQ(card(id(2))->y, 500);
        EXPECT_DOUBLE_EQ(shown().free.back().x, 600);
        EXPECT_DOUBLE_EQ(shown().free.back().y, 630);
        // A marked group: both copied at the raw offset, the originals in place.
        model->setSelection(std::nullopt);
        model->setMarked({id(2), id(3)});
        settle();
        drag({950, 550}, 40, 300, key);
        ASSERT_EQ(shown().free.size(), 6u);
        EXPECT_DOUBLE_EQ(card(id(3))->x, 900);
        std::set<std::pair<double, double>> copies;
        for (std::size_t i = 4; i < 6; ++i) copies.insert({shown().free[i].x, shown().free[i].y});
        EXPECT_EQ(copies, (std::set<std::pair<double, double>>{{640, 800}, {940, 800}}));
        // Each copy is one undo step.
        model->undo();
        EXPECT_EQ(shown().free.size(), 4u);
    }
}

TEST_F(CardDragTest, TheHandleSizesToAtLeast140By60AndOnlyWiderForSomeKinds) {
    struct Case {
        FreeKind kind;
        bool tall;
    };
    for (const Case c : {Case{FreeKind::note, true}, Case{FreeKind::heading, false}, Case{FreeKind::image, false},
                         Case{FreeKind::video, false}, Case{FreeKind::swatch, false}, Case{FreeKind::list, true}}) {
        SCOPED_TRACE(int(c.kind));
        open({FreeCard(id(1), c.kind, 200, 150, 240)});
        model->setSelection(id(1));
        settle();
        CardItem* item = canvas->boardScene().cardItem(id(1));
        ASSERT_TRUE(item->handleShown());
        const double height = item->laidOutHeight();
        const Point corner{200 + 240, 150 + height};
        // Less than 10 points changes nothing.
        drag(corner, 6, 6);
        EXPECT_FALSE(model->canUndo());
        drag(corner, 60, 40);
        EXPECT_DOUBLE_EQ(card(id(1))->width, 300);
        if (c.tall) {
            EXPECT_DOUBLE_EQ(card(id(1))->height.value_or(0), height + 40);
        } else {
            EXPECT_FALSE(card(id(1))->height);
        }
        model->undo();
        EXPECT_DOUBLE_EQ(card(id(1))->width, 240);
        EXPECT_FALSE(card(id(1))->height);
        model->setSelection(id(1));  // undo lets go of the pick
        settle();
        drag(corner, -500, -500);
        EXPECT_DOUBLE_EQ(card(id(1))->width, 140);
        if (c.tall) {
            EXPECT_DOUBLE_EQ(card(id(1))->height.value_or(0), 60);
        } else {
            EXPECT_FALSE(card(id(1))->height);
        }
    }
}
