#include "PlanningFixture.h"

#include "WendleCore/Layout/GroupSteps.h"
#include "WendleModel/Picking/BoardPicking.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/LiftShadow.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/LineLabelEditor.h"
#include "WendleUI/Canvas/LineShape.h"
#include "WendleUI/Canvas/LineWords.h"
#include "WendleUI/Canvas/SnapGuideLine.h"
#include "WendleUI/Canvas/SnapGuides.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cmath>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Free cards on a board without sections, on a canvas of 1000 × 700.
class CardDragTest : public PlanningTest {
protected:
    void open(std::vector<FreeCard> cards, std::vector<BoardSection> sections = {}, std::vector<Line> lines = {}) {
        canvas.reset();  // before the model it shows
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = std::move(sections);
        b.scenes.clear();
        b.free = std::move(cards);
        b.lines = std::move(lines);
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1000, 700});
        canvas->showBoard(b.id);
        look(0.5, {700, 500});
    }
    // The camera on a board point at a zoom.
    void look(double zoom, Point at) {
        model->setZoom(zoom);
        model->setCamera(at);
        settle();
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    const FreeCard* card(const QUuid& cardId) const {
        for (const FreeCard& c : shown().free)
            if (c.id == cardId) return &c;
        return nullptr;
    }
    void send(QEvent::Type type, Point at, Qt::KeyboardModifiers mods) {
        QWidget* port = canvas->viewport();
        const QPointF p = canvas->viewportPoint(at);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, port->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, mods);
        QApplication::sendEvent(port, &event);
    }
    // Presses at a board point and moves by (dx, dy) board points in four steps, held.
    void hold(Point from, double dx, double dy, Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonPress, from, mods);
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, {from.x + dx * step / 4, from.y + dy * step / 4}, mods);
        settle();
        last = {from.x + dx, from.y + dy};
    }
    void let(Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonRelease, last, mods);
        settle();
    }
    void drag(Point from, double dx, double dy, Qt::KeyboardModifiers mods = {}) {
        hold(from, dx, dy, mods);
        let(mods);
    }
    const SnapGuides& guides() const { return *canvas->boardScene().guides(); }

    std::unique_ptr<BoardCanvas> canvas;
    Point last;
};

FreeCard dragNote(int n, double x, double y) { return FreeCard(id(n), FreeKind::note, x, y, 220); }

// Triggers the item with the text in the menu or its submenus; false when there is none.
bool choose(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->menu() && choose(*action->menu(), text)) return true;
        if (!action->menu() && action->text() == text) {
            action->trigger();
            return true;
        }
    }
    return false;
}
QStringList menuTexts(QMenu& menu) {
    QStringList out;
    for (QAction* action : menu.actions()) out << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return out;
}

}  // namespace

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

