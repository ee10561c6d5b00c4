#include "PlanningFixture.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/HoverHelpItem.h"
#include "WendleUI/Canvas/SectionBody.h"
#include "WendleUI/Canvas/SectionItem.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// Two sections in the default row on a canvas of 1000 × 700.
class SectionMovingTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = {BoardSection(id(51), SectionKind::references, QStringLiteral("References")),
                      BoardSection(id(52), SectionKind::moodboard, QStringLiteral("Moodboard"))};
        b.scenes.clear();
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        canvas = std::make_unique<BoardCanvas>(m);
        showAt(*canvas, {1000, 700});
        canvas->showBoard(b.id);
        settle();
    }
    Rect frame(int n) const {
        const Board& b = *model->boardHandle(id(1));
        return sectionFrames(b.sections, b).value(id(n));
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
        QWidget* port = canvas->viewport();
        QMouseEvent event(type, at, port->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(port, &event);
    }
    // A left-button drag from a board point by (dx, dy) board points, at a zoom,
    // with the press 250 screen points right of the canvas's middle.
    void drag(Point from, double dx, double dy, double zoom, Qt::KeyboardModifiers mods = {}) {
        model->setZoom(zoom);
        model->setCamera({from.x - 250 / model->zoom(), from.y});
        settle();
        const QPointF a = canvas->viewportPoint(from), b = canvas->viewportPoint({from.x + dx, from.y + dy});
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, a + (b - a) * step / 4, Qt::NoButton, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
        settle();
    }
    // A point on the title strip of section n.
    Point strip(int n) const { return {frame(n).minX() + 40, frame(n).minY() + 10}; }
    bool resetEnabled() {
        std::unique_ptr<QMenu> menu(canvas->sectionMenu(id(51), nullptr));
        for (QAction* a : menu->actions())
            if (a->text() == CanvasWords::sectionsBackInRow()) return a->isEnabled();
        return false;
    }

    std::unique_ptr<BoardCanvas> canvas;
};

}  // namespace

TEST_F(SectionMovingTest, ADragBelowFourPointsWritesNothing) {
    const Board before = *model->boardHandle(id(1));
    drag(strip(52), 2, 0, 1);
    EXPECT_EQ(*model->boardHandle(id(1)), before);
    EXPECT_FALSE(model->canUndo());
    EXPECT_EQ(model->pickedSection(), id(52));
    EXPECT_FALSE(resetEnabled());
}

