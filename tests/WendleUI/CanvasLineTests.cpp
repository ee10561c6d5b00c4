// Lines between cards on the board canvas, over a real model and store,
// offscreen: connectors at their cards, bends and the line menu, labels,
// ends dragged by their handles, and Delete.
#include "CardDragTest.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/LineLabelEditor.h"
#include "WendleUI/Canvas/LineShape.h"
#include "WendleUI/Canvas/LineWords.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using namespace wendle;
using namespace PlanningFixture;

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
    // Triggers the item with the text in the menu or its submenus; false when there is none.
    static bool choose(QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions()) {
            if (action->menu() && choose(*action->menu(), text)) return true;
            if (!action->menu() && action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
    static QStringList menuTexts(QMenu& menu) {
        QStringList out;
        for (QAction* action : menu.actions()) out << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return out;
    }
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

// Lines that are not marked but join a card carried by a group drag follow it
// while it moves, not only once it is let go.
TEST_F(LineTest, UnmarkedLinesFollowTheCardsOfAGroupDragWhileItMoves) {
    const LineShape::Ends before30 = ends(30);
    const LineShape::Ends before31 = ends(31);
    model->setMarked({id(1), id(3)});
    settle();
    hold({150, 150}, -60, 0);
    EXPECT_DOUBLE_EQ(ends(30).first.x(), before30.first.x() - 60);
    EXPECT_EQ(ends(30).second, before30.second);
    EXPECT_NE(ends(31).first, before31.first);
    EXPECT_EQ(ends(31).second, QPointF(600, 500));
    let();
    EXPECT_DOUBLE_EQ(card(id(1))->x, 40);
    EXPECT_DOUBLE_EQ(ends(30).first.x(), before30.first.x() - 60);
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

// A label holding a line break (pasted into the editor, which keeps it) is
// drawn on its one-line plate as the label with a space there: its two lines
// ran out of the plate above and below.
TEST_F(LineTest, ALabelWithABreakIsDrawnOnOneLine) {
    const auto drawn = [](const QString& label) {
        Line l(id(40), std::nullopt, std::nullopt, 40, 60, 360, 60);
        l.label = label;
        LineItem item(l, 0, CanvasLook::forAppearance(false));
        QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
        return image;
    };
    const QImage spaced = drawn(QStringLiteral("Cut to the harbour"));
    for (const char16_t sign : {u'\n', u'\r', u'\u2028', u'\u2029'}) {
        SCOPED_TRACE(int(sign));
        EXPECT_EQ(drawn(QStringLiteral("Cut") + QChar(sign) + QStringLiteral("to the harbour")), spaced);
    }
}

// The Menu key opens a picked line's menu on the line as drawn: on a bent one
// at the middle of its curve, not at the midpoint of its ends, out in the
// empty board beside it.
TEST_F(LineTest, TheMenuKeyOpensABentLinesMenuOnTheLine) {
    Line bent(id(33), std::nullopt, std::nullopt, 400, 300, 800, 300);
    bent.curve = 0.2;
    open({dragNote(1, 100, 100)}, {}, {bent});
    look(1, {600, 400});
    model->setSelection(id(33));
    settle();
    QTest::keyClick(canvas.get(), Qt::Key_Menu);
    settle();
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    const QPoint middle = canvas->viewport()->mapToGlobal(canvas->viewportPoint(Point{600, 380}).toPoint());
    EXPECT_LE((shown->pos() - middle).manhattanLength(), 2) << shown->pos().x() << "," << shown->pos().y();
    shown->close();
    settle();
}

// The label editor opens over the label's place while that is in view, else
// at the edge of the board in view nearest to it (a long line looked at near
// one end), and always whole on the screen: typed into, it is seen.
TEST_F(LineTest, TheLabelEditorOpensInSightWhereverTheLinesMiddleLies) {
    open({dragNote(1, 100, 100)}, {}, {Line(id(32), std::nullopt, std::nullopt, 100, 400, 6000, 400)});
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        Point camera;
        bool overTheMiddle;
    };
    for (const Case& c : {Case{"middle in view", {3050, 500}, true}, Case{"middle far to the right", {400, 400}, false},
                          Case{"middle above the view", {3050, 2000}, false}}) {
        SCOPED_TRACE(c.name);
        look(1, c.camera);
        auto* editor = qobject_cast<LineLabelEditor*>(canvas->editLineLabel(id(32)));
        ASSERT_TRUE(editor);
        settle();
        // A popup has no frame of the window system's.
        const QRect frame = editor->geometry();
        const QRect port(canvas->viewport()->mapToGlobal(QPoint()), canvas->viewport()->size());
        EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_TRUE(port.intersects(frame)) << frame.x() << "," << frame.y();
        if (c.overTheMiddle) {
            const QPoint middle = canvas->viewport()->mapToGlobal(canvas->viewportPoint(Point{3050, 400}).toPoint());
            EXPECT_LE(std::abs(frame.center().x() - middle.x()), 1);
            EXPECT_LT(frame.bottom(), middle.y());
        }
        editor->close();
        settle();
    }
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

// A line in a multi-pick shows its handles as well, and each of them drags
// its end as the single pick's do; the pick stays as it was.
TEST_F(LineTest, TheHandlesOfMarkedLinesDragTheirEnds) {
    model->setMarked({id(31), id(32)});
    settle();
    ASSERT_TRUE(canvas->boardScene().lineItem(id(32))->handleAt(ends(32).second).has_value()) << "its handles show";
    drag(Point{ends(32).second.x(), ends(32).second.y()}, 60, 200);
    EXPECT_DOUBLE_EQ(line(32).x2, 1160);
    EXPECT_DOUBLE_EQ(line(32).y2, 900);
    EXPECT_DOUBLE_EQ(line(32).x1, 900) << "the other end stays";
    drag(Point{ends(31).second.x(), ends(31).second.y()}, 150 - 600, 620 - 500);
    EXPECT_EQ(line(31).to, id(3));
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(31), id(32)}));
}

