/*
 * Sends synthetic mouse and wheel events to a board canvas and checks what they do to the model
 * and the scene: which box is active, which frames are stored, how items stack and how many undo
 * steps arise. SetUp builds one board, shows it and notes the undo count that steps() later
 * subtracts. The helpers take board points and turn them into viewport points when an event is
 * sent, while `from` remembers where the held pointer is, so press, moveTo and release belong in
 * that order. Stored frames count from the corner of the section's box area, placed frames from
 * the board's origin, and the tests compare both.
 */
#include "PlanningFixture.h"

#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoxChrome.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"
#include "WendleUI/Canvas/HoverHelpItem.h"
#include "WendleUI/Canvas/LiftEase.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextItem.h"
#include "WendleUI/Canvas/SectionWriting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// These are the keys under which SetUp places the brief's boxes and by which the helpers find them
// again, so a key that differs from the layout's makes frameOf fail.
const QString kGoal = QStringLiteral("goal");
const QString kDeliverables = QStringLiteral("deliverables");
const QString kWants = QStringLiteral("wants");
const QString kVideo = QStringLiteral("video");

// A hero section (its video row alone, the board having a brief) and a brief
// section whose boxes were placed by hand: the goal at (0, 0, 200, 100), the
// deliverables level with it at x 400, the wants below; a note card over
// the brief's box area at stacking order 50.
class BoxMovingTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Pitch"), LayoutKind::blank);
        BoardSection hero(id(81), SectionKind::hero, QStringLiteral("Hero"));
        BoardSection brief(id(82), SectionKind::brief, QStringLiteral("Brief"));
        brief.width = 1000;
        brief.height = 800;
        brief.boxes = std::map<QString, BoxFrame>{{kGoal, BoxFrame{0, 0, 200, 100, 1}},
                                                  {kDeliverables, BoxFrame{400, 0, 200, 100, 2}},
                                                  {kWants, BoxFrame{0, 300, 200, 100, 3}}};
        b.sections = {hero, brief};
        b.scenes.clear();
        // The note is placed relative to the brief, so the sections must be on the board before
        // their frames are worked out. In box-area points it starts at (450, 150) and is 240 wide:
        // under the deliverables, which end at y 100, and to the right of the wants, which end at
        // x 200.
        const Rect area = sectionFrames(b.sections, b).value(id(82));
        FreeCard note(id(90), FreeKind::note, area.x + 450, area.y + 34 + 150, 240);
        note.text = QStringLiteral("On top");
        note.z = 50;
        b.free = {note};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        // Counts the requests for a movie, so a test can tell a click on the empty video row from
        // a drag.
        canvas->setMovieChooser([this] {
            ++moviesAsked;
            return QString();
        });
        showAt(*canvas, {1200, 800});
        canvas->showBoard(b.id);
        settle();
        // Taken last, after the canvas has settled, so that undo steps from building and showing
        // the board would not count as the test's own.
        undoBase = undoSteps(*model, 1);
    }
    // Gives a reference to the board, so a test that compares before with after first takes a
    // copy.
    const Board& shown() const { return *model->boardHandle(id(1)); }
    // The top-left corner of a section's box area.
    Rect areaOf(int section) const {
        const Rect f = sectionFrames(shown().sections, shown()).value(id(section));
        return Rect(f.x, f.y + 34, f.width, f.height - 34);
    }
    // The box's frame in board points, laid out afresh from the current board at each call. A
    // missing box is reported as a failure and gives an empty frame; the test goes on.
    Rect frameOf(int section, const QString& key) const {
        for (const PlacedBox& p : placedBoxes(shown().sections, sectionFrames(shown().sections, shown()), shown(), false))
            if (p.section == id(section) && p.key == key) return p.frame;
        ADD_FAILURE() << "no box " << key.toStdString();
        return {};
    }
    // The frame as the brief (section index 1) stores it, in box-area points: the goal starts at
    // (0, 0) here, while frameOf gives it the area's own corner. Empty when the section has no
    // placed boxes or none under this key.
    std::optional<BoxFrame> stored(const QString& key) const {
        const auto& boxes = shown().sections[1].boxes;
        if (!boxes || !boxes->contains(key)) return std::nullopt;
        return boxes->at(key);
    }
    SectionTextItem* text(const QString& key) const { return canvas->boardScene().writing().place(id(82), key); }
    HeroVideoBox* video() const { return canvas->boardScene().heroBoxes().box(id(81), kVideo); }

    // Follows Qt's rules for mouse events: a move names no button of its own and reports the
    // pressed ones in `held`, and a release no longer lists the button let go. sendEvent delivers
    // at once, so the handlers have run when this returns.
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
        QWidget* port = canvas->viewport();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, port->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(port, &event);
    }
    QPointF on(Point board) const { return canvas->viewportPoint(board); }
    // The pointer moved over a board point, no button held.
    void hover(Point at) {
        send(QEvent::MouseMove, on(at), Qt::NoButton);
        settle();
    }
    // Settles after changing the view, so the viewport points worked out next belong to the new
    // zoom and camera.
    void look(Point at, double zoom) {
        model->setZoom(zoom);
        model->setCamera(at);
        settle();
    }
    // Moves the pointer there first, as a real one would arrive, so handles that show on hover are
    // up before the button goes down.
    void press(Point at, Qt::KeyboardModifiers mods = {}) {
        hover(at);
        send(QEvent::MouseButtonPress, on(at), Qt::LeftButton, mods);
        from = at;
    }
    // Moves the held pointer to a board point in four steps.
    void moveTo(Point to, Qt::KeyboardModifiers mods = {}) {
        // Both ends are mapped before the first move, and the steps are even on screen: 40 points
        // across at 100 % arrive as 10, 20, 30 and 40. It does not settle, so tests can look at
        // the state in mid-drag.
        const QPointF a = on(from), b = on(to);
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, a + (b - a) * step / 4, Qt::LeftButton, mods);
        from = to;
    }
    // Lets go wherever `from` now lies on screen. A test that changes the view during a drag must
    // renew `from` first.
    void release(Qt::KeyboardModifiers mods = {}) {
        send(QEvent::MouseButtonRelease, on(from), Qt::NoButton, mods);
        settle();
    }
    // The distances are board points, so the same drag covers less of the screen at a lower zoom.
    void drag(Point at, double dx, double dy, double zoom, Qt::KeyboardModifiers mods = {}) {
        look(at, zoom);
        press(at, mods);
        moveTo({at.x + dx, at.y + dy}, mods);
        release(mods);
    }
    // Unsigned: undoing below the count taken in SetUp would wrap round to a huge number.
    std::size_t steps() const { return undoSteps(*model, 1) - undoBase; }
    // A point on a box's caption, clear of its words.
    Point caption(const Rect& r) const { return {r.minX() + 60, r.minY() + 18}; }

    std::unique_ptr<BoardCanvas> canvas;
    int moviesAsked = 0;
    std::size_t undoBase = 0;
    Point from;
};

}  // namespace