TEST_F(SectionMovingTest, MovingOneSectionPinsTheRowAndSnapsByTheZoomsReach) {
    const Rect a = frame(51), b = frame(52);
    drag(strip(52), 300, 0, 1);
    {
        const Board& moved = *model->boardHandle(id(1));
        EXPECT_EQ(moved.sections[0].x, a.minX());
        EXPECT_EQ(moved.sections[0].y, a.minY());
        EXPECT_EQ(frame(52), b.offset(300, 0));
        EXPECT_TRUE(resetEnabled());
    }
    // Back towards A, 2 points short of the 28-point gap.
    struct Case {
        const char* name;
        double zoom, dx;
        Qt::KeyboardModifiers mods;
        double x;
    };
    const double gap = a.maxX() + 28;
    const Case cases[] = {
        {"100%", 1, -298, {}, gap},
        {"200%: reach 1.5", 2, -298, {}, gap + 2},
        {"10%: reach 20", 0.1, -285, {}, gap},
        {"Ctrl: no snapping", 1, -298, Qt::ControlModifier, gap + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(strip(52), c.dx, 0, c.zoom, c.mods);
        EXPECT_DOUBLE_EQ(frame(52).minX(), c.x);
        EXPECT_DOUBLE_EQ(frame(52).minY(), b.minY());
        model->undo();  // one step per drag
        EXPECT_EQ(frame(52), b.offset(300, 0));
    }
    model->undo();
    EXPECT_FALSE(model->boardHandle(id(1))->sections[0].x);
    EXPECT_EQ(frame(52), b);

    drag(strip(52), 300, 0, 1);
    std::unique_ptr<QMenu> menu(canvas->sectionMenu(id(51), nullptr));
    for (QAction* action : menu->actions())
        if (action->text() == CanvasWords::sectionsBackInRow()) action->trigger();
    EXPECT_EQ(frame(52), b);
    EXPECT_FALSE(resetEnabled());
}

TEST_F(SectionMovingTest, TheCornerSizesDownToTheSmallestAndKeepsTheTopLeft) {
    const Rect b = frame(52);
    drag({b.maxX() + 2, b.maxY() + 2}, -1000, -1000, 1);
    EXPECT_EQ(frame(52), Rect(b.minX(), b.minY(), 240, 260));
    const Board& sized = *model->boardHandle(id(1));
    EXPECT_EQ(sized.sections[1].width, 240);
    EXPECT_EQ(sized.sections[1].height, 260);
    model->undo();
    EXPECT_EQ(frame(52), b);
}

// The corner handle sizes a section whatever its body holds in the corner:
// the square drawn there, inside the section, and the part of the handle
// outside it. A call sheet's rows reach into the corner, and a press on the
// square picked a row instead.
TEST_F(SectionMovingTest, TheCornerHandleSizesWhateverLiesInTheCorner) {
    model->updateQuietly(id(1), [](Board& b) {
        b.sections.push_back(BoardSection(id(53), SectionKind::logistics, QStringLiteral("Call sheet")));
    });
    settle();
    for (const int n : {52, 53}) {
        const Rect before = frame(n);
        for (const double by : {-6.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "section " << n << ", " << by << " from the corner");
            model->setActiveBox(std::nullopt);
            drag({before.maxX() + by, before.maxY() + by}, 60, 40, 1);
            EXPECT_EQ(frame(n), Rect(before.minX(), before.minY(), before.w() + 60, before.h() + 40));
            EXPECT_FALSE(model->activeBox());
            model->undo();
            settle();
            EXPECT_EQ(frame(n), before);
        }
    }
}

// A section lying over another's corner hides that corner's handle: a press
// there is the upper section's (its call sheet's row), and sizes neither.
TEST_F(SectionMovingTest, AHandleUnderAnotherSectionTakesNoPress) {
    const Rect b = frame(52);
    model->updateQuietly(id(1), [&](Board& board) {
        BoardSection sheet(id(53), SectionKind::logistics, QStringLiteral("Call sheet"));
        sheet.x = b.maxX() - 300;
        sheet.y = b.maxY() - 400;
        board.sections.push_back(sheet);
    });
    settle();
    const Rect over = frame(53);
    drag({b.maxX() - 6, b.maxY() - 6}, 60, 40, 1);
    EXPECT_EQ(frame(52), b);
    EXPECT_EQ(frame(53), over);
    ASSERT_TRUE(model->activeBox());
    EXPECT_EQ(model->activeBox()->section, id(53));
}

// A section dragged left of 0 brings the whole board back onto the canvas in
// the same gesture: it stays under the pointer, the other section keeps its
// place beside it, and one Undo puts the row back.
TEST_F(SectionMovingTest, ASectionDraggedLeftOfZeroShiftsTheBoardWithoutAJump) {
    const Rect a = frame(51), b = frame(52);
    const Point from = strip(51);
    model->setZoom(1);
    model->setCamera({from.x - 250, from.y});
    settle();
    const QPointF released = canvas->viewportPoint({from.x - a.minX() - 20, from.y});
    drag(from, -a.minX() - 20, 0, 1);

    EXPECT_EQ(frame(51).minX(), 0);
    EXPECT_EQ(frame(51).minY(), a.minY());
    EXPECT_EQ(frame(52), b.offset(20, 0));
    EXPECT_EQ(model->camera(), (Point{from.x - 250 + 20, from.y}));
    const QPointF shown = canvas->viewportPoint({frame(51).minX() + 40, frame(51).minY() + 10});
    EXPECT_NEAR(shown.x(), released.x(), 0.5);
    EXPECT_NEAR(shown.y(), released.y(), 0.5);

    model->undo();
    EXPECT_EQ(frame(51), a);
    EXPECT_EQ(frame(52), b);
    EXPECT_FALSE(model->canUndo());
}

TEST(SectionBody, EachKindShowsItsWordsEditableAndReadOnly) {
    const auto section = [](SectionKind kind, std::vector<MediaItem> items = {}, TextMap text = {}) {
        return BoardSection(id(90), kind, QStringLiteral("Title"), std::move(items), std::move(text));
    };
    std::vector<MediaItem> three;
    for (int i = 0; i < 3; ++i) three.push_back(MediaItem(id(91 + i), QStringLiteral("p.jpg"), 1.5, std::nullopt, false));
    struct Case {
        const char* name;
        BoardSection section;
        QString editable, readOnly;
    };
    const QString idea = QStringLiteral("Two or three lines that sell it. What will people feel?");
    const Case cases[] = {
        {"empty moodboard", section(SectionKind::moodboard), QStringLiteral("Drop photos here"), QString()},
        {"empty references", section(SectionKind::references), QStringLiteral("Frames from your hero video land here"), QString()},
        {"moodboard of three", section(SectionKind::moodboard, three), QString(), QString()},
        {"blank idea", section(SectionKind::idea), idea, QString()},
        {"written idea", section(SectionKind::idea, {}, {{QStringLiteral("body"), QStringLiteral("Sell it")}}),
         QStringLiteral("Sell it"), QStringLiteral("Sell it")},
        {"budget", section(SectionKind::budget), QStringLiteral("0 lines"), QStringLiteral("0 lines")},
        {"hero boxes", section(SectionKind::hero), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SectionBody::words(c.section, false), c.editable);
        EXPECT_EQ(SectionBody::words(c.section, true), c.readOnly);
    }
    SectionItem item(section(SectionKind::moodboard, three), Rect(0, 0, 400, 300), 0, CanvasLook{});
    EXPECT_EQ(item.count(), QStringLiteral("3"));
}

// A picture section's strip keeps its title and picture count within the
// section's width: a title too long for it gives way to the count, which
// would otherwise be drawn past the section's edge, over the next one.
TEST(SectionBody, TheStripsWordsStayWithinTheSectionsWidth) {
    std::vector<MediaItem> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(MediaItem(id(91 + i), QStringLiteral("p.jpg"), 1.5, std::nullopt, false));
    for (const QString& title : {QStringLiteral("Refs"),
                                 QStringLiteral("References for the autumn campaign shoot in the Highlands")}) {
        SCOPED_TRACE(title.toStdString());
        const BoardSection section(id(90), SectionKind::references, title, twelve, {});
        SectionItem item(section, Rect(0, 0, 240, 400), 0, CanvasLook{});
        constexpr int kLeft = 20, kTop = 20;
        QImage image(240 + 80, kTop + int(SectionItem::kStripRow), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.translate(kLeft, kTop);
            item.paint(&p, nullptr, nullptr);
        }
        int beyond = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = kLeft + 240 + 1; x < image.width(); ++x) beyond += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_EQ(beyond, 0);
    }
}

