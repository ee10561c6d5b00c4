#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Trash/BoardTrash.h"
#include "WendleModel/WriteUps/BoardWriteUps.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Menus/FocusedText.h"
#include "WendleUI/RootView/WendleMenus.h"
#include "WendleUI/RichText/RichEditor.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Search/SearchPanel.h"
#include "WendleUI/ViewerView/ViewerView.h"
#include "WendleUI/Canvas/PanZoom.h"
#include "WendleUI/Preview/ClientPreview.h"
#include "WendleUI/Preview/PreviewCanvas.h"
#include "WendleUI/Preview/ShotListSheets.h"
#include "WendleUI/Printing/ReadOnlyBoard.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// A main window like the shell's: a bar with its own Window and Help menus,
// the planning root view as content and the planning menus over it.
class PlanningMenusTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        b.free = {FreeCard(id(10), FreeKind::note, 100, 100, 240, QStringLiteral("hello")),
                  FreeCard(id(11), FreeKind::note, 100, 400, 240, QStringLiteral("there"))};
        Board day = board(3, QStringLiteral("Day one"));
        day.parent = id(1);
        standTheModelsTimeStill();
        makeModel({b, board(2, QStringLiteral("Other")), day});
        window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu(QStringLiteral("Veskar"));
        window->menuBar()->addMenu(QStringLiteral("Window"));
        window->menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("Contact support…"));
        root = new WendleRootView(*model, host, window.get());
        window->setCentralWidget(root);
        menus = std::make_unique<WendleMenus>(*root, *window->menuBar());
        showAt(*window, {1100, 800});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        menus.reset();
        window.reset();
    }
    QStringList barTitles() const {
        QStringList titles;
        for (QAction* action : window->menuBar()->actions()) titles << action->text();
        return titles;
    }
    QAction* item(const QString& title) const {
        for (QAction* action : menus->items())
            if (action->text() == title) return action;
        return nullptr;
    }
    void openBoard() {
        model->setScreen(WendleModel::Screen::board(id(1)));
        settle();
        model->setZoom(1);
        model->setCamera({400, 300});
        settle();
    }
    BoardView& boardView() const { return *root->boardView(); }
    std::size_t undoSteps() const {
        return PlanningFixture::undoSteps(*model, 1);
    }
    // The first note written in, its text all selected.
    RichEditor& typeInNote() {
        model->setEditing(id(10));
        settle();
        RichEditor* editor = boardView().canvas()->boardScene().notes().editor();
        EXPECT_NE(editor, nullptr);
        boardView().canvas()->setFocus();
        editor->setFocus();
        settle();
        return *editor;
    }
    // The View menu's zoom items, each found disabled, chosen all the same.
    void chooseTheDisabledZoomItems() {
        for (const char* title : {"Zoom In", "Zoom Out", "Show Whole Board"}) {
            SCOPED_TRACE(title);
            QAction* zoomItem = item(QString::fromUtf8(title));
            ASSERT_NE(zoomItem, nullptr);
            EXPECT_FALSE(zoomItem->isEnabled());
            zoomItem->trigger();
        }
    }
    // A third note on the board and all three loose cards picked: every Arrange item can act.
    void pickThreeLooseCards() {
        model->update(id(1), [](Board& b) { b.free.push_back(FreeCard(id(12), FreeKind::note, 500, 700, 240)); });
        model->setMarked({id(10), id(11), id(12)});
        settle();
    }
    void press(QKeyCombination keys) { QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers()); }

    std::unique_ptr<QMainWindow> window;
    WendleRootView* root = nullptr;
    std::unique_ptr<WendleMenus> menus;
};