TEST_F(BoxMovingTest, AClickTypesInATextBoxAndOnlyPicksAVideoBox) {
    const Board before = shown();
    const Rect goal = frameOf(82, kGoal);
    look({goal.midX(), goal.midY()}, 1);
    // Something else is selected and marked beforehand, so the checks below show that the click
    // clears both.
    model->setSelection(id(90));
    model->setMarked({id(90)});
    press(caption(goal));
    EXPECT_FALSE(model->activeBox()) << "a press alone is not yet a click";
    release();
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, true}));
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(model->editing());
    EXPECT_TRUE(model->marked().empty());
    ASSERT_TRUE(text(kGoal)->editor());
    // A click on the box being typed in changes nothing.
    press(caption(goal));
    release();
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, true}));

    const Rect row = frameOf(81, kVideo);
    // Again the state is filled first: the click must end the note's editing and drop the picked
    // section.
    model->setPickedSection(id(81));
    model->setEditing(id(90));
    look({row.midX(), row.midY()}, 1);
    press({row.midX(), row.midY()});
    release();
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(81), kVideo, false}));
    EXPECT_FALSE(model->editing());
    EXPECT_FALSE(model->pickedSection());
    EXPECT_EQ(moviesAsked, 1) << "the empty video row still asks for its movie";
    // Picking a box and typing focus are not part of the board's content, so three clicks leave it
    // equal and add no undo step.
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(steps(), 0u);
}