TEST_F(CardDragTest, CardsGoIntoAColumnAndComeOutAtThePointer) {
    FreeCard column(id(5), FreeKind::column, 100, 100, 260);
    FreeCard inside = dragNote(6, 0, 0);
    inside.parent = id(5);
    inside.text = QStringLiteral("Wide shot");
    open({column, inside, dragNote(7, 700, 100)});
    // The child's face inside the column drags it out: top left 40 left of and 20 above the pointer.
    const CardItem* item = canvas->boardScene().cardItem(id(5));
    QPointF childAt;
    for (const FacePiece& piece : item->face().pieces)
        if (piece.child == id(6)) childAt = piece.rect.center();
    ASSERT_FALSE(childAt.isNull());
    drag({100 + childAt.x(), 100 + childAt.y()}, 500, 300);
    EXPECT_FALSE(card(id(6))->parent);
    EXPECT_DOUBLE_EQ(card(id(6))->x, 100 + childAt.x() + 500 - 40);
    EXPECT_DOUBLE_EQ(card(id(6))->y, 100 + childAt.y() + 300 - 20);
    // A note let go over the column joins it.
    drag({720, 120}, -560, 10);
    EXPECT_EQ(card(id(7))->parent, id(5));
    EXPECT_EQ(shown().free.back().id, id(7));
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

TEST_F(CardDragTest, AGroupLetGoOnTheBoardMovesAndLiftsItsPictures) {
    const MediaItem a(id(21), QStringLiteral("a.jpg"), 1.5, std::nullopt, false);
    const MediaItem b(id(22), QStringLiteral("b.jpg"), 1, std::nullopt, false);
    FreeCard image(id(3), FreeKind::image, 2200, 100, 300);
    image.media = MediaItem(id(23), QStringLiteral("c.jpg"), 1.5, std::nullopt, false);
    const BoardSection moodboard(id(40), SectionKind::moodboard, QStringLiteral("Moodboard"), {a, b});
    open({dragNote(1, 2200, 600), dragNote(2, 2600, 600), image}, {moodboard},
         {Line(id(30), std::nullopt, std::nullopt, 2200, 900, 2400, 950)});
    {
        Board withCover = shown();
        withCover.cover = id(21);
        model->update(id(1), [&](Board& board) { board = withCover; });
    }
    const std::vector<GroupSteps::Tile> tiles = GroupSteps::tiles(shown());
    ASSERT_EQ(tiles.size(), 2u);
    model->setMarked({id(1), id(2), id(30), id(21)});
    look(0.25, {1400, 900});
    EXPECT_TRUE(model->picking().movesWithMarked(id(1)));
    hold({2250, 650}, 40, -10);
    // While it moves, the marked picture floats at its tile's place moved the same, its tile faded.
    const DragState& state = canvas->boardScene().dragState();
    ASSERT_EQ(state.groupPictures().size(), 1u);
    EXPECT_EQ(state.groupPictures()[0].item.id, id(21));
    EXPECT_EQ(state.groupPictures()[0].frame, QRectF(tiles[0].frame.minX(), tiles[0].frame.minY(), tiles[0].frame.w(), tiles[0].frame.h()));
    EXPECT_EQ(state.group(), QSizeF(40, -10));
    EXPECT_DOUBLE_EQ(canvas->boardScene().pictureTile(id(21))->opacity(), 0.3);
    EXPECT_DOUBLE_EQ(canvas->boardScene().pictureTile(id(22))->opacity(), 1);
    let();
    EXPECT_TRUE(state.empty());
    EXPECT_DOUBLE_EQ(card(id(1))->x, 2240);
    EXPECT_DOUBLE_EQ(card(id(2))->y, 590);
    EXPECT_DOUBLE_EQ(card(id(3))->x, 2200);  // not marked
    EXPECT_DOUBLE_EQ(shown().lines[0].x1, 2240);
    EXPECT_DOUBLE_EQ(shown().lines[0].y2, 940);
    // The marked picture left its section as an image card where its tile stood, moved the same.
    ASSERT_EQ(shown().sections[0].items.size(), 1u);
    const FreeCard& lifted = shown().free.back();
    ASSERT_TRUE(lifted.media);
    EXPECT_EQ(lifted.media->id, id(21));
    EXPECT_DOUBLE_EQ(lifted.x, tiles[0].frame.minX() + 40);
    EXPECT_DOUBLE_EQ(lifted.y, tiles[0].frame.minY() - 10);
    EXPECT_DOUBLE_EQ(lifted.width, tiles[0].frame.w());
    EXPECT_FALSE(shown().cover);
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->selection());
    model->undo();
    EXPECT_EQ(shown().sections[0].items.size(), 2u);

    // Over a picture section: the marked image card's picture joins it and the card goes.
    model->setMarked({id(3), id(1)});
    const Rect frame = tiles[1].frame;
    drag({2250, 150}, frame.minX() + 5 - 2250, frame.minY() + 5 - 150);
    ASSERT_EQ(shown().sections[0].items.size(), 3u);
    EXPECT_EQ(shown().sections[0].items[2].id, id(23));
    EXPECT_FALSE(card(id(3)));
    EXPECT_DOUBLE_EQ(card(id(1))->x, 2200);  // other kinds stay
    EXPECT_TRUE(model->marked().empty());
}