TEST_F(PlanningMenusTest, TheMenusAreInTheBarOnlyWhileThePlanningAreaIsInFront) {
    EXPECT_EQ(barTitles(), (QStringList{"Veskar", "Window", "Help"})) << "the offload area's bar is left alone";
    menus->setActive(true);
    EXPECT_EQ(barTitles(), (QStringList{"Veskar", "File", "Edit", "Format", "Arrange", "View", "Window", "Help"}));
    QMenu* help = window->menuBar()->actions().last()->menu();
    EXPECT_EQ(help->actions().last()->text(), "Veskar Wendle Keyboard Shortcuts");
    EXPECT_EQ(item("Redo")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(item("Paste and Match Style")->shortcut(), QKeySequence("Ctrl+Shift+V"));
    // Align shows Alt+Shift+arrows, which window managers leave alone (they take Ctrl+Alt+arrows).
    EXPECT_EQ(item("Align Left Edges")->shortcuts(), (QList<QKeySequence>{QKeySequence("Alt+Shift+Left"), QKeySequence("Ctrl+Alt+Left")}));
    EXPECT_EQ(item("Align Left Edges")->shortcut(), QKeySequence("Alt+Shift+Left")) << "the key the menu shows";
    EXPECT_EQ(item("Bullets")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+U"), QKeySequence("Ctrl+Shift+8")}));
    EXPECT_EQ(KeyBindings::keysText(KeyBindings::binding(KeyBindings::Command::bullets)), "Ctrl+Shift+U  Ctrl+Shift+8")
        << "the shortcuts sheet names both";
    // Off a board the View items cannot be chosen; on one they can.
    for (QAction* zoom : menus->viewMenu()->actions()) EXPECT_FALSE(zoom->isEnabled()) << zoom->text().toStdString();
    openBoard();
    for (QAction* zoom : menus->viewMenu()->actions()) EXPECT_TRUE(zoom->isEnabled()) << zoom->text().toStdString();
    QStringList view;
    for (QAction* zoom : menus->viewMenu()->actions()) view << zoom->text() + " " + zoom->shortcut().toString();
    EXPECT_EQ(view, (QStringList{"Zoom In Ctrl++", "Zoom Out Ctrl+-", "Show Whole Board Ctrl+0"}));
    EXPECT_TRUE(item("Zoom In")->shortcuts().contains(QKeySequence("Ctrl+="))) << "one item, all its keys";
    menus->setActive(false);
    EXPECT_EQ(barTitles(), (QStringList{"Veskar", "Window", "Help"}));
    EXPECT_EQ(help->actions().size(), 1);
}

// The File menu's one item moves the project of the board in front, or takes
// it back while it is away; with no board in front (another screen, the shot
// list tab, a sheet over the board) it cannot be chosen.
TEST_F(PlanningMenusTest, TheBoardCommandMovesOrTakesBackTheBoardsProject) {
    menus->setActive(true);
    BoardHandoff& handoff = model->handoff();
    QAction* command = menus->fileMenu()->actions().value(0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(menus->fileMenu()->actions().size(), 1);
    const auto asked = [&] {
        auto* box = qobject_cast<QMessageBox*>(root->presenter().presented());
        return box ? box->text() : QString();
    };
    struct Case {
        const char* what;
        std::function<void()> state;
        QString text;
        bool enabled;
        std::optional<QUuid> sendAway, takeBack;
        QString question;
    };
    const Case cases[] = {
        {"home", [&] { model->setScreen(WendleModel::Screen::home()); }, "Move to Another Computer\u2026", false,
         std::nullopt, std::nullopt, QString()},
        {"a project", [&] { model->setScreen(WendleModel::Screen::board(id(1))); }, "Move to Another Computer\u2026",
         true, id(1), std::nullopt, "Move \u201CLaunch film\u201D to another computer?"},
        {"a sub-board", [&] { model->setScreen(WendleModel::Screen::board(id(3))); }, "Move to Another Computer\u2026",
         true, id(1), std::nullopt, "Move \u201CLaunch film\u201D to another computer?"},
        {"the sub-board on its shot list", [&] { model->setTab(WendleModel::BoardTab::shots); },
         "Move to Another Computer\u2026", false, std::nullopt, std::nullopt, QString()},
        {"the shot list once its project is away", [&] { handoff.setAway(id(1), BoardAway{Date::now()}); },
         "Move to Another Computer\u2026", false, std::nullopt, std::nullopt, QString()},
        {"the away sub-board on its board tab", [&] { model->setTab(WendleModel::BoardTab::board); },
         "Take It Back\u2026", true, std::nullopt, id(1), "Take \u201CLaunch film\u201D back?"},
        // The move runs to its end: it can be taken back once it has gone.
        {"the away sub-board while its project is being sent",
         [&] { handoff.setHandoffProgress(id(1), SendProgress{"Uploading for your other computer", 1, 4}); },
         "Take It Back\u2026", false, std::nullopt, std::nullopt, QString()},
        {"the away sub-board once its project has gone", [&] { handoff.setHandoffProgress(id(1), std::nullopt); },
         "Take It Back\u2026", true, std::nullopt, id(1), "Take \u201CLaunch film\u201D back?"},
        {"the add-shot sheet over the away sub-board", [&] { model->shots().setAddShot(AddShotDraft(id(3), 0)); },
         "Move to Another Computer\u2026", false, std::nullopt, std::nullopt, QString()},
        {"another project", [&] {
             model->shots().setAddShot(std::nullopt);
             model->setScreen(WendleModel::Screen::board(id(2)));
         }, "Move to Another Computer\u2026", true, id(2), std::nullopt, "Move \u201COther\u201D to another computer?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.state();
        settle();
        EXPECT_EQ(command->text(), c.text);
        EXPECT_EQ(command->isEnabled(), c.enabled);
        if (!c.enabled) continue;
        command->trigger();
        EXPECT_EQ(handoff.askSendAway(), c.sendAway);
        EXPECT_EQ(handoff.askTakeBack(), c.takeBack);
        ASSERT_TRUE(waitFor([&] { return asked() == c.question; })) << asked().toStdString();
        QTest::keyClick(root->presenter().presented(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
        EXPECT_FALSE(handoff.askSendAway() || handoff.askTakeBack());
    }
    EXPECT_FALSE(model->problem()) << "Escape started nothing";
}

// The client preview lies over the board: the File menu's item cannot be
// chosen under it, and a click on it asks nothing; once the preview closes
// it moves the project again.
TEST_F(PlanningMenusTest, TheBoardCommandWaitsUnderTheClientPreview) {
    menus->setActive(true);
    openBoard();
    BoardHandoff& handoff = model->handoff();
    QAction* command = menus->fileMenu()->actions().value(0);
    ASSERT_NE(command, nullptr);
    QMenuBar* bar = window->menuBar();
    // The File menu opened and its item clicked, as a user would.
    const auto clickCommand = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menus->fileMenu()->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return menus->fileMenu()->isVisible(); }));
        QTest::mouseClick(menus->fileMenu(), Qt::LeftButton, {}, menus->fileMenu()->actionGeometry(command).center());
        if (menus->fileMenu()->isVisible()) QTest::keyClick(menus->fileMenu(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !menus->fileMenu()->isVisible(); }));
    };
    BarButton* preview = boardView().topBar()->previewButton();
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->rect().center());
    ASSERT_EQ(model->printing().clientPreview(), id(1));
    settle();
    EXPECT_FALSE(command->isEnabled());
    clickCommand();
    settle();
    EXPECT_FALSE(handoff.askSendAway().has_value()) << "the move was asked under the preview";
    EXPECT_EQ(root->presenter().presented(), nullptr);

    model->printing().setClientPreview(std::nullopt);
    settle();
    EXPECT_TRUE(command->isEnabled());
    clickCommand();
    EXPECT_EQ(handoff.askSendAway(), id(1));
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() != nullptr; }));
    QTest::keyClick(root->presenter().presented(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return root->presenter().presented() == nullptr; }));
}