TEST_F(BoxMovingTest, ShortDragsAreClicksAndADragPicksWithoutTyping) {
    const Board before = shown();
    const Rect goal = frameOf(82, kGoal);
    // At 10 % two board points are a fifth of a screen point; at 200 %, four.
    for (const double zoom : {1.0, 2.0, 0.1}) {
        SCOPED_TRACE(zoom);
        // Cleared in each round, since the box left active by the round before would satisfy the
        // check even if this click did nothing.
        model->setActiveBox(std::nullopt);
        drag(caption(goal), 2, 0, zoom);
        EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, true}));
        EXPECT_EQ(shown(), before);
    }
    model->setActiveBox(std::nullopt);
    look(caption(goal), 1);
    press(caption(goal));
    moveTo({caption(goal).x + 40, caption(goal).y + 220});
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, false})) << "picked as the drag starts";
    release();
    EXPECT_EQ(steps(), 1u);
    ASSERT_TRUE(stored(kGoal));
    EXPECT_EQ(stored(kGoal)->x, 40);
    EXPECT_EQ(stored(kGoal)->y, 220);
    EXPECT_GT(*stored(kGoal)->z, 50) << "the box lands on top of the board";

    // Dragging the box being typed in by its caption keeps it typed in.
    const Rect moved = frameOf(82, kGoal);
    model->setActiveBox(ActiveBox{id(82), kGoal, true});
    settle();
    drag(caption(moved), -40, -220, 1);
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, true}));
    EXPECT_EQ(stored(kGoal)->x, 0);
    EXPECT_EQ(stored(kGoal)->y, 0);
    EXPECT_EQ(steps(), 2u) << "one undo step a drag";
    // One undo returns to the end of the first drag, x 40, and not to the start, so the two drags
    // were separate steps.
    model->undo();
    EXPECT_EQ(stored(kGoal)->x, 40);
}

TEST_F(BoxMovingTest, MovesSnapToNeighboursByTheZoomsToleranceAndNotWithCtrl) {
    const Rect goal = frameOf(82, kGoal), area = areaOf(82);
    const Board before = shown();
    struct Case {
        const char* name;
        double zoom, dx;
        Qt::KeyboardModifiers mods;
        double x;  // where the goal's left edge lands, in box-area points
    };
    // The tolerance shrinks as the zoom grows, and a distance equal to it still snaps: at 200 %,
    // 398.5 is exactly 1.5 short of 400 and lands there, while 398 stays. Snapping also works on a
    // gap of 10 between boxes: moved by 188, the 200 wide goal ends at 388, and the snap to 190
    // puts its right edge at 390, 10 before the deliverables at 400.
    const Case cases[] = {
        {"100%: 2 from the deliverables' left edge", 1, 398, {}, 400},
        {"100%: 2 from 10 before it", 1, 188, {}, 190},
        {"100%: 4 away", 1, 396, {}, 396},
        {"200%: tolerance 1.5", 2, 398, {}, 398},
        {"200%: 1.5 away", 2, 398.5, {}, 400},
        {"10%: tolerance 20", 0.1, 381, {}, 400},
        {"Ctrl: no snapping", 1, 398, Qt::ControlModifier, 398},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(caption(goal), c.dx, 0, c.zoom, c.mods);
        ASSERT_TRUE(stored(kGoal));
        EXPECT_NEAR(stored(kGoal)->x, c.x, 1e-6);
        EXPECT_NEAR(stored(kGoal)->y, 0, 1e-6);
        EXPECT_NEAR(frameOf(82, kGoal).minX(), area.x + c.x, 1e-6);
        EXPECT_EQ(steps(), 1u);
        // Puts the goal back, so the caption point taken before the loop stays right and every
        // case counts a single step from the same board.
        model->undo();
        EXPECT_EQ(shown(), before);
    }
    // Out and back to 2 across and 1 down from where it was: it snaps home
    // to its section's edge and the deliverables' top, and nothing is stored.
    look(caption(goal), 1);
    press(caption(goal));
    moveTo({caption(goal).x + 60, caption(goal).y + 60});
    moveTo({caption(goal).x + 2, caption(goal).y + 1});
    release();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(steps(), 0u);
    // The item on the canvas must come to rest too: with nothing stored, the live frame of the
    // drag has to be given up.
    EXPECT_EQ(text(kGoal)->sceneFrame(), QRectF(goal.x, goal.y, goal.width, goal.height));
}

