// The board canvas's keys over a real model and store, offscreen: they act on
// the pick unless text is typed or a dialog is open, the board's title is
// typed on the board, and assistive programs see its sections and cards.
#include "CanvasTest.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/ShotGrids.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <optional>

using namespace wendle;
using namespace PlanningFixture;

TEST_F(CanvasTest, KeysActOnThePickUnlessTextIsTypedOrADialogIsOpen) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300), note(12, 700, 300)}));
    struct Case {
        const char* name;
        std::function<void()> where;
        bool taken;
    };
    QDialog* dialog = nullptr;
    const Case cases[] = {
        {"on the canvas", [&] { c.setFocus(); }, true},
        {"in a text field", [&] { field->setFocus(); }, false},
        {"in the board's title",
         [&] {
             c.setFocus();
             c.boardScene().setFocusItem(c.boardScene().titleItem());
         },
         false},
        {"under a dialog",
         [&] {
             dialog = new QDialog(window.get());
             dialog->setModal(true);
             dialog->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model->setSelection(id(11));
        k.where();
        settle();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : canvas;
        const FreeCard before = *card(11);
        QTest::keyClick(target, Qt::Key_Right);
        QTest::keyClick(target, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_NE(card(11), nullptr);
        EXPECT_EQ(card(11)->x, before.x + (k.taken ? 1 : 0));
        EXPECT_EQ(card(11)->y, before.y + (k.taken ? 10 : 0));
        QTest::keyClick(target, Qt::Key_Backspace);
        EXPECT_EQ(card(11) == nullptr, k.taken);
        if (k.taken) model->undo();
        model->setSelection(id(11));
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(model->selection().has_value(), !k.taken);
        if (dialog) {
            delete dialog;
            dialog = nullptr;
        }
    }
    // Delete takes marked cards too, and nothing at all is left alone.
    c.setFocus();
    model->setMarked({id(11), id(12)});
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(shown().free.empty());
    const std::size_t undo = undoSteps(*model, 1);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(undoSteps(*model, 1), undo);
}

// A box of a section picked (or typed in) has the arrows: a card picked
// before stays where it is.
TEST_F(CanvasTest, TheArrowsLeaveTheCardsAloneWhileABoxIsActive) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 300)}));
    c.setFocus();
    model->setSelection(id(11));
    model->setActiveBox(ActiveBox{QUuid::createUuid(), QStringLiteral("hero"), false});
    settle();
    ASSERT_EQ(model->selection(), id(11));
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(card(11)->x, 300);
    EXPECT_EQ(card(11)->y, 300);
    model->setActiveBox(std::nullopt);
    QTest::keyClick(canvas, Qt::Key_Right);
    EXPECT_EQ(card(11)->x, 301) << "with no box active the arrows nudge the pick";
}

TEST_F(CanvasTest, TheTitleIsTypedOnTheBoard) {
    BoardCanvas& c = open(blankBoard());
    BoardTitleItem* title = c.boardScene().titleItem();
    model->setZoom(0.5);
    model->setCamera({500, 300});
    const QRectF where = title->sceneBoundingRect();
    EXPECT_NEAR(where.bottom(), shown().titlePoint().y + BoardTitleItem::kHeight, 1);
    const QPoint at = c.mapFromScene(where.center());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(title->typing());
    QTest::keyClick(canvas, Qt::Key_End);
    QTest::keyClicks(canvas, QStringLiteral(" 2"));
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
    EXPECT_FALSE(title->typing());
    // Tab leaves the one-line name as Return does, with no tab typed into it.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(title->typing());
    QTest::keyClick(canvas, Qt::Key_End);
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_FALSE(title->typing());
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
}

// A board away on the other computer keeps its name: its title takes no
// typing, so nothing typed there shows as if it were kept or lands once the
// board is back, when the title is typed in again.
TEST_F(CanvasTest, TheTitleOfABoardAwayTakesNoTyping) {
    Board b = blankBoard();
    b.away = BoardAway{Date::now()};
    BoardCanvas& c = open(b);
    BoardTitleItem* title = c.boardScene().titleItem();
    const auto typeAtTheEnd = [&](const QString& text) {
        const QPoint at = c.mapFromScene(title->sceneBoundingRect().center());
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QTest::keyClick(canvas, Qt::Key_End);
        QTest::keyClicks(canvas, text);
    };
    typeAtTheEnd(QStringLiteral(" 2"));
    EXPECT_FALSE(title->typing());
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Launch film"));
    EXPECT_EQ(shown().title, QStringLiteral("Launch film"));

    Board home = shown();
    home.away.reset();
    model->handoff().takeIn(HandoffPackage(id(1), {home}, {}), {});
    ASSERT_FALSE(model->isAway(id(1)));
    typeAtTheEnd(QStringLiteral(" 3"));
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 3"));
    // Sent away while its name is typed: the typing ends there.
    model->update(id(1), [](Board& away) { away.away = BoardAway{Date::now()}; });
    EXPECT_FALSE(title->typing());
    QTest::keyClicks(canvas, QStringLiteral("4"));
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Launch film 3"));
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 3"));
}