TEST_F(CardDragTest, AnImageCardLetGoOverAPictureSectionJoinsIt) {
    FreeCard image(id(3), FreeKind::image, 1200, 100, 300);
    image.media = MediaItem(id(23), QStringLiteral("c.jpg"), 1.5, std::nullopt, false);
    open({image}, {BoardSection(id(40), SectionKind::moodboard, QStringLiteral("Moodboard"))});
    look(0.5, {900, 400});
    const Point inside{200, 300};
    drag({1250, 150}, inside.x - 1250, inside.y - 150);
    ASSERT_EQ(shown().sections[0].items.size(), 1u);
    EXPECT_FALSE(card(id(3)));
    model->undo();
    EXPECT_TRUE(card(id(3)));
}

// Two notes side by side (A: 100..320 × 100..220, B: 500..720 × 120..240) and a third far below.
class LineTest : public CardDragTest {
protected:
    void SetUp() override {
        CardDragTest::SetUp();
        open({dragNote(1, 100, 100), dragNote(2, 500, 120), dragNote(3, 100, 600)}, {},
             {Line(id(30), id(1), id(2), 0, 0, 0, 0), Line(id(31), id(1), std::nullopt, 0, 0, 600, 500),
              Line(id(32), std::nullopt, std::nullopt, 900, 600, 1100, 700)});
    }
    const Line& line(int n) const {
        for (const Line& l : shown().lines)
            if (l.id == id(n)) return l;
        static const Line none;
        return none;
    }
    LineShape::Ends ends(int n) const { return canvas->boardScene().lineItem(id(n))->drawnEnds(); }
    std::unique_ptr<QMenu> menu(int n) { return std::unique_ptr<QMenu>(canvas->lineMenu(id(n), nullptr)); }
};

TEST_F(LineTest, ConnectorsStandSixPointsOutsideTheirCardsAndFollowALiveSize) {
    const double height = canvas->boardScene().cardItem(id(1))->laidOutHeight();
    // Heights overlap: a level connector at the middle of the shared height.
    const double middle = (120 + 100 + height) / 2;
    EXPECT_EQ(ends(30), LineShape::Ends(QPointF(326, middle), QPointF(494, middle)));
    // Only a start card: the end lies at its stored point, the start on the grown border towards it.
    EXPECT_EQ(ends(31).second, QPointF(600, 500));
    EXPECT_GT(ends(31).first.y(), 100 + height);
    EXPECT_LE(ends(31).first.y(), 100 + height + 6 + 1e-9);
    // While A is sized by its handle the connector follows its live width.
    model->setSelection(id(1));
    settle();
    hold({320, 100 + height}, 60, 0);
    EXPECT_DOUBLE_EQ(ends(30).first.x(), 386);
    let();
    EXPECT_DOUBLE_EQ(ends(30).first.x(), 386);
    EXPECT_DOUBLE_EQ(card(id(1))->width, 280);
}

