// The board screen's toolbar and keys: Space on a control tabbed to, the ring
// that shows where the keyboard is, the shortcuts sheet read from the binding
// table, and the toolbar in a narrow window or under a long project name.
#include "BoardViewTest.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QGridLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace wendle;
using namespace PlanningFixture;

// A toolbar control tabbed to answers Space itself: a menu opens, a button is
// pressed, and the board does not take the key for panning. A click on a
// button leaves the keyboard where it was, so Space after it pans the board.
TEST_F(BoardViewTest, SpaceOnAToolbarControlTabbedToPressesIt) {
    BoardView& view = open({board(1, QStringLiteral("Launch film"))}, id(1));
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    view.canvas()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(bar().boardTab(), Qt::LeftButton);
    QWidget* keyboard = root->window()->focusWidget();
    ASSERT_NE(keyboard, nullptr);
    QTest::keyPress(keyboard, Qt::Key_Space);
    EXPECT_TRUE(view.canvas()->spaceHeld());
    QTest::keyRelease(keyboard, Qt::Key_Space);
    EXPECT_FALSE(view.canvas()->spaceHeld());
    // Offscreen, the window is active again, its keyboard back, only when
    // asked once a menu closed.
    const auto active = [&] {
        root->window()->activateWindow();
        return QTest::qWaitForWindowActive(root->window()) && waitFor([] { return QApplication::focusWidget() != nullptr; });
    };
    for (QToolButton* menu : {bar().exportButton(), bar().zoomButton()}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        ASSERT_TRUE(active());
        menu->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(menuItems(menu, {}, true).empty());
        EXPECT_FALSE(view.canvas()->spaceHeld());
    }
    ASSERT_TRUE(active());
    bar().previewButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar().previewButton(), Qt::Key_Space);
    EXPECT_EQ(model->printing().clientPreview(), id(1));
    EXPECT_FALSE(view.canvas()->spaceHeld());
}

// A toolbar button tabbed to takes Return as it takes Space, and its arrows
// and Escape stay with it: with a card picked, none of them writes in the
// card, moves it or lets it go.
TEST_F(BoardViewTest, ReturnArrowsAndEscapeOnAToolbarButtonTabbedToAreItsOwn) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free.push_back(FreeCard(id(50), FreeKind::note, 300, 300, 220, QStringLiteral("Ideas")));
    BoardView& view = open({b}, id(1));
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    const auto note = [&] {
        for (const FreeCard& c : model->boardHandle(id(1))->free)
            if (c.id == id(50)) return QPointF(c.x, c.y);
        return QPointF();
    };
    QWidget* tools[] = {bar().boardTab(), view.addBar()->presetsButton()};
    for (QWidget* button : tools) {
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape}) {
            SCOPED_TRACE(button->accessibleName().toStdString() + " key " + std::to_string(int(key)));
            model->setSelection(id(50));
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(model->selection(), id(50));
            QTest::keyClick(button, key);
            EXPECT_EQ(note(), QPointF(300, 300)) << "the arrow moved the picked card";
            EXPECT_EQ(model->selection(), id(50)) << "the key let the card go";
        }
    }
    model->setSelection(id(50));
    bar().previewButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar().previewButton(), Qt::Key_Return);
    EXPECT_EQ(model->printing().clientPreview(), id(1));
    EXPECT_FALSE(model->editing().has_value()) << "Return wrote in the picked card";
    EXPECT_FALSE(view.canvas()->spaceHeld());
}