// A sheet over the window, one the model asked for or not, keeps the board
// beneath from the menus: Select All, Undo, the zoom, Bold and the File
// menu's board command, from the menus or their keys, leave it as it was.
// Once the sheet has gone the board takes them again.
TEST_F(PlanningMenusTest, NoMenuCommandReachesTheBoardUnderASheet) {
    menus->setActive(true);
    openBoard();
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Renamed"); });
    model->setSelection(id(10));
    const double zoom = model->zoom();
    const auto title = [&] { return model->boardHandle(id(1))->title; };
    const auto sheetUp = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() && QApplication::activeWindow() == modal;
    };
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"the trash sheet", [&] { model->trash().setTrashFor(id(1)); }, [&] { model->trash().setTrashFor(std::nullopt); }},
        {"a write-up", [&] {
             model->writeUps().setWriteUp(WriteUpJob{QUuid::createUuid(), id(1), QUuid(), QStringLiteral("goal"),
                                                     HouseStyle::field(QStringLiteral("goal"), SectionKind::brief),
                                                     QStringLiteral("8am shoot"), QStringLiteral("We shoot at eight."),
                                                     false, std::nullopt});
         }, [&] { model->writeUps().setWriteUp(std::nullopt); }},
        {"the shortcuts sheet", [&] { boardView().openShortcuts(); },
         [&] { QApplication::activeModalWidget()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(waitFor(sheetUp));
        for (const char* title : {"Select All", "Undo", "Zoom In", "Bold", "Move to Another Computer\u2026"}) {
            SCOPED_TRACE(title);
            ASSERT_NE(item(QString::fromUtf8(title)), nullptr);
            item(QString::fromUtf8(title))->trigger();
        }
        for (const QKeyCombination keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_A),
                                            QKeyCombination(Qt::ControlModifier, Qt::Key_Z)})
            press(keys);
        settle();
        EXPECT_EQ(model->selection(), id(10));
        EXPECT_TRUE(model->marked().empty());
        EXPECT_EQ(title(), QStringLiteral("Renamed"));
        EXPECT_DOUBLE_EQ(model->zoom(), zoom);
        EXPECT_FALSE(model->handoff().askSendAway().has_value());
        c.close();
        ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    item(QStringLiteral("Select All"))->trigger();
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(10), id(11)}));
    item(QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(title(), QStringLiteral("Launch film"));
}

// The picture viewer has no zoom of its own: the zoom keys and the View menu's
// zoom items leave the board under it as it was; closed, the keys zoom again.
TEST_F(PlanningMenusTest, TheZoomKeysAndItemsLeaveTheBoardUnderThePictureViewerAlone) {
    menus->setActive(true);
    openBoard();
    model->update(id(1), [](Board& b) {
        b.free.emplace_back(id(12), FreeKind::image, 500, 100, std::nullopt, QString(), QString(), QString(),
                            std::vector<ListItem>{}, MediaItem(id(60), QStringLiteral("still.jpg"), 1.5, std::nullopt, false));
    });
    const double zoom = model->zoom();
    const Point camera = model->camera();
    auto* viewer = root->findChild<ViewerView*>();
    ASSERT_NE(viewer, nullptr);
    model->shots().setViewer(Viewer{id(1), id(60)});
    ASSERT_TRUE(waitFor([&] { return viewer->isVisible() && viewer->hasFocus(); }));
    const QKeyCombination keys[] = {QKeyCombination(Qt::ControlModifier, Qt::Key_Equal),
                                    QKeyCombination(Qt::ControlModifier, Qt::Key_Plus),
                                    QKeyCombination(Qt::ControlModifier, Qt::Key_Minus),
                                    QKeyCombination(Qt::ControlModifier, Qt::Key_0)};
    for (const QKeyCombination combination : keys) {
        press(combination);
        settle();
    }
    chooseTheDisabledZoomItems();
    settle();
    EXPECT_DOUBLE_EQ(model->zoom(), zoom);
    EXPECT_EQ(model->camera(), camera);
    EXPECT_TRUE(model->shots().viewer().has_value());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !model->shots().viewer() && !viewer->isVisible(); }));
    EXPECT_TRUE(item(QStringLiteral("Zoom In"))->isEnabled());
    boardView().canvas()->setFocus();
    const double closed = model->zoom();
    press(keys[0]);
    settle();
    EXPECT_GT(model->zoom(), closed);
}

// The Shot list tab hides the board: the zoom keys and the View menu's zoom
// items leave its zoom and camera as they were, and the items cannot be chosen
// there; back on the Board tab they zoom again.
TEST_F(PlanningMenusTest, TheZoomKeysAndItemsLeaveTheBoardBehindTheShotListAlone) {
    menus->setActive(true);
    openBoard();
    const double zoom = model->zoom();
    const Point camera = model->camera();
    model->setTab(WendleModel::BoardTab::shots);
    ASSERT_TRUE(waitFor([&] { return !boardView().canvas()->isVisible(); }));
    chooseTheDisabledZoomItems();
    for (const QKeySequence& keys : {QKeySequence("Ctrl+="), QKeySequence("Ctrl+-"), QKeySequence("Ctrl+0")}) {
        QTest::keySequence(window.get(), keys);
        settle();
    }
    EXPECT_DOUBLE_EQ(model->zoom(), zoom);
    EXPECT_EQ(model->camera(), camera);

    model->setTab(WendleModel::BoardTab::board);
    ASSERT_TRUE(waitFor([&] { return boardView().canvas()->isVisible(); }));
    EXPECT_TRUE(item(QStringLiteral("Zoom In"))->isEnabled());
    const double back = model->zoom();
    item(QStringLiteral("Zoom In"))->trigger();
    EXPECT_GT(model->zoom(), back);
}