TEST_F(SectionMovingTest, BoxesDraggedOutOfASectionStayPutWhenItMoves) {
    const Rect b = frame(52);
    model->update(id(1), [&](Board& board) {
        board.sections[1].boxes = std::map<QString, BoxFrame>{{QStringLiteral("inside"), BoxFrame{10, 10, 100, 50, {}}},
                                                              {QStringLiteral("outside"), BoxFrame{b.w() + 40, 10, 100, 50, {}}}};
    });
    model->sections().placeSection(id(52), b.offset(100, 40), false, id(1));
    const auto& boxes = *model->boardHandle(id(1))->sections[1].boxes;
    EXPECT_EQ(boxes.at(QStringLiteral("inside")), (BoxFrame{10, 10, 100, 50, {}}));
    EXPECT_EQ(boxes.at(QStringLiteral("outside")), (BoxFrame{b.w() + 40 - 100, 10 - 40, 100, 50, {}}));
    EXPECT_EQ(frame(52), b.offset(100, 40));
}

// The strip shows the open hand and the handle the cross, each with its help;
// a section being moved is lifted with its shadow, one being sized is not.
TEST_F(SectionMovingTest, TheStripAndHandleSayWhatTheyDoAndAMovedSectionIsLifted) {
    SectionItem* item = canvas->boardScene().sectionItem(id(52));
    ASSERT_NE(item, nullptr);
    const Rect b = frame(52);
    struct Case {
        const char* name;
        Point at;
        Qt::CursorShape cursor;
        QString help;
    };
    const Case cases[] = {
        {"strip", strip(52), Qt::OpenHandCursor, CanvasWords::sectionStripTip()},
        {"handle", {b.maxX() + 4, b.maxY() + 4}, Qt::CrossCursor, CanvasWords::resizeTip()},
    };
    model->setZoom(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setCamera(c.at);
        settle();
        // What the pointer meets first there.
        QGraphicsItem* top = canvas->itemAt(canvas->viewportPoint(c.at).toPoint());
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top == item->stripHelp() || top == item->handleHelp());
        EXPECT_EQ(top->cursor().shape(), c.cursor);
        EXPECT_EQ(top->toolTip(), c.help);
    }
    EXPECT_EQ(CanvasWords::sectionStripTip(),
              QStringLiteral("Click to pick this section (Delete takes it off), or drag to move it"));

    const auto press = [&](Point from, double dx) {
        model->setCamera(from);
        settle();
        const QPointF a = canvas->viewportPoint(from);
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, {});
        send(QEvent::MouseMove, a + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton, {});
        return a + QPointF(dx, 0);
    };
    // The lift eases in on a spring: partway after a few frames, then all of
    // ×1.01 with a shadow of 0.2, 22 around, 12 down, drawn beside the section.
    QPointF at = press(strip(52), 60);
    EXPECT_TRUE(item->lifted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->scale() != 1.0; }, 2000));
    EXPECT_GT(item->scale(), 1.0);
    EXPECT_LT(item->scale(), 1.01);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->scale() == 1.01; }, 2000));
    const LiftShadow* shadow = DragLift::shadowOf(*item);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->flags() & QGraphicsItem::ItemStacksBehindParent);
    EXPECT_DOUBLE_EQ(shadow->look().opacity, 0.2);
    EXPECT_DOUBLE_EQ(shadow->look().radius, 22);
    EXPECT_DOUBLE_EQ(shadow->look().drop, 12);
    EXPECT_EQ(shadow->frame(), QRectF(QPointF(0, 0), item->frame().size()));
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});
    EXPECT_FALSE(item->lifted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->scale() == 1.0; }, 2000));
    EXPECT_EQ(DragLift::shadowOf(*item), nullptr);
    model->undo();
    settle();
    at = press({b.maxX() + 2, b.maxY() + 2}, 40);
    EXPECT_TRUE(item->moving());
    EXPECT_FALSE(item->lifted());
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, {});

    // Read-only, nothing offers to be moved.
    item->setReadOnly(true);
    EXPECT_FALSE(item->stripHelp()->isVisible());
    EXPECT_FALSE(item->handleHelp()->isVisible());
}