// The board's name is reached from the keyboard too: Tab stops on it after
// the board's cards and controls, and typing names the board; Tab then leaves
// the board without putting a tab into the name, and Shift+Tab into the board
// comes to the name first, then to the last card.
TEST_F(CanvasTest, TabReachesTheTitleAfterTheCards) {
    BoardCanvas& c = open(blankBoard({note(11, 300, 400, QStringLiteral("First")), note(12, 700, 400, QStringLiteral("Second"))}));
    BoardTitleItem* title = c.boardScene().titleItem();
    c.setFocus();
    QTest::keyClick(canvas, Qt::Key_Tab);
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_EQ(model->selection(), id(12));
    QTest::keyClick(canvas, Qt::Key_Tab);
    ASSERT_TRUE(title->typing());
    EXPECT_FALSE(model->selection());
    QTest::keyClick(canvas, Qt::Key_End);
    QTest::keyClicks(canvas, QStringLiteral(" 2"));
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
    QTest::keyClick(canvas, Qt::Key_Tab);
    EXPECT_FALSE(title->typing());
    EXPECT_FALSE(c.hasFocus()) << "past the name the keyboard leaves the board";
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
    c.setFocus();
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(title->typing());
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(title->typing());
    EXPECT_EQ(model->selection(), id(12));
    EXPECT_EQ(shown().title, QStringLiteral("Launch film 2"));
}

// A long name given to the board elsewhere (the home screen, the other
// computer) keeps within the title's width as one typed here does, its last
// line at the bottom of the title's band; a short one takes its own width.
TEST_F(CanvasTest, ALongTitleKeepsWithinTheTitlesWidth) {
    BoardCanvas& c = open(blankBoard());
    BoardTitleItem* title = c.boardScene().titleItem();
    const QString name = QStringLiteral("Walking shoes: the spring pitch for the city campaign, with the studio's own crew");
    model->update(id(1), [&](Board& b) { b.title = name; });
    ASSERT_EQ(title->toPlainText(), name);
    EXPECT_LE(title->boundingRect().width(), BoardTitleItem::kMaxWidth);
    const double line = QFontMetricsF(title->font()).height();
    EXPECT_GT(title->document()->size().height(), 1.5 * line);  // wrapped
    EXPECT_NEAR(title->sceneBoundingRect().bottom(), shown().titlePoint().y + BoardTitleItem::kHeight, 1);
    model->update(id(1), [&](Board& b) { b.title = QStringLiteral("Launch"); });
    EXPECT_LT(title->document()->size().height(), 1.5 * line);
    EXPECT_LT(title->boundingRect().width(), BoardTitleItem::kMaxWidth / 2);
}

// The title is one line: lines pasted into it are joined with spaces. A
// no-break space typed into it, committed by an input method or pasted is
// stored as one, as the other fields store it.
TEST_F(CanvasTest, TheTitleIsOneLineAndKeepsItsNoBreakSpaces) {
    BoardCanvas& c = open(blankBoard());
    BoardTitleItem* title = c.boardScene().titleItem();
    const QPoint at = c.mapFromScene(title->sceneBoundingRect().center());
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(title->typing());
    QTest::keyClick(canvas, Qt::Key_End);
    QApplication::clipboard()->setText(QStringLiteral(" spring\nshoot\r\nday\u2029two"));
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(title->document()->blockCount(), 1);
    EXPECT_EQ(shown().title, QStringLiteral("Launch film spring shoot day two"));

    QTest::keyClicks(canvas, QStringLiteral("\u00A0""2"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00A0""day"));
    QApplication::sendEvent(QGuiApplication::focusObject(), &committed);
    QApplication::clipboard()->setText(QStringLiteral("\u00A0""one"));
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Return);
    EXPECT_EQ(shown().title, QStringLiteral("Launch film spring shoot day two\u00A0""2\u00A0""day\u00A0""one"));
    EXPECT_EQ(title->document()->toRawText(), shown().title) << "shown as stored";
}

TEST_F(CanvasTest, AssistiveProgramsSeeSectionsAndCardsAndTabMovesThroughCards) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free = {note(13, 900, 1500, QStringLiteral("Third")), note(11, 300, 1310, QStringLiteral("First")),
              note(12, 700, 1290, QStringLiteral("Second"))};
    BoardCanvas& c = open(b);
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&c);
    ASSERT_NE(board, nullptr);
    // Each section, the shots section followed by its shots' tiles.
    int sections = int(b.sections.size());
    for (const BoardSection& section : b.sections) sections += int(c.boardScene().shotGrids().readingOrder(section.id).size());
    ASSERT_EQ(board->childCount(), sections + 3);
    EXPECT_EQ(board->child(0)->role(), QAccessible::Grouping);
    EXPECT_EQ(board->child(0)->text(QAccessible::Name), b.sections.front().title);
    QStringList names;
    for (int i = sections; i < sections + 3; ++i) {
        EXPECT_EQ(board->child(i)->role(), QAccessible::ListItem);
        EXPECT_EQ(board->indexOfChild(board->child(i)), i);
        names << board->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
    QAccessibleInterface* second = board->child(sections + 1);
    EXPECT_FALSE(second->state().selected);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model->selection(), id(12));
    EXPECT_TRUE(second->state().selected);
    const QRect onScreen = second->rect();
    const QPoint cardAt = c.viewport()->mapToGlobal(c.mapFromScene(QPointF(800, 1350)));
    EXPECT_TRUE(onScreen.contains(cardAt) || second->state().offscreen);

    // Tab stops on the sections' controls first (the shots' tiles), then on the cards.
    model->setSelection(std::nullopt);
    c.setFocus();
    int stops = 0;
    for (; !model->selection() && c.hasFocus() && stops < 100; ++stops)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_GT(stops, 1);
    std::vector<std::optional<QUuid>> picked{model->selection()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        picked.push_back(model->selection());
    }
    EXPECT_EQ(picked, (std::vector<std::optional<QUuid>>{id(11), id(12), id(13), std::nullopt}));
    EXPECT_TRUE(c.boardScene().titleItem()->typing()) << "the board's name comes last";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(c.hasFocus());
    c.setFocus();
    model->setSelection(id(13));
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(model->selection(), id(12));
}