// The client preview has a zoom of its own: the zoom keys and the View menu's
// zoom items step the board's sheet it shows, never the board under it. Over
// its shot-list pages, which have none, the items are disabled.
TEST_F(PlanningMenusTest, TheZoomKeysAndItemsZoomTheClientPreviewNotTheBoardUnderIt) {
    menus->setActive(true);
    openBoard();
    model->update(id(1), [](Board& b) {
        b.showShotList = true;
        ShotScene scene;
        scene.id = id(40);
        Shot shot = Board::blankShot();
        shot.id = id(41);
        shot.number = QStringLiteral("1");
        shot.summary = QStringLiteral("Ferry docks");
        scene.shots = {shot};
        b.scenes = {scene};
    });
    settle();
    const double zoom = model->zoom();
    const Point camera = model->camera();
    auto* preview = root->findChild<ClientPreview*>();
    ASSERT_NE(preview, nullptr);
    model->printing().setClientPreview(id(1));
    ASSERT_TRUE(waitFor([&] { return preview->isVisible() && preview->canvas()->hasFocus(); }));
    PreviewCanvas& sheet = *preview->canvas();
    ASSERT_DOUBLE_EQ(sheet.zoom(), 0.5);
    const auto pressed = [&](QKeyCombination keys) {
        press(keys);
        settle();
        return sheet.zoom();
    };
    EXPECT_DOUBLE_EQ(pressed(QKeyCombination(Qt::ControlModifier, Qt::Key_Equal)), 0.6);
    EXPECT_DOUBLE_EQ(pressed(QKeyCombination(Qt::ControlModifier, Qt::Key_Plus)), 0.72);
    EXPECT_DOUBLE_EQ(pressed(QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)), 0.6);
    // The whole page in view, in the middle of it.
    const QRectF page = sheet.sheet()->page();
    const double fit = PanZoom::fitZoom(sheet.viewport()->size(), page.size());
    ASSERT_NE(fit, 0.6);
    EXPECT_DOUBLE_EQ(pressed(QKeyCombination(Qt::ControlModifier, Qt::Key_0)), fit);
    const QPointF middle = sheet.mapToScene(sheet.viewport()->rect().center());
    EXPECT_NEAR(middle.x(), page.center().x(), 2 / fit);
    for (const char* title : {"Zoom In", "Zoom Out", "Show Whole Board"}) {
        SCOPED_TRACE(title);
        ASSERT_NE(item(QString::fromUtf8(title)), nullptr);
        EXPECT_TRUE(item(QString::fromUtf8(title))->isEnabled());
    }
    item(QStringLiteral("Zoom In"))->trigger();
    settle();
    EXPECT_DOUBLE_EQ(sheet.zoom(), std::round(fit * 1.2 * 100) / 100);
    item(QStringLiteral("Zoom Out"))->trigger();
    settle();
    EXPECT_DOUBLE_EQ(model->zoom(), zoom) << "the board under the preview keeps its zoom";
    EXPECT_EQ(model->camera(), camera);

    ASSERT_TRUE(preview->shotListChoice()->isVisible());
    QTest::mouseClick(preview->shotListChoice(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(preview->showsShotList());
    const double onPages = sheet.zoom();
    for (const char* title : {"Zoom In", "Zoom Out", "Show Whole Board"}) {
        SCOPED_TRACE(title);
        QAction* zoomItem = item(QString::fromUtf8(title));
        EXPECT_FALSE(zoomItem->isEnabled());
        zoomItem->trigger();
    }
    preview->sheets()->setFocus();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Equal));
    settle();
    EXPECT_DOUBLE_EQ(sheet.zoom(), onPages);
    EXPECT_DOUBLE_EQ(model->zoom(), zoom);
    QTest::mouseClick(preview->boardChoice(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(item(QStringLiteral("Zoom In"))->isEnabled());

    QTest::mouseClick(preview->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !model->printing().clientPreview() && !preview->isVisible(); }));
    EXPECT_TRUE(item(QStringLiteral("Zoom In"))->isEnabled());
    boardView().canvas()->setFocus();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Equal));
    settle();
    EXPECT_GT(model->zoom(), zoom) << "closed, the keys zoom the board again";
    // Opened again, the preview starts at half size, whatever it was zoomed to before.
    model->printing().setClientPreview(id(1));
    ASSERT_TRUE(waitFor([&] { return preview->isVisible(); }));
    EXPECT_DOUBLE_EQ(sheet.zoom(), PreviewCanvas::kZoom);
}

// Search This Board opens the board's search panel, and only over a board.
TEST_F(PlanningMenusTest, SearchThisBoardOpensThePanelOnlyOverABoard) {
    menus->setActive(true);
    QStringList edit;
    for (QAction* action : menus->editMenu()->actions()) edit << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(edit.mid(edit.lastIndexOf("—")), (QStringList{"—", "Search This Board", "Add Another Card Like This"}));
    QAction* search = item("Search This Board");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->shortcut(), QKeySequence("Ctrl+F"));
    search->trigger();
    EXPECT_FALSE(model->search().searching()) << "the home screen has nothing to search";
    openBoard();
    model->setTab(WendleModel::BoardTab::shots);
    search->trigger();
    EXPECT_FALSE(model->search().searching()) << "nor has the shot list";
    model->setTab(WendleModel::BoardTab::board);
    settle();
    boardView().canvas()->setFocus();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_F));
    settle();
    EXPECT_TRUE(model->search().searching());
    ASSERT_NE(boardView().searchPanel(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(boardView().searchPanel()->field()));
}