// The arrows walk along a bar, the top bar or the add bar, in Tab order (the
// tab not chosen, which Tab passes over, too) and stop at its ends: never into
// the board, whose pick stays.
TEST_F(BoardViewTest, ArrowsOnABarsButtonStayInTheBar) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.free.push_back(FreeCard(id(50), FreeKind::note, 300, 300, 220, QStringLiteral("Ideas")));
    BoardView& view = open({b}, id(1));
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    const struct {
        QWidget* bar;
        QWidget* from;
        Qt::Key on, back;
        QWidget* last;
        QWidget* first;
    } cases[] = {
        {&bar(), bar().boardTab(), Qt::Key_Right, Qt::Key_Left, bar().zoomButton(), bar().findChild<QWidget*>(QStringLiteral("home"))},
        {view.addBar(), view.addBar()->presetsButton(), Qt::Key_Down, Qt::Key_Up, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bar->objectName().toStdString());
        model->setSelection(id(50));
        c.from->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.from);
        for (const Qt::Key key : {c.on, c.back}) {
            QWidget* before = nullptr;
            for (int i = 0; i < 40 && QApplication::focusWidget() != before; ++i) {
                before = QApplication::focusWidget();
                QTest::keyClick(before, key);
                settle();
                ASSERT_TRUE(QApplication::focusWidget() && c.bar->isAncestorOf(QApplication::focusWidget()))
                    << "the arrow took the keyboard out of the bar from " << before->accessibleName().toStdString();
                ASSERT_EQ(model->selection(), id(50)) << "the arrow let the card go";
            }
            EXPECT_EQ(QApplication::focusWidget(), before) << "the arrows stop at the bar's end";
            if (QWidget* end = key == c.on ? c.last : c.first) {
                EXPECT_EQ(QApplication::focusWidget(), end);
            }
        }
    }
    // One step along the bar is the next control in Tab order.
    bar().boardTab()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(bar().boardTab(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), bar().shotsTab()) << "the tab Tab passes over";
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::board) << "only Space or Return chooses it";
    EXPECT_EQ(model->selection(), id(50));
    QTest::keyClick(bar().shotsTab(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), bar().boardTab());
    QTest::keyClick(bar().boardTab(), Qt::Key_Right);
    QTest::keyClick(bar().shotsTab(), Qt::Key_Return);
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::shots);
}

// A toolbar button the window gave the keyboard itself (on opening, or as
// another widget went) is not tabbed to: Space still pans the board, the
// button stays as it was and shows no ring.
TEST_F(BoardViewTest, AButtonGivenTheKeyboardByTheWindowLeavesSpaceToTheBoard) {
    BoardView& view = open({board(1, QStringLiteral("Launch film"))}, id(1));
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        SCOPED_TRACE(int(reason));
        BarButton* preview = bar().previewButton();
        preview->clearFocus();
        const QImage resting = preview->grab().toImage();
        preview->setFocus(reason);
        ASSERT_TRUE(preview->hasFocus());
        EXPECT_EQ(preview->grab().toImage(), resting);
        QTest::keyPress(preview, Qt::Key_Space);
        EXPECT_TRUE(view.canvas()->spaceHeld());
        QTest::keyRelease(preview, Qt::Key_Space);
        EXPECT_FALSE(view.canvas()->spaceHeld());
        EXPECT_FALSE(model->printing().clientPreview());
    }
}

// A toolbar button tabbed to shows that the keyboard is on it.
TEST_F(BoardViewTest, TheToolbarButtonTabbedToShowsIt) {
    open({board(1, QStringLiteral("Launch film"))}, id(1));
    root->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root->window()));
    for (BarButton* button : {bar().previewButton(), bar().boardTab(), bar().shareButton()}) {
        SCOPED_TRACE(button->accessibleName().toStdString());
        const QImage resting = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_NE(button->grab().toImage(), resting);
        button->clearFocus();
        EXPECT_EQ(button->grab().toImage(), resting);
    }
}