// The line being drawn shows whether its end snapped: blue on a multiple of
// 45 degrees, the usual ink off it.
TEST_F(LineTest, TheLineBeingDrawnTurnsBlueWhenItSnaps) {
    look(1, {850, 300});
    // How blue the bluest pixel around the middle of the drawn line is: blue less red.
    const auto blueness = [&](Point middle) {
        const QImage drawn = canvas->viewport()->grab().toImage();
        const QPoint at = canvas->viewportPoint(middle).toPoint();
        int most = -255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = drawn.pixelColor(at + QPoint(dx, dy));
                most = std::max(most, c.blue() - c.red());
            }
        return most;
    };
    struct Case {
        const char* name;
        double dx, dy;
        bool blue;
    };
    for (const Case& c : {Case{"45 degrees", 200, 200, true}, Case{"off every multiple", 200, 60, false}}) {
        SCOPED_TRACE(c.name);
        model->lines().setLineMode(true);
        hold({750, 200}, c.dx, c.dy);
        const int blue = blueness({750 + c.dx / 2, 200 + c.dy / 2});
        if (c.blue) EXPECT_GT(blue, 150);
        else EXPECT_LT(blue, 40) << "the usual ink";
        let();
        model->undo();
    }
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

// An end drag that ends without its release (Escape, the window left, the
// release heard elsewhere) moves nothing, and the next click on the empty
// board does not take the end there either.
TEST_F(LineTest, AnEndDragCutShortMovesNothing) {
    const auto escape = [&] { QTest::keyClick(canvas.get(), Qt::Key_Escape); };
    const auto deactivate = [&] {
        QEvent away(QEvent::WindowDeactivate);
        QApplication::sendEvent(canvas.get(), &away);
    };
    const auto nothing = [] {};
    for (const auto& [name, cut] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"Escape", escape}, {"window left", deactivate}, {"release elsewhere", nothing}}) {
        SCOPED_TRACE(name);
        open({dragNote(1, 100, 100)}, {}, {Line(id(32), std::nullopt, std::nullopt, 900, 600, 1100, 700)});
        model->setSelection(id(32));
        settle();
        const std::size_t steps = undoSteps(*model, 1);
        hold(Point{1100, 700}, 60, 200);
        ASSERT_EQ(ends(32).second, QPointF(1160, 900)) << "the end follows the pointer";
        cut();
        for (const Point at : {Point{1200, 300}, Point{1250, 320}}) {
            const QPointF p = canvas->viewportPoint(at);
            QMouseEvent move(QEvent::MouseMove, p, canvas->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(canvas->viewport(), &move);
        }
        last = {1300, 200};
        send(QEvent::MouseButtonPress, last, {});
        let();
        EXPECT_EQ(undoSteps(*model, 1), steps);
        EXPECT_DOUBLE_EQ(line(32).x2, 1100);
        EXPECT_DOUBLE_EQ(line(32).y2, 700);
        EXPECT_EQ(ends(32).second, QPointF(1100, 700));
    }
}

// A line is reached with Tab after the card it starts from, a line starting
// on no card after the cards; Tab picks it as a click does (its handles
// shown), Shift+F10 opens its menu at its drawn middle, Delete removes it and
// Undo brings it back, and Escape lets it go.
TEST_F(LineTest, TabPicksEachLineAfterItsStartCardAndItsKeysWorkOnIt) {
    canvas->activateWindow();
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto tab = [&](bool back = false) {
        QTest::keyClick(canvas.get(), back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
    };
    const auto handlesShown = [&](int n) {
        const LineItem* item = canvas->boardScene().lineItem(id(n));
        return item && item->handleAt(item->mapToScene(item->drawnEnds().first)).has_value();
    };
    for (const int stop : {1, 30, 31, 2, 3, 32}) {
        tab();
        EXPECT_EQ(model->selection(), id(stop)) << "stop " << stop;
    }
    EXPECT_TRUE(handlesShown(32));
    tab(true);
    EXPECT_EQ(model->selection(), id(3));
    EXPECT_FALSE(handlesShown(32));
    for (int i = 0; i < 3; ++i) tab(true);
    ASSERT_EQ(model->selection(), id(30));
    EXPECT_TRUE(handlesShown(30));

    QTest::keyClick(canvas.get(), Qt::Key_F10, Qt::ShiftModifier);
    settle();
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    const LineItem* item = canvas->boardScene().lineItem(id(30));
    const QPoint middle = canvas->viewport()->mapToGlobal(canvas->mapFromScene(item->mapToScene(item->drawnMiddle())));
    EXPECT_LE((shown->pos() - middle).manhattanLength(), 2) << shown->pos().x() << "," << shown->pos().y();
    EXPECT_TRUE(menuTexts(*shown).contains(LineWords::addLabel()));
    QTest::keyClick(shown, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_EQ(model->selection(), id(30));

    QTest::keyClick(canvas.get(), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(line(30).id == id(30));
    EXPECT_TRUE(card(id(1)) && card(id(2))) << "only the line goes";
    model->undo();
    settle();
    EXPECT_EQ(line(30).id, id(30));

    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    for (int i = 0; i < 3; ++i) tab();
    ASSERT_EQ(model->selection(), id(31));
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(handlesShown(31));
    tab();
    EXPECT_EQ(model->selection(), id(1)) << "Tab starts again from the first card";
}