// Away from a board (the home, layouts, shared and settings screens, the Shot
// list tab) the items that only act on a board cannot be chosen and their keys
// change nothing; the items that act on a text with the keyboard, or on the
// planning area itself, stay. A board shown brings them back.
TEST_F(PlanningMenusTest, TheBoardItemsAreDisabledAwayFromABoard) {
    menus->setActive(true);
    QList<QAction*> boardItems{item("Duplicate"), item("Search This Board"), item("Add Another Card Like This")};
    for (QMenu* menu : {menus->formatMenu(), menus->arrangeMenu()})
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) boardItems << action;
    const QList<QAction*> everywhere{item("Undo"),   item("Redo"),  item("Cut"),
                                     item("Copy"),   item("Paste"), item("Paste and Match Style"),
                                     item("Delete"), item("Select All"), item("Veskar Wendle Keyboard Shortcuts")};
    ASSERT_FALSE(boardItems.contains(nullptr));
    ASSERT_FALSE(everywhere.contains(nullptr));
    const auto expectEnabled = [](const QList<QAction*>& actions, bool enabled) {
        for (QAction* action : actions) EXPECT_EQ(action->isEnabled(), enabled) << action->text().toStdString();
    };
    using Kind = WendleModel::Screen::Kind;
    for (const Kind kind : {Kind::home, Kind::layouts, Kind::shared, Kind::settings}) {
        SCOPED_TRACE(int(kind));
        model->setScreen(WendleModel::Screen{kind, {}});
        settle();
        expectEnabled(boardItems, false);
        expectEnabled(everywhere, true);
        const WendleModel::Boards before = model->boards();
        for (QAction* action : boardItems) {
            QSignalSpy fired(action, &QAction::triggered);
            for (const QKeySequence& keys : action->shortcuts()) press(keys[0]);
            settle();
            EXPECT_EQ(fired.count(), 0) << action->text().toStdString();
        }
        EXPECT_EQ(model->boards(), before);
        EXPECT_EQ(model->screen(), (WendleModel::Screen{kind, {}}));
        EXPECT_FALSE(model->search().searching());
    }
    openBoard();
    pickThreeLooseCards();
    expectEnabled(boardItems, true);
    model->setTab(WendleModel::BoardTab::shots);
    settle();
    expectEnabled(boardItems, false);
    model->setTab(WendleModel::BoardTab::board);
    settle();
    // The Shot list tab left nothing picked: Arrange waits for a pick again.
    for (QAction* action : boardItems)
        EXPECT_EQ(action->isEnabled(), !menus->arrangeMenu()->actions().contains(action)) << action->text().toStdString();
    model->setMarked({id(10), id(11), id(12)});
    settle();
    expectEnabled(boardItems, true);
}

// The layouts, shared and settings screens keep no steps: Undo and Redo there,
// by key or item, leave the home screen's steps alone (a project made there
// is not taken away unseen); back on the home screen Undo takes it away.
TEST_F(PlanningMenusTest, UndoAwayFromTheHomeScreenLeavesItsStepsAlone) {
    menus->setActive(true);
    const QUuid made = model->createBoard(QStringLiteral("New film"), {}, LayoutKind::production);
    settle();
    const auto hasMade = [&] { return model->boardHandle(made) != nullptr; };
    ASSERT_TRUE(hasMade());
    using Kind = WendleModel::Screen::Kind;
    for (const Kind kind : {Kind::layouts, Kind::shared, Kind::settings}) {
        SCOPED_TRACE(int(kind));
        model->setScreen(WendleModel::Screen{kind, {}});
        settle();
        window->setFocus();
        ASSERT_FALSE(FocusedText::find());
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        item("Undo")->trigger();
        settle();
        EXPECT_TRUE(hasMade());
        EXPECT_FALSE(model->canUndo());
        press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z));
        settle();
        EXPECT_TRUE(hasMade());
    }
    model->setScreen(WendleModel::Screen::home());
    settle();
    window->setFocus();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    EXPECT_TRUE(waitFor([&] { return !hasMade(); }));
}

// Every key of an item fires that item, by a real key press on the board.
TEST_F(PlanningMenusTest, EveryBoundKeyFiresItsItem) {
    menus->setActive(true);
    openBoard();
    boardView().canvas()->setFocus();
    int checked = 0;
    for (QAction* action : menus->items()) {
        for (const QKeySequence& keys : action->shortcuts()) {
            SCOPED_TRACE(action->text().toStdString() + " " + keys.toString().toStdString());
            QSignalSpy fired(action, &QAction::triggered);
            // Nothing typed in or picked, so that no text takes the key first;
            // for Align two cards, which it needs to act.
            model->setEditing(std::nullopt);
            const bool aligns = menus->arrangeMenu()->actions().contains(action);
            model->setMarked(aligns ? std::set<QUuid>{id(10), id(11)} : std::set<QUuid>{});
            model->setSelection(std::nullopt);
            window->activateWindow();
            boardView().canvas()->setFocus();
            press(keys[0]);
            settle();
            EXPECT_EQ(fired.count(), 1);
            ++checked;
            // Sheets the keys opened are closed again.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isModal() && top->isVisible()) top->close();
            settle();
        }
    }
    EXPECT_GT(checked, 0);
    QSignalSpy title(item("Title"), &QAction::triggered);
    model->setEditing(std::nullopt);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    boardView().canvas()->setFocus();
    QTest::keyClick(boardView().canvas(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(title.count(), 1);
}

// The input method takes Ctrl+Shift+U in text fields: the second key makes
// bullets of the lines being typed in.
TEST_F(PlanningMenusTest, BulletsAnswerTheirSecondKeyInANote) {
    menus->setActive(true);
    openBoard();
    RichEditor& editor = typeInNote();
    press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_8));
    settle();
    EXPECT_EQ(editor.document()->toPlainText(), "\u2022 hello");
}