TEST_F(BoardViewTest, SlashOpensTheShortcutsSheetFromTheBindingTable) {
    BoardView& view = open({board(1, QStringLiteral("Launch film"))}, id(1));
    for (bool byDone : {true, false}) {
        root->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
        view.canvas()->setFocus();
        QTest::keyClick(view.canvas(), Qt::Key_Slash);
        auto* sheet = root->window()->findChild<ShortcutsSheet*>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return sheet->isVisible(); }));
        EXPECT_EQ(sheet->size(), QSize(860, 640));
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        QStringList shown;
        for (auto* keys : sheet->findChildren<PlanningLabel*>(QStringLiteral("keys"))) {
            // Each line: its keys, then what they do (the label beside them).
            const auto* lines = qobject_cast<QGridLayout*>(keys->parentWidget()->layout());
            int row = 0, column = 0, span = 0;
            lines->getItemPosition(lines->indexOf(keys), &row, &column, &span, &span);
            shown << keys->text() + " | " + qobject_cast<PlanningLabel*>(lines->itemAtPosition(row, 1)->widget())->text();
            // Nothing is cut: the keys, wrapped at their spaces, lie inside the label.
            const QRect needs = keys->fontMetrics().boundingRect(QRect(0, 0, keys->width(), 10000),
                                                                 Qt::TextWordWrap | Qt::AlignLeft, keys->text());
            EXPECT_LE(needs.width(), keys->width()) << keys->text().toStdString();
            EXPECT_LE(needs.height(), keys->height()) << keys->text().toStdString();
        }
        for (const QString title : {"On the board", "Cards", "Words", "Arrange and view"})
            EXPECT_NE(sheet->findChild<QWidget*>(title), nullptr) << title.toStdString();
        // The sheet's lines as the planning area lists them, in this desktop's
        // words; Bullets has a second key, since IBus takes Ctrl+Shift+U.
        const QStringList listed{
            "Click a card | Pick it (the left strip shows its colours and styles)",
            "Double-click a note | Type, with the word you clicked picked",
            "Space + drag | Move around the board",
            "Pinch, or Ctrl + scroll | Zoom",
            "Alt + drag | Leave the card and drag a copy",
            "Ctrl + drag | Place freely, without lining up",
            "\u2190 \u2192 \u2191 \u2193 | Nudge what's picked (Shift for further)",
            "Drag the corner | Make a card wider or taller",
            "Esc | Stop typing, then let go of what's picked",
            "/ | These shortcuts",
            "Ctrl+Return | Another card like this one, underneath",
            "Ctrl+C  Ctrl+X  Ctrl+V | Copy, cut, paste (screenshots and links too)",
            "Ctrl+D | Duplicate",
            "Ctrl+A | Pick everything",
            "Del | Delete (it waits in the Trash for 30 days)",
            "Ctrl+Z  Ctrl+Shift+Z | Undo, redo",
            "Ctrl+B  Ctrl+I  Ctrl+U | Bold, italic, underline",
            "Ctrl+Shift+X | Strike",
            "Ctrl+Shift+H | Highlight",
            "Ctrl+Shift+1  Ctrl+Shift+2  Ctrl+Shift+0  Ctrl+Shift+9 | Title, heading, normal, small",
            "Ctrl+Shift+U  Ctrl+Shift+8  Ctrl+Shift+O | Bullets, numbers",
            "# ,  ## ,  - ,  []  | Typed at the start of a line: title, heading, bullet, tick box",
            "Alt+Shift \u2190 \u2192 \u2191 \u2193 | Line up picked cards by their edges",
            "Ctrl+F | Search this board",
            "Ctrl++  Ctrl+\u2212  Ctrl+0 | Zoom in, out, whole board",
        };
        EXPECT_EQ(shown.join(u'\n').toStdString(), listed.join(u'\n').toStdString());
        QPointer<ShortcutsSheet> guard(sheet);
        if (byDone) QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        else QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return guard.isNull(); }));
    }
}