TEST_F(BoxMovingTest, HandlesSizeOneWayOrBothNeverUnderTheSmallest) {
    const Rect goal = frameOf(82, kGoal);
    const Point right{goal.maxX() - 2, goal.midY()};
    look(right, 1);
    // The first move shows the handles, the next finds the cursor of the one under it.
    hover(right);
    hover(right);
    BoxChrome* chrome = text(kGoal)->chrome();
    ASSERT_TRUE(chrome->showsHandles());
    // The handle itself must be the topmost item at that point, or a press there would reach
    // something else.
    EXPECT_EQ(canvas->itemAt(on(right).toPoint()), chrome->handle(BoxDrag::Grip::right));
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(chrome->handle(BoxDrag::Grip::corner)->toolTip(), QStringLiteral("Drag to resize this box"));
    EXPECT_EQ(CanvasWords::resizeBoxTip(), QStringLiteral("Drag to resize this box"));
    // Away from the box the handles hide and the cursor is the board's again.
    hover({goal.midX(), goal.maxY() + 120});
    EXPECT_FALSE(chrome->showsHandles());
    EXPECT_NE(canvas->viewport()->cursor().shape(), Qt::SizeHorCursor);

    // The right edge: only the width, however far down the pointer goes.
    press(right);
    moveTo({right.x + 60, right.y + 300});
    EXPECT_EQ(text(kGoal)->size(), QSizeF(260, 100)) << "the words rewrap at the live width";
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(82), kGoal, false}));
    release();
    // The stacking order is compared with itself, so this checks the position and size alone.
    EXPECT_EQ(stored(kGoal), (BoxFrame{0, 0, 260, 100, stored(kGoal)->z}));
    EXPECT_EQ(steps(), 1u);

    // The corner, far up and left: 140 × 80, live and stored.
    const Rect wider = frameOf(82, kGoal);
    const Point corner{wider.maxX() - 4, wider.maxY() - 4};
    look(corner, 1);
    press(corner);
    // Pulling 1000 up and left would turn 260 × 100 negative; the size stops at the smallest, and
    // the top-left corner stays where it was.
    moveTo({corner.x - 1000, corner.y - 1000});
    EXPECT_EQ(text(kGoal)->size(), QSizeF(140, 80));
    EXPECT_TRUE(text(kGoal)->chrome()->held());
    release();
    EXPECT_EQ(stored(kGoal)->width, 140);
    EXPECT_EQ(stored(kGoal)->height, 80);
    EXPECT_EQ(stored(kGoal)->x, 0);
    EXPECT_EQ(steps(), 2u);

    // A resize that ends at the size it began with stores nothing.
    const Rect small = frameOf(82, kGoal);
    const Point bottom{small.midX(), small.maxY()};
    look(bottom, 1);
    press(bottom);
    moveTo({bottom.x, bottom.y + 50});
    moveTo(bottom);
    release();
    EXPECT_EQ(steps(), 2u);
}