// A section picked by a click: the Menu key opens the menu of its strip, and
// its items are chosen with the keys.
TEST_F(SectionMovingTest, TheMenuKeyOpensThePickedSectionsMenu) {
    const Rect b = frame(52);
    drag(strip(52), 300, 0, 1);
    ASSERT_EQ(model->pickedSection(), id(52));
    ASSERT_TRUE(resetEnabled());
    canvas->activateWindow();
    canvas->setFocus();
    QTest::keyClick(canvas.get(), Qt::Key_Menu);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* a : menu->actions()) titles << (a->isSeparator() ? QStringLiteral("—") : a->text());
    EXPECT_EQ(titles, (QStringList{CanvasWords::deleteSection(), QStringLiteral("—"), CanvasWords::sectionsBackInRow()}));
    // Up from no item reaches the last one.
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(frame(52), b);
    EXPECT_FALSE(resetEnabled());
}

// On a board away on the other computer the board is only read: a secondary
// click on a section's strip offers nothing that could not act.
TEST_F(SectionMovingTest, AnAwayBoardsSectionsOfferNoMenu) {
    drag(strip(52), 300, 0, 1);
    ASSERT_TRUE(resetEnabled());
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    const Board before = *model->boardHandle(id(1));
    const QPoint at = canvas->viewportPoint(strip(51)).toPoint();
    QWidget* port = canvas->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
    QApplication::sendEvent(port, &click);
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(canvas->sectionMenu(id(51), nullptr), nullptr);
    EXPECT_EQ(*model->boardHandle(id(1)), before);
}