// Typing in a note with the keyboard on a tool of the format strip (tabbed
// to): the Format keys still act on the words being typed, as the tools do.
TEST_F(PlanningMenusTest, FormatKeysActOnTheTypingWhileAStripToolHasTheKeyboard) {
    menus->setActive(true);
    openBoard();
    RichEditor& editor = typeInNote();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
    ASSERT_EQ(editor.textCursor().selectedText(), "hello");
    AddBar* bar = boardView().addBar();
    ASSERT_TRUE(bar->showsStrip());
    ToolButton* tool = bar->strip()->tools().back();
    tool->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), tool);
    const auto looks = [&] {
        QTextCursor end(editor.document());
        end.movePosition(QTextCursor::End);
        return end.charFormat();
    };
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_I));
    settle();
    EXPECT_TRUE(looks().fontItalic());
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    settle();
    EXPECT_GE(looks().fontWeight(), QFont::Bold);
    EXPECT_EQ(QApplication::focusWidget(), tool) << "the keyboard stays on the tool";
    EXPECT_EQ(model->editing(), std::optional<QUuid>(id(10)));
}

// Typing in a note: the edit keys act on the text, Duplicate does nothing and
// Undo never reaches the board's steps.
TEST_F(PlanningMenusTest, TextBeingTypedTakesTheEditKeysAndUndo) {
    menus->setActive(true);
    openBoard();
    model->setMarked({id(11)});
    model->setSelection(id(11));
    model->cards().updateCard(id(11), id(1), [](FreeCard& c) { c.text = QStringLiteral("there!"); });
    RichEditor& editor = typeInNote();
    QApplication::clipboard()->clear();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
    EXPECT_EQ(editor.textCursor().selectedText(), "hello");
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_X));
    EXPECT_EQ(editor.document()->toPlainText(), "");
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
    EXPECT_EQ(editor.document()->toPlainText(), "hellohello");
    const std::size_t cards = model->boardHandle(id(1))->free.size();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_D));
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), cards) << "nothing duplicated";
    // More undos than the text has: the board's steps are never popped.
    const std::size_t steps = undoSteps();
    for (int i = 0; i < 8; ++i) press(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    settle();
    EXPECT_GE(undoSteps(), steps);
    EXPECT_EQ(model->boardHandle(id(1))->free[1].text, "there!");
    // The items chosen from the menu act on the text as their keys do.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    item("Select All")->trigger();
    item("Copy")->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains("abc"));
    EXPECT_EQ(QApplication::clipboard()->text(), editor.document()->toPlainText());
    item("Undo")->trigger();
    EXPECT_EQ(model->boardHandle(id(1))->free[1].text, "there!");
}

// Edit > Delete goes to what has the keyboard: on the board it deletes what is
// picked, as the Delete key does there (the card goes to the trash, one undo
// brings it back); in a note being written it deletes the words after the caret.
TEST_F(PlanningMenusTest, DeleteFromTheMenuDeletesWhatTheBoardWithTheKeyboardHasPicked) {
    menus->setActive(true);
    openBoard();
    BoardCanvas& canvas = *boardView().canvas();
    canvas.setFocus();
    ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
    model->setSelection(id(11));
    item("Delete")->trigger();
    settle();
    ASSERT_EQ(model->boardHandle(id(1))->free.size(), 1u);
    EXPECT_EQ(model->boardHandle(id(1))->free[0].id, id(10));
    EXPECT_FALSE(model->selection());
    model->undo();
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), 2u);

    RichEditor& editor = typeInNote();
    QTextCursor caret = editor.textCursor();
    caret.setPosition(0);
    editor.setTextCursor(caret);
    item("Delete")->trigger();
    settle();
    EXPECT_EQ(editor.document()->toPlainText(), "ello");
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), 2u) << "no card goes while one is written";
}

// A text that only shows words (a link to copy) with the keyboard: an edit
// item the board has nothing for, or chosen with no board in front, is the
// text's own, as it would be in any other window.
TEST_F(PlanningMenusTest, EditItemsTheBoardHasNothingForGoToTheTextWithTheKeyboard) {
    menus->setActive(true);
    const QString address = QStringLiteral("https://boards.example/b/7Qx2");
    auto* link = new QLineEdit(address, root);
    link->setReadOnly(true);
    for (const bool onBoard : {true, false}) {
        SCOPED_TRACE(onBoard ? "a board with nothing picked" : "the home screen");
        if (onBoard) {
            openBoard();
        } else {
            model->setScreen(WendleModel::Screen::home());
            settle();
        }
        ASSERT_TRUE(model->marked().empty());
        ASSERT_FALSE(model->selection());
        link->show();
        link->raise();
        link->setFocus();
        ASSERT_TRUE(link->hasFocus());
        link->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("copied before"));
        item("Copy")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), address.toStdString());
    }
    // With no board, Select All is the text's too.
    link->deselect();
    item("Select All")->trigger();
    EXPECT_EQ(link->selectedText().toStdString(), address.toStdString());
}

}  // namespace