TEST(KeyBindings, EveryKeyNamedLeadsBackToItsOwnCommandAndIsTaken) {
    // Keys the canvas takes itself; the board screen binds the rest.
    const std::set<KeyBindings::Command> canvasKeys{KeyBindings::Command::escape, KeyBindings::Command::nudge,
                                                    KeyBindings::Command::deletePicked, KeyBindings::Command::writeNote};
    QWidget host;
    BoardView* view = nullptr;
    auto store = std::shared_ptr<Storage>();
    WendleModel model(store);
    view = new BoardView(model, &host);
    QList<QKeySequence> bound;
    for (QShortcut* shortcut : view->findChildren<QShortcut*>()) bound << shortcut->key();
    for (const KeyBindings::Group& group : KeyBindings::groups())
        for (const KeyBindings::Binding& row : group.rows) {
            if (row.command == KeyBindings::Command::gesture) {
                EXPECT_FALSE(row.gesture.isEmpty());
                continue;
            }
            for (const QKeySequence& keys : row.keys + row.also) {
                const QKeyCombination combo = keys[0];
                QKeyEvent press(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
                EXPECT_EQ(KeyBindings::commandFor(press), row.command) << keys.toString().toStdString();
                EXPECT_TRUE(canvasKeys.count(row.command) || bound.contains(keys)) << keys.toString().toStdString();
            }
        }
}

// A narrowing window first takes Tidy up's title (its icon stays), then cuts
// the board's name short; the menus and every button stay whole and apart.
TEST_F(BoardViewTest, ANarrowWindowDropsTidyUpsTitleFirstThenCutsTheName) {
    const QString name = QStringLiteral("Spring campaign for the new walking shoes, with the studio's own crew");
    open({board(1, name)}, id(1));
    BoardTopBar& top = bar();
    const QSize exportSize = top.exportButton()->sizeHint(), zoomSize = top.zoomButton()->sizeHint();
    // The whole row at its ideal width, the titles of Tidy up and "From a brief" shown.
    int ideal = top.layout()->sizeHint().width();
    for (BarButton* titled : {top.tidyButton(), top.briefButton()})
        if (!titled->titleShown() && titled->isVisible()) ideal += titled->sizeFor(true).width() - titled->sizeHint().width();
    const auto narrowTo = [&](int width) {
        root->resize(width, 760);
        settle();
        ASSERT_EQ(top.width(), width);
    };
    const auto apart = [&] {
        QList<QRect> shown;
        for (QWidget* w : top.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) shown << w->geometry();
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(top.rect().contains(shown[i])) << i;
            for (int j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j;
        }
    };
    narrowTo(ideal + 40);
    EXPECT_TRUE(top.tidyButton()->titleShown());
    EXPECT_EQ(top.titleLabel()->text(), name);
    apart();
    // A longer name at the same width takes Tidy up's title at once.
    model->update(id(1), [&](Board& b) { b.title = name + QStringLiteral(" and friends"); });
    EXPECT_FALSE(top.tidyButton()->titleShown());
    model->update(id(1), [&](Board& b) { b.title = name; });
    EXPECT_TRUE(top.tidyButton()->titleShown());

    narrowTo(ideal - 4);
    EXPECT_FALSE(top.tidyButton()->titleShown());
    EXPECT_FALSE(top.briefButton()->titleShown());
    EXPECT_TRUE(top.briefButton()->isVisible());
    EXPECT_TRUE(top.tidyButton()->isVisible());
    EXPECT_EQ(top.titleLabel()->text(), name);  // the name gives way only after Tidy up's title
    apart();

    narrowTo(ideal - 150);
    EXPECT_FALSE(top.tidyButton()->titleShown());
    EXPECT_TRUE(top.titleLabel()->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(name.startsWith(top.titleLabel()->text().chopped(1)));
    EXPECT_EQ(tipAsShown(top.titleLabel()->toolTip()), name);
    EXPECT_EQ(top.exportButton()->sizeHint(), exportSize);
    EXPECT_EQ(top.zoomButton()->sizeHint(), zoomSize);
    EXPECT_TRUE(top.zoomButton()->isVisible());
    apart();
}

// A long project name gives way in the breadcrumb too: the window keeps its
// width, every control of the bar stays in sight, and the crumb's tip reads whole.
TEST_F(BoardViewTest, ALongProjectNameIsCutShortInTheBreadcrumb) {
    const QString name = QStringLiteral("Spring campaign for the new walking shoes, with the studio's own crew. ").repeated(3);
    open({board(1, name, LayoutKind::blank), child(2, QStringLiteral("Day one"), 1)}, id(2));
    BoardTopBar& top = bar();
    ASSERT_EQ(top.crumbs().size(), 1);
    EXPECT_EQ(top.width(), 1200);
    for (QWidget* control : std::initializer_list<QWidget*>{top.crumbs().front(), top.titleLabel(), top.undoButton(),
                                                            top.shareButton(), top.exportButton(), top.zoomButton()})
        EXPECT_TRUE(top.rect().contains(control->geometry())) << control->objectName().toStdString();
    EXPECT_LT(top.crumbs().front()->width(), 1200 / 2);
    EXPECT_EQ(tipAsShown(top.crumbs().front()->toolTip()), name);
}