TEST_F(LineTest, BendsAreQuadraticAndTheMenuCurvesOrStraightensTheMarkedLines) {
    struct Case {
        const char* name;
        std::optional<double> curve;
        std::optional<QPointF> control;
    };
    const QPointF a(0, 0), b(100, 0);
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"0.001 is straight", 0.001, std::nullopt},
        {"0.0011 bends", 0.0011, QPointF(50, 0.22)},
        {"-0.2 bends to the left", -0.2, QPointF(50, -40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto control = LineShape::controlPoint(a, b, c.curve);
        ASSERT_EQ(control.has_value(), c.control.has_value());
        if (control) {
            EXPECT_NEAR(control->x(), c.control->x(), 1e-9);
            EXPECT_NEAR(control->y(), c.control->y(), 1e-9);
        }
    }
    // The middle of a bent line lies curve × length off the midpoint.
    EXPECT_EQ(LineShape::middle({a, b}, LineShape::controlPoint(a, b, -0.2)), QPointF(50, -20));
    // A zero-length bent line: the head at the end points along +x.
    EXPECT_DOUBLE_EQ(LineShape::endAngle({a, a}, LineShape::controlPoint(a, a, 0.3)), 0);

    // "Curve" on a marked straight line bends every marked line, never the cards.
    model->update(id(1), [](Board& board) { board.lines[2].curve = 0.0005; });
    model->setMarked({id(31), id(32), id(3)});
    EXPECT_TRUE(menuTexts(*menu(31)).contains(LineWords::curve()));
    EXPECT_TRUE(menuTexts(*menu(32)).contains(LineWords::straight()));  // any non-zero bend
    ASSERT_TRUE(choose(*menu(31), LineWords::curve()));
    EXPECT_EQ(line(31).curve, 0.2);
    EXPECT_EQ(line(32).curve, 0.2);
    EXPECT_FALSE(line(30).curve);
    ASSERT_TRUE(choose(*menu(32), LineWords::straight()));
    EXPECT_FALSE(line(31).curve);
    // A line outside the marked set changes alone; each change is one undo step.
    ASSERT_TRUE(choose(*menu(30), LineWords::dashed()));
    EXPECT_EQ(line(30).dashed, true);
    EXPECT_FALSE(line(31).dashed);
    model->undo();
    EXPECT_FALSE(line(30).dashed);
}

TEST_F(LineTest, LabelsAreKeptAsTypedAndAnEmptyOneIsRemoved) {
    for (const QString& typed : {QStringLiteral("Cut to"), QStringLiteral("  "), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        auto* editor = qobject_cast<LineLabelEditor*>(canvas->editLineLabel(id(30)));
        ASSERT_TRUE(editor);
        editor->field()->setText(typed);
        QTest::keyClick(editor->field(), Qt::Key_Return);
        settle();
        EXPECT_EQ(line(30).label, typed.isEmpty() ? std::nullopt : std::optional(typed));
    }
    EXPECT_TRUE(menuTexts(*menu(30)).contains(LineWords::addLabel()));
}

TEST_F(LineTest, EndsDraggedByTheirHandlesAttachElsewhereButNeverToTheOtherEndsCard) {
    model->setSelection(id(30));
    settle();
    const auto end = [&] { return Point{ends(30).second.x(), ends(30).second.y()}; };
    // Less than 10 points does not start.
    drag(end(), 6, 0);
    EXPECT_EQ(line(30).to, id(2));
    EXPECT_FALSE(model->canUndo());
    // Onto the card at the other end: left free at the drop point.
    drag(end(), 150 - end().x, 150 - end().y);
    EXPECT_FALSE(line(30).to);
    EXPECT_DOUBLE_EQ(line(30).x2, 150);
    EXPECT_DOUBLE_EQ(line(30).y2, 150);
    EXPECT_EQ(ends(30).second, QPointF(150, 150));
    // Onto another card: attached to it.
    drag(end(), 150, 500);
    EXPECT_EQ(line(30).to, id(3));
}

TEST_F(LineTest, DeleteRemovesTheLineAndTheMarkedThingsOnlyWhenItIsMarked) {
    model->setMarked({id(1), id(3), id(32)});
    ASSERT_TRUE(choose(*menu(31), LineWords::deleteLine()));
    EXPECT_FALSE(line(31).id == id(31));
    EXPECT_TRUE(card(id(1)));
    EXPECT_TRUE(card(id(3)));
    EXPECT_EQ(shown().lines.size(), 2u);
    model->setMarked({id(3), id(32)});
    ASSERT_TRUE(choose(*menu(32), LineWords::deleteLine()));
    EXPECT_FALSE(card(id(3)));
    EXPECT_FALSE(line(32).id == id(32));
    EXPECT_TRUE(card(id(1)));
}

// Guides reach 12 points past both ends, keep a 1-point line dashed 4 on and 3
// off on screen down to 15 %, and are drawn in the pick's blue at 0.55.
TEST(SnapGuidesTest, ReachPastTheirEndsAndKeepTheirScreenSizeAtAnyZoom) {
    struct Case {
        const char* name;
        double zoom, drawn;
    };
    const Case cases[] = {{"100%", 1, 1}, {"50%", 0.5, 0.5}, {"10% as 15%", 0.1, 0.15},
                          {"not a number as 15%", std::nan(""), 0.15}};
    const std::vector<CardSnap::Guide> guides{{true, 320, 300, 100}, {false, 50, 10, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapGuides item;
        item.show(guides, c.zoom);
        EXPECT_TRUE(item.isVisible());
        const QPen pen = item.pen();
        EXPECT_DOUBLE_EQ(pen.widthF(), 1 / c.drawn);
        EXPECT_EQ(pen.dashPattern(), (QList<qreal>{4, 3}));  // in pen widths: 4 ÷ zoom, 3 ÷ zoom
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
        EXPECT_DOUBLE_EQ(pen.miterLimit(), 10);
        EXPECT_NEAR(pen.color().alphaF(), 0.55, 0.005);
        EXPECT_EQ(QColor(pen.color().rgb()), CanvasLook::pick());
        // Each guide is a segment of its own, from 12 before its first end to 12 past its last.
        const QPainterPath path = item.path();
        ASSERT_EQ(path.elementCount(), 4);
        EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(320, 288));
        EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(320, 112));
        EXPECT_TRUE(path.elementAt(2).isMoveTo());
        EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(-2, 50));
        EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(102, 50));
        // Each is drawn by an item of its own, which covers its segment and no more.
        ASSERT_EQ(item.lines().size(), 2u);
        const QRectF first = item.lines()[0]->boundingRect(), second = item.lines()[1]->boundingRect();
        EXPECT_TRUE(first.contains(QPointF(320, 288)) && first.contains(QPointF(320, 112)));
        EXPECT_LE(first.width(), 4.01 / c.drawn);
        EXPECT_TRUE(second.contains(QPointF(-2, 50)) && second.contains(QPointF(102, 50)));
        EXPECT_LE(second.height(), 4.01 / c.drawn);
        item.show({}, c.zoom);
        EXPECT_FALSE(item.isVisible());
        EXPECT_TRUE(item.lines().empty());
    }
}