// "Add Another Card Like This" on a picked swatch opens the colour panel on
// the new one: reached by keys (its key, with the planning menus in the bar
// or not, or the Edit menu walked with keys) the panel takes the keyboard and
// Esc gives it back to the board; clicked, the panel floats beside the board
// and the keyboard stays there. The panel is up already, as the offscreen
// platform makes every window it first shows active.
TEST_F(PlanningMenusTest, AnotherSwatchFromTheKeyboardGivesItsColourPanelTheKeyboard) {
    openBoard();
    const QUuid swatch = model->cards().addCard(FreeKind::swatch, Point{700, 100}, id(1), std::nullopt, false);
    QColorDialog* panel = ColourPanel::shared().dialog();
    const auto putAway = qScopeGuard([panel] {
        panel->hide();
        settle();
    });
    BoardCanvas* canvas = boardView().canvas();
    QMenuBar* bar = window->menuBar();
    QMenu* edit = menus->editMenu();
    const auto openEdit = [&] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        return waitFor([&] { return edit->isVisible() && QApplication::activePopupWidget() == edit; });
    };
    const struct {
        const char* how;
        bool menusInBar;
        std::function<bool()> choose;
        bool takesKeyboard;
    } cases[] = {
        {"its key, the menus in the bar", true,
         [&] { return QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier), true; }, true},
        {"its key, the board's own", false,
         [&] { return QTest::keyClick(window->windowHandle(), Qt::Key_Return, Qt::ControlModifier), true; }, true},
        {"the Edit menu walked with keys", true,
         [&] {
             if (!openEdit()) return false;
             for (int press = 0; press < 30 && (!edit->activeAction() || edit->activeAction()->text() != "Add Another Card Like This"); ++press)
                 QTest::keyClick(edit->windowHandle(), Qt::Key_Down);
             if (!edit->activeAction() || edit->activeAction()->text() != "Add Another Card Like This") return false;
             QTest::keyClick(edit->windowHandle(), Qt::Key_Return);
             return true;
         },
         true},
        {"the Edit menu's item clicked", true,
         [&] {
             if (!openEdit()) return false;
             QAction* another = item("Add Another Card Like This");
             QTest::mouseClick(edit->windowHandle(), Qt::LeftButton, {}, edit->actionGeometry(another).center());
             return true;
         },
         false},
    };
    QUuid picked = swatch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        menus->setActive(c.menusInBar);
        panel->show();
        model->setSelection(picked);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        canvas->setFocus(Qt::TabFocusReason);
        settle();
        const std::size_t cards = model->boardHandle(id(1))->free.size();
        ASSERT_TRUE(c.choose());
        ASSERT_TRUE(waitFor([&] { return model->boardHandle(id(1))->free.size() == cards + 1; }));
        const FreeCard& made = model->boardHandle(id(1))->free.back();
        EXPECT_EQ(made.kind, FreeKind::swatch);
        EXPECT_EQ(model->selection(), std::optional<QUuid>(made.id));
        picked = made.id;
        ASSERT_TRUE(waitFor([&] { return panel->isVisible() && !QApplication::activePopupWidget(); }));
        settle();
        if (!c.takesKeyboard) {
            // (The offscreen platform leaves the closed menu the active window.)
            EXPECT_NE(QApplication::activeWindow(), panel) << "a click leaves the keyboard on the board";
            EXPECT_EQ(window->focusWidget(), static_cast<QWidget*>(canvas));
            continue;
        }
        ASSERT_TRUE(panelKeepsTheKeyboardTillEsc(*panel, *canvas));
    }
}

// The shortcuts sheet comes with "/" whichever character the layout makes of
// it with Shift ("?" where "?" is Shift+"/"), from the board and from a tool
// of the add bar; "?" typed in a note or in the search field is typed there.
TEST_F(PlanningMenusTest, TheShortcutsKeyIsTakenAsTheLayoutDeliversIt) {
    menus->setActive(true);
    openBoard();
    BoardCanvas* canvas = boardView().canvas();
    const auto sheet = [&] { return window->findChild<ShortcutsSheet*>(); };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool onATool;
    } presses[] = {{Qt::Key_Slash, Qt::NoModifier, false},
                   {Qt::Key_Question, Qt::ShiftModifier, false},
                   {Qt::Key_Slash, Qt::ShiftModifier, false},
                   {Qt::Key_Question, Qt::ShiftModifier, true}};
    for (const auto& p : presses) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(p.held, p.key)).toString().toStdString() + (p.onATool ? " on a tool" : ""));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* keyboard = p.onATool ? static_cast<QWidget*>(boardView().addBar()->tool(QStringLiteral("note"))) : canvas;
        keyboard->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), keyboard);
        QTest::keyClick(keyboard, p.key, p.held);
        ASSERT_TRUE(waitFor([&] { return sheet() && sheet()->isVisible(); }));
        QPointer<ShortcutsSheet> open(sheet());
        QTest::keyClick(open, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return open.isNull(); }));
    }
    EXPECT_TRUE(model->boardHandle(id(1))->free.size() == 2u) << "the tool's key added nothing";

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    RichEditor& editor = typeInNote();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Question, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(editor.document()->toPlainText(), "hello?");
    EXPECT_EQ(sheet(), nullptr);
    model->setEditing(std::nullopt);
    settle();
    canvas->setFocus();
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_F));
    ASSERT_NE(boardView().searchPanel(), nullptr);
    QLineEdit* field = boardView().searchPanel()->field();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(field));
    QTest::keyClick(field, Qt::Key_Question, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(field->text(), "?");
    EXPECT_EQ(sheet(), nullptr);
}