TEST_F(BoxMovingTest, ADraggedBoxLiesAboveEverythingAndZoomKeepsItUnderThePointer) {
    const Rect goal = frameOf(82, kGoal);
    const CardItem* card = canvas->boardScene().cardItem(id(90));
    ASSERT_NE(card, nullptr);
    look(caption(goal), 1);
    press(caption(goal));
    // Over the card, which stands above the box at rest.
    const Point over{card->sceneBoundingRect().center().x(), card->sceneBoundingRect().center().y()};
    moveTo(over);
    SectionTextItem* item = text(kGoal);
    EXPECT_EQ(item->zValue(), BoxDrag::kOnTop);
    EXPECT_TRUE(item->chrome()->liftEase().up()) << "lifted while it moves";
    QGraphicsItem* top = canvas->itemAt(on(over).toPoint());
    bool ours = false;
    // itemAt may give a child of the box, so the search climbs through the parents until it meets
    // the box's item.
    for (QGraphicsItem* up = top; up; up = up->parentItem()) ours = ours || up == item;
    EXPECT_TRUE(ours) << "the card no longer covers the dragged box";
    // The distance from the box's left edge to the pointer, in board points. It must survive the
    // zoom, or the box would slip away from the hand.
    const double offset = over.x - item->sceneFrame().x();

    // Ctrl+wheel zooms in about the pointer; the box stays under it.
    const QPointF at = on(over);
    // One notch of an ordinary wheel is 120, sent with the left button still held, so the zoom
    // happens in mid-drag.
    QWheelEvent wheel(at, canvas->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::LeftButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas->viewport(), &wheel);
    settle();
    EXPECT_GT(model->zoom(), 1.0);
    const Point now = canvas->boardPoint(at);
    EXPECT_NEAR(now.x - item->sceneFrame().x(), offset, 3);
    // The zoom may have shifted the board point under the pointer a little, so the release is
    // aimed at the one there now.
    from = now;
    release();
    EXPECT_LT(item->zValue(), BoxDrag::kOnTop);
    EXPECT_GT(item->zValue(), card->zValue()) << "it lands above the card";
    EXPECT_EQ(steps(), 1u);

    // A video box leaves its section's item while it is dragged and goes back.
    const Rect row = frameOf(81, kVideo);
    HeroVideoBox* box = video();
    ASSERT_NE(box, nullptr);
    QGraphicsItem* section = box->parentItem();
    look({row.midX(), row.midY()}, 1);
    press({row.midX(), row.midY()});
    moveTo({row.midX() + 30, row.midY() + 500});
    EXPECT_EQ(box->parentItem(), nullptr);
    EXPECT_EQ(box->zValue(), BoxDrag::kOnTop);
    EXPECT_EQ(model->activeBox(), (ActiveBox{id(81), kVideo, false}));
    release();
    // It must be the same item, handed back to its old parent, and not a new one made for the
    // drop.
    EXPECT_EQ(video(), box);
    EXPECT_EQ(box->parentItem(), section);
    EXPECT_EQ(steps(), 2u);
    EXPECT_NEAR(frameOf(81, kVideo).minY(), row.minY() + 500, 1e-6);
    EXPECT_EQ(moviesAsked, 0) << "a drag never asks for a movie";
}

TEST_F(BoxMovingTest, AReadOnlyBoardsBoxesNeitherPickNorMove) {
    // The pointer rests on a handle as the board goes read-only: the handle hides, its cursor goes.
    const Rect shownGoal = frameOf(82, kGoal);
    const Point right{shownGoal.maxX() - 2, shownGoal.midY()};
    look(right, 1);
    hover(right);
    hover(right);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::SizeHorCursor);
    // Setting `away` is what makes the board read-only, and it happens while the pointer rests on
    // the handle.
    model->updateQuietly(id(1), [](Board& b) {
        b.sections[1].text[kGoal] = QStringLiteral("Sell the ferries");
        b.away = BoardAway{Date::now()};
    });
    settle();
    hover(right);
    EXPECT_NE(canvas->viewport()->cursor().shape(), Qt::SizeHorCursor);
    const Board before = shown();
    // Taken after the change, so the drag starts on the caption as it is now laid out.
    const Rect goal = frameOf(82, kGoal);
    drag(caption(goal), 80, 80, 1);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(model->activeBox());
    ASSERT_NE(text(kGoal), nullptr);
    EXPECT_FALSE(text(kGoal)->chrome()->showsHandles());
    EXPECT_FALSE(video()->chrome()->showsHandles());
}