TEST(SnapGuidesTest, PaintsTheOverhangInBlueAtPartOpacityAndCrossingsOnce) {
    QGraphicsScene scene;
    auto* item = new SnapGuides;
    scene.addItem(item);
    item->show({{true, 10, 40, 80}, {false, 58, 0, 30}}, 1);
    QImage image(40, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The 1-point lines fill the pixel column at x 10 and the row at y 58.
        scene.render(&painter, QRectF(0, 0, 40, 100), QRectF(-0.5, -0.5, 40, 100));
    }
    const QColor blue = CanvasLook::pick();
    const auto blend = [](int ink) { return int(std::lround(0.55 * ink + 0.45 * 255)); };
    const QColor dash = image.pixelColor(10, 30);  // inside the first dash, 28 to 32, in the overhang
    EXPECT_NEAR(dash.red(), blend(blue.red()), 2);
    EXPECT_NEAR(dash.green(), blend(blue.green()), 2);
    EXPECT_NEAR(dash.blue(), blend(blue.blue()), 2);
    EXPECT_EQ(image.pixelColor(10, 26), QColor(Qt::white));  // above the overhang
    EXPECT_EQ(image.pixelColor(10, 33), QColor(Qt::white));  // the first gap
    // Where the two cross, the blue is laid on once, not twice.
    const QColor crossing = image.pixelColor(10, 58);  // inside a dash of each
    EXPECT_NEAR(crossing.red(), blend(blue.red()), 2);
    EXPECT_NEAR(crossing.blue(), blend(blue.blue()), 2);
}
