#include "PlanningFixture.h"

#include "WendleCore/Board/Palette.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/DesktopColours.h"
#include "WendleUI/Search/SearchPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <algorithm>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The board screen over one blank board; the board's own menu opened as the
// user opens it and its items chosen by clicks.
class BoardMenuTest : public PlanningTest {
protected:
    void open(std::optional<QString> backdrop = {}, std::optional<Palette::Grid> grid = {}) {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.backdrop = std::move(backdrop);
        b.grid = grid;
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        m.colours().setColourHooks(desktopColourHooks());
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 900});
        view->showBoard(b.id);
        settle();
    }
    void TearDown() override {
        if (QMenu* menu = shownMenu()) menu->close();
        ColourPanel::shared().dialog()->hide();
        ColourPanel::close(ColourPanel::shared().target().value_or(QString()));
        settle();
    }
    BoardCanvas& canvas() const { return *view->canvas(); }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    std::size_t undoSteps() const {
        return PlanningFixture::undoSteps(*model, 1);
    }
    static QMenu* shownMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // A secondary click on the empty board at a viewport point.
    QMenu* rightClick(QPoint at) {
        QWidget* port = canvas().viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QApplication::sendEvent(port, &click);
        settle();
        return shownMenu();
    }
    static QAction* item(QMenu& menu, const QString& title) {
        for (QAction* action : menu.actions())
            if (action->text() == title) return action;
        return nullptr;
    }
    static QStringList titles(QMenu& menu) {
        QStringList shown;
        for (QAction* action : menu.actions()) shown << (action->isSeparator() ? QStringLiteral("—") : action->text());
        return shown;
    }
    // Follows the submenus of `path` and clicks its last item.
    static void choose(QMenu& menu, const QStringList& path) {
        QMenu* at = &menu;
        for (int i = 0; i < path.size() - 1; ++i) {
            QAction* sub = item(*at, path[i]);
            ASSERT_TRUE(sub && sub->menu()) << path[i].toStdString();
            sub->menu()->popup(at->mapToGlobal(at->actionGeometry(sub).topRight()));
            settle();
            at = sub->menu();
        }
        QAction* last = item(*at, path.last());
        ASSERT_NE(last, nullptr) << path.last().toStdString();
        ASSERT_TRUE(last->isEnabled()) << path.last().toStdString();
        QTest::mouseClick(at, Qt::LeftButton, {}, at->actionGeometry(last).center());
        settle();
    }
    // The Menu key on the canvas with nothing picked.
    QMenu* menuKey() {
        model->setEditing(std::nullopt);
        model->setMarked({});
        model->setSelection(std::nullopt);
        view->window()->activateWindow();
        canvas().setFocus();
        QTest::keyClick(&canvas(), Qt::Key_Menu);
        settle();
        return shownMenu();
    }
    QMenu* menuAt(Point pointer) {
        model->viewport().setPointer(pointer);
        return rightClick(canvas().viewportPoint(pointer).toPoint());
    }

    std::unique_ptr<BoardView> view;
};

TEST_F(BoardMenuTest, TheMenuGathersTheBoardCommandsInOrder) {
    open();
    QMenu* menu = rightClick({400, 300});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(*menu), (QStringList{"Undo", "Redo", "—", "Paste", "Select All", "—", "Add Note", "Add Heading",
                                          "Add To-do List", "Add Link", "Add Image…", "Add Video…", "Add Column",
                                          "Add Colour", "Add More", "—", "Search…", "Trash", "—", "Background",
                                          "Grid"}));
    EXPECT_EQ(titles(*item(*menu, "Add More")->menu()), (QStringList{"Place", "Talent", "Shot", "Board", "Line"}));
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    EXPECT_FALSE(item(*menu, "Undo")->isEnabled()) << "nothing to undo yet";
    EXPECT_FALSE(item(*menu, "Redo")->isEnabled());
    choose(*menu, {"Trash"});
    EXPECT_EQ(model->trash().trashFor(), std::optional<QUuid>(id(1))) << "even with the trash empty";
    model->trash().setTrashFor(std::nullopt);
    settle();
    choose(*rightClick({400, 300}), {"Search…"});
    EXPECT_TRUE(model->search().searching());
    ASSERT_NE(view->searchPanel(), nullptr);
    EXPECT_TRUE(view->searchPanel()->isVisible());
    model->search().setSearching(false);
    settle();

    // After one change Undo can be chosen, and it undoes.
    menu = rightClick({400, 300});
    choose(*menu, {"Add More", "Line"});
    EXPECT_TRUE(model->lines().lineMode());
    model->lines().setLineMode(false);
    model->cards().addCard(FreeKind::heading, Point{600, 600}, id(1));
    menu = rightClick({400, 300});
    ASSERT_TRUE(item(*menu, "Undo")->isEnabled());
    choose(*menu, {"Undo"});
    EXPECT_TRUE(shown().free.empty());
}