// A board away on the other computer cannot be changed here: every item that
// would change it is shown disabled; the items that
// only look (Copy, Select All, search, zoom) stay. A field typed in over it
// still takes its own edits. Taken back, the items are enabled again.
TEST_F(PlanningMenusTest, TheChangingItemsAreDisabledWhileTheBoardIsAway) {
    menus->setActive(true);
    openBoard();
    const QStringList changing{"Undo", "Redo", "Cut", "Paste", "Paste and Match Style", "Duplicate", "Delete",
                               "Add Another Card Like This"};
    QList<QAction*> changers;
    for (const QString& title : changing) changers << item(title);
    for (QMenu* menu : {menus->formatMenu(), menus->arrangeMenu()})
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) changers << action;
    const QList<QAction*> lookers{item("Copy"), item("Select All"), item("Search This Board"), item("Zoom In"),
                                  item("Zoom Out"), item("Show Whole Board")};
    ASSERT_FALSE(changers.contains(nullptr));
    ASSERT_FALSE(lookers.contains(nullptr));
    const auto expectEnabled = [](const QList<QAction*>& actions, bool enabled) {
        for (QAction* action : actions) EXPECT_EQ(action->isEnabled(), enabled) << action->text().toStdString();
    };
    pickThreeLooseCards();
    expectEnabled(changers, true);

    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    expectEnabled(changers, false);
    expectEnabled(lookers, true);
    boardView().canvas()->setFocus();
    // The search field has the keyboard: its own paste and undo are for it.
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_F));
    ASSERT_NE(boardView().searchPanel(), nullptr);
    QLineEdit* field = boardView().searchPanel()->field();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; }));
    settle();
    for (const char* title : {"Undo", "Redo", "Cut", "Paste", "Paste and Match Style", "Delete"})
        EXPECT_TRUE(item(QString::fromUtf8(title))->isEnabled()) << title;
    EXPECT_FALSE(item("Bold")->isEnabled());
    EXPECT_FALSE(item("Duplicate")->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
    EXPECT_EQ(field->text(), "hello");
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return boardView().searchPanel() == nullptr || !boardView().searchPanel()->isVisible(); }));
    boardView().canvas()->setFocus();
    settle();
    expectEnabled(changers, false);

    model->handoff().setAway(id(1), std::nullopt);
    settle();
    expectEnabled(changers, true);
    expectEnabled(lookers, true);
}

// Arrange's items can be chosen only when they would act, following the pick
// as it changes: Align with two loose cards picked (the marked ones and the
// selection; a card in a column does not count), Distribute with three.
// Enabled, they act from the bar and from their keys.
TEST_F(PlanningMenusTest, TheArrangeItemsCanBeChosenOnlyForAPickTheyArrange) {
    model->update(id(1), [](Board& b) {
        b.free.push_back(FreeCard(id(12), FreeKind::column, 600, 900, 240, QString()));
        FreeCard inColumn(id(13), FreeKind::note, 0, 0, 240, QStringLiteral("inside"));
        inColumn.parent = id(12);
        b.free.push_back(inColumn);
    });
    menus->setActive(true);
    openBoard();
    QList<QAction*> aligns, spreads;
    for (QAction* action : menus->arrangeMenu()->actions())
        if (!action->isSeparator()) (action->text().startsWith("Align") ? aligns : spreads) << action;
    ASSERT_EQ(aligns.size(), 6);
    ASSERT_EQ(spreads.size(), 2);
    struct Case {
        std::set<QUuid> marked;
        std::optional<QUuid> selected;
        bool aligns;
        bool spaces;
    };
    const std::vector<Case> table{
        {{}, std::nullopt, false, false},
        {{}, id(10), false, false},
        {{id(10), id(13)}, std::nullopt, false, false},
        {{id(10)}, id(11), true, false},
        {{id(10), id(11), id(13)}, std::nullopt, true, false},
        {{id(10), id(11), id(12)}, std::nullopt, true, true},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.marked.size() << " marked, selected " << c.selected.has_value());
        model->setMarked(c.marked);
        model->setSelection(c.selected);
        settle();
        for (QAction* action : aligns) EXPECT_EQ(action->isEnabled(), c.aligns) << action->text().toStdString();
        for (QAction* action : spreads) EXPECT_EQ(action->isEnabled(), c.spaces) << action->text().toStdString();
        if (c.aligns) continue;
        // Its key, reaching the board instead, moves nothing either (no nudge).
        const WendleModel::Boards before = model->boards();
        boardView().canvas()->setFocus();
        press(QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Left));
        settle();
        EXPECT_EQ(model->boards(), before);
    }

    // Three loose cards picked: Distribute Down chosen in the bar spaces them.
    const auto y = [&](int card) {
        for (const FreeCard& c : model->boardHandle(id(1))->free)
            if (c.id == id(card)) return c.y;
        return -1.0;
    };
    QMenuBar& bar = *window->menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menus->arrangeMenu()->menuAction()).center());
    ASSERT_TRUE(waitFor([&] { return QApplication::activePopupWidget() == menus->arrangeMenu(); }));
    QMenu& arrange = *menus->arrangeMenu();
    QTest::mouseClick(arrange.windowHandle(), Qt::LeftButton, {}, arrange.actionGeometry(spreads[1]).center());
    ASSERT_TRUE(waitFor([&] { return !QApplication::activePopupWidget(); }));
    settle();
    EXPECT_NE(y(11), 400) << "the middle card spaced between the others";
    EXPECT_EQ(y(10), 100);
    EXPECT_EQ(y(12), 900);
    // Their key lines them up on their left edges, one undo step.
    const std::size_t steps = undoSteps();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    boardView().canvas()->setFocus();
    ASSERT_TRUE(waitFor([&] { return boardView().canvas()->hasFocus(); }));
    press(QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Left));
    settle();
    for (const FreeCard& c : model->boardHandle(id(1))->free) {
        if (c.parent) continue;
        EXPECT_EQ(c.x, 100) << c.text.toStdString();
    }
    EXPECT_EQ(undoSteps(), steps + 1);
}