// A card comes where the pointer last rested: centred on it across, its top
// 30 points above it, never nearer the corner than 20.
TEST_F(BoardMenuTest, AddNoteLandsAtThePointer) {
    open();
    const struct {
        Point pointer;
        Point at;
    } cases[] = {{{500, 400}, {380, 370}}, {{30, 10}, {20, 20}}};
    for (const auto& c : cases) {
        QMenu* menu = menuAt(c.pointer);
        ASSERT_NE(menu, nullptr);
        choose(*menu, {"Add Note"});
        ASSERT_FALSE(shown().free.empty());
        const FreeCard& note = shown().free.back();
        EXPECT_EQ(note.kind, FreeKind::note);
        EXPECT_DOUBLE_EQ(note.x, c.at.x);
        EXPECT_DOUBLE_EQ(note.y, c.at.y);
        EXPECT_EQ(model->selection(), note.id);
        EXPECT_EQ(model->editing(), note.id);
        model->setEditing(std::nullopt);
        settle();
    }
}

// The board scrolled under a mouse that stood still: the note comes where
// the secondary click was, not where the board lay under the mouse before.
TEST_F(BoardMenuTest, AddNoteLandsWhereTheBoardWasClickedAfterItMoved) {
    open();
    model->viewport().setPointer(Point{1500, 1200});
    const QPoint click(400, 300);
    const Point under = canvas().boardPoint(QPointF(click));
    QMenu* menu = rightClick(click);
    ASSERT_NE(menu, nullptr);
    choose(*menu, {"Add Note"});
    ASSERT_EQ(shown().free.size(), 1u);
    EXPECT_DOUBLE_EQ(shown().free.back().x, std::max(under.x - 120, 20.0));
    EXPECT_DOUBLE_EQ(shown().free.back().y, std::max(under.y - 30, 20.0));
}

// The board's menu belongs to the whole canvas, sections included: a
// secondary click on a section's body opens it and adds where it was clicked,
// while the section's title strip keeps the section's own menu.
TEST_F(BoardMenuTest, ASecondaryClickOnASectionsBodyOpensTheBoardMenu) {
    open();
    model->updateQuietly(id(1), [](Board& b) {
        b.sections = {BoardSection(id(51), SectionKind::moodboard, QStringLiteral("Moodboard")),
                      BoardSection(id(52), SectionKind::idea, QStringLiteral("Idea"))};
    });
    model->setZoom(1);
    const SectionFrameMap frames = sectionFrames(shown().sections, shown());
    for (const int n : {51, 52}) {
        SCOPED_TRACE(n);
        const Rect f = frames.value(id(n));
        const Point body{f.minX() + 200, f.minY() + 300};
        model->setCamera(body);
        settle();
        const std::size_t before = shown().free.size();
        QMenu* menu = rightClick(canvas().viewportPoint(body).toPoint());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("boardMenu"));
        choose(*menu, {"Add Note"});
        ASSERT_EQ(shown().free.size(), before + 1);
        EXPECT_NEAR(shown().free.back().x, body.x - 120, 1);
        EXPECT_NEAR(shown().free.back().y, body.y - 30, 1);
        model->setEditing(std::nullopt);
        model->setSelection(std::nullopt);
        settle();

        menu = rightClick(canvas().viewportPoint({f.minX() + 200, f.minY() + 10}).toPoint());
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(item(*menu, QStringLiteral("Delete Section…")), nullptr);
        menu->close();
        settle();
    }
}

TEST_F(BoardMenuTest, TheMenuKeyOpensTheBoardMenuWhenNothingIsPicked) {
    open();
    const QUuid card = model->cards().addCard(FreeKind::heading, Point{600, 600}, id(1));
    QMenu* menu = menuKey();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "boardMenu");
    choose(*menu, {"Select All"});
    std::set<QUuid> picked = model->marked();
    if (model->selection()) picked.insert(*model->selection());
    EXPECT_TRUE(picked.count(card));
}

TEST_F(BoardMenuTest, BackgroundAndGridAreOneUndoStepEach) {
    open();
    QMenu* menu = rightClick({400, 300});
    ASSERT_NE(menu, nullptr);
    QStringList expected{"Usual  ✓"};
    for (std::size_t i = 0; i < Palette::backdrops().size(); ++i) {
        if (i == 6 || i == 12) expected << "—";
        expected << Palette::backdrops()[i].name;
    }
    expected << "—" << "Any colour…";
    EXPECT_EQ(titles(*item(*menu, "Background")->menu()), expected);
    EXPECT_EQ(titles(*item(*menu, "Grid")->menu()), (QStringList{"Dots  ✓", "Lines", "None"}));

    const QString sage = Palette::backdrops()[9].name;
    choose(*menu, {"Background", sage});
    EXPECT_EQ(shown().backdrop, Palette::backdrops()[9].key);
    choose(*rightClick({400, 300}), {"Grid", "Lines"});
    EXPECT_EQ(shown().grid, Palette::Grid::lines);
    menu = rightClick({400, 300});
    EXPECT_EQ(titles(*item(*menu, "Grid")->menu()), (QStringList{"Dots", "Lines  ✓", "None"}));
    EXPECT_TRUE(item(*item(*menu, "Background")->menu(), sage + "  ✓"));
    choose(*menu, {"Grid", "Dots"});
    EXPECT_EQ(shown().grid, std::nullopt) << "dots are stored as nothing";
    EXPECT_EQ(undoSteps(), 3u);
    // Choosing what is already chosen changes nothing and records nothing.
    choose(*rightClick({400, 300}), {"Grid", "Dots  ✓"});
    EXPECT_EQ(undoSteps(), 3u);
    model->undo();
    EXPECT_EQ(shown().grid, Palette::Grid::lines);
    model->undo();
    EXPECT_EQ(shown().grid, std::nullopt);
    EXPECT_EQ(shown().backdrop, Palette::backdrops()[9].key);
    choose(*rightClick({400, 300}), {"Background", "Usual"});
    EXPECT_EQ(shown().backdrop, std::nullopt);
}

// A colour of the board's own is marked on "Any colour…", the panel opens on
// it, and a drag of colours is one undo step.
TEST_F(BoardMenuTest, AnyColourStreamsIntoOneUndoStep) {
    open(QStringLiteral("#1A2B3C"));
    QMenu* menu = rightClick({400, 300});
    ASSERT_NE(menu, nullptr);
    QMenu* background = item(*menu, "Background")->menu();
    EXPECT_EQ(titles(*background).first(), "Usual");
    EXPECT_EQ(titles(*background).last(), "Any colour…  ✓");
    choose(*menu, {"Background", "Any colour…  ✓"});
    QColorDialog* panel = ColourPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Board background");
    EXPECT_EQ(panel->currentColor(), QColor(0x1A, 0x2B, 0x3C));
    EXPECT_EQ(undoSteps(), 0u);
    panel->setCurrentColor(QColor(255, 0, 0));
    panel->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(shown().backdrop, "#0000FF");
    EXPECT_EQ(undoSteps(), 1u);
    model->undo();
    EXPECT_EQ(shown().backdrop, "#1A2B3C");
}

}  // namespace

// Opened with the Menu key while the pointer last rested out of sight (over
// another part of the board, or another board), the menu shows in the middle
// of the canvas, and so does the card it adds.
TEST_F(BoardMenuTest, TheMenuKeysCardsComeWhereItsMenuShows) {
    open();
    model->viewport().setPointer({6000, 5000});
    QMenu* menu = menuKey();
    ASSERT_NE(menu, nullptr);
    const QPoint middle = canvas().viewport()->rect().center();
    choose(*menu, {"Add Note"});
    ASSERT_EQ(shown().free.size(), 1u);
    const FreeCard& note = shown().free.back();
    const QRectF seen = canvas().mapToScene(canvas().viewport()->rect()).boundingRect();
    EXPECT_TRUE(seen.contains(QRectF(note.x, note.y, note.width, 60))) << note.x << ", " << note.y;
    const Point at = canvas().boardPoint(QPointF(middle));
    EXPECT_DOUBLE_EQ(note.x, at.x - 120);
    EXPECT_DOUBLE_EQ(note.y, at.y - 30);
}

// "Add Colour" reached with the Menu key and the arrows: the swatch comes
// where the menu's note would, in the middle of the canvas, and its colour
// panel takes the keyboard, as a new note does by opening for typing; Esc
// gives it back to the board. Clicked, the panel floats beside the board and
// the keyboard stays there. The panel is up already, as the offscreen
// platform makes every window it first shows active.
TEST_F(BoardMenuTest, AddColourPickedWithKeysGivesItsPanelTheKeyboard) {
    open();
    QColorDialog* panel = ColourPanel::shared().dialog();
    model->viewport().setPointer({6000, 5000});
    for (const bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "picked with keys" : "clicked");
        panel->show();
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QMenu* menu = menuKey();
        ASSERT_NE(menu, nullptr);
        const QPoint middle = canvas().viewport()->rect().center();
        const std::size_t cards = shown().free.size();
        if (byKeys) {
            for (int press = 0; press < 30 && (!menu->activeAction() || menu->activeAction()->text() != "Add Colour"); ++press)
                QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
            ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == "Add Colour");
            QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
        } else {
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item(*menu, "Add Colour")).center());
        }
        ASSERT_TRUE(waitFor([&] { return shown().free.size() == cards + 1 && !shownMenu(); }));
        const FreeCard& swatch = shown().free.back();
        EXPECT_EQ(swatch.kind, FreeKind::swatch);
        const Point at = canvas().boardPoint(QPointF(middle));
        EXPECT_DOUBLE_EQ(swatch.x, at.x - 70);
        EXPECT_DOUBLE_EQ(swatch.y, at.y - 30);
        EXPECT_EQ(model->selection(), std::optional<QUuid>(swatch.id));
        EXPECT_EQ(model->editing(), std::nullopt);
        ASSERT_TRUE(panel->isVisible());
        settle();
        if (!byKeys) {
            EXPECT_EQ(QApplication::activeWindow(), view.get()) << "a click leaves the keyboard on the board";
            EXPECT_EQ(QApplication::focusWidget(), &canvas());
            continue;
        }
        ASSERT_TRUE(panelKeepsTheKeyboardTillEsc(*panel, canvas()));
        model->setSelection(std::nullopt);
    }
}
