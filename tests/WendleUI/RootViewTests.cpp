#include "PlanningFixture.h"
#include "TabRound.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectsPage.h"
#include "WendleUI/Layouts/NewProjectSheet.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/RootView/Sidebar.h"
#include "WendleUI/RootView/TitleStripReader.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/SettingsView/PageRow.h"
#include "WendleUI/SettingsView/SettingsMainPage.h"
#include "WendleUI/SettingsView/SettingsView.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;
using Kind = WendleModel::Screen::Kind;

namespace {

class RootViewTest : public PlanningTest {};

TEST_F(RootViewTest, TheScreenChoosesTheContent) {
    WendleModel& m = makeModel({board(1, QStringLiteral("Launch film"))});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    struct Case {
        WendleModel::Screen screen;
        bool sidebar;
        Kind shownAfter;
        const char* page;  // the object name of the page shown, or the accessible name
    };
    const Case cases[] = {
        {{Kind::layouts, {}}, true, Kind::layouts, "layoutsView"},
        {{Kind::shared, {}}, true, Kind::shared, "Shared with clients"},
        {{Kind::settings, {}}, true, Kind::settings, "settingsView"},
        {WendleModel::Screen::home(), true, Kind::home, "homeView"},
        {WendleModel::Screen::board(id(1)), false, Kind::board, "boardView"},
        {WendleModel::Screen::board(id(99)), true, Kind::home, "homeView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        m.setScreen(c.screen);
        ASSERT_TRUE(waitFor([&] { return m.screen().kind == c.shownAfter && view.sidebarShown() == c.sidebar; }));
        QWidget* page = view.shownPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->objectName() == QLatin1String(c.page) || page->accessibleName() == QLatin1String(c.page));
        EXPECT_EQ(view.sidebar()->isVisible(), c.sidebar);
    }
}

TEST_F(RootViewTest, TheSettingsScreenOpensOnItsMainPage) {
    WendleModel& m = makeModel({board(1, QStringLiteral("Launch film"))});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    // Away to another page, or to a board (which leaves the page beneath as it was).
    for (const WendleModel::Screen away : {WendleModel::Screen::home(), WendleModel::Screen::board(id(1))}) {
        SCOPED_TRACE(int(away.kind));
        m.setScreen({Kind::settings, {}});
        settle();
        auto* settings = qobject_cast<SettingsView*>(view.shownPage());
        ASSERT_NE(settings, nullptr);
        QTest::mouseClick(settings->mainPage()->writingRow(), Qt::LeftButton);
        EXPECT_EQ(settings->page(), SettingsView::Page::writing);
        m.setScreen(away);
        settle();
        ASSERT_EQ(view.sidebarShown(), away.kind != Kind::board);
        m.setScreen({Kind::settings, {}});
        settle();
        EXPECT_EQ(view.shownPage(), settings);
        EXPECT_EQ(settings->page(), SettingsView::Page::main);
    }
}

TEST_F(RootViewTest, TheBoardScreenNamesTheBoardAndLeadsBackHome) {
    WendleModel& m = makeModel({board(1, QStringLiteral("<b>Launch</b> film"))});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    m.setScreen(WendleModel::Screen::board(id(1)));
    settle();
    auto* page = qobject_cast<BoardView*>(view.shownPage());
    ASSERT_NE(page, nullptr);
    // A title that looks like markup reads literally.
    EXPECT_EQ(page->accessibleName(), QStringLiteral("<b>Launch</b> film"));
    EXPECT_EQ(page->topBar()->titleLabel()->textFormat(), Qt::PlainText);
    QTest::mouseClick(page->topBar()->homeButton(), Qt::LeftButton);
    EXPECT_EQ(m.screen().kind, Kind::home);
    EXPECT_TRUE(view.sidebarShown());
}

// Line mode belongs to the board it was turned on for: however the page
// changes, by a sidebar row or a project card as by the Home button, the
// next board does not open drawing lines.
TEST_F(RootViewTest, EveryWayToAnotherPageEndsLineMode) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two"))});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    struct Case {
        const char* way;
        WendleModel::Screen from;
        std::function<void()> click;
        WendleModel::Screen to;
    };
    const Case cases[] = {
        {"the Projects row", {Kind::settings, {}}, [&] { QTest::mouseClick(view.sidebar()->projectsRow(), Qt::LeftButton); },
         WendleModel::Screen::home()},
        {"a project card", WendleModel::Screen::home(),
         [&] {
             auto* home = qobject_cast<HomeView*>(view.shownPage());
             ASSERT_NE(home, nullptr);
             ProjectGrid& grid = *home->projectsPage()->grid();
             const QRect card = grid.cardRect(id(2));
             ASSERT_TRUE(card.isValid());
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, card.center());
         },
         WendleModel::Screen::board(id(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        m.setScreen(c.from);
        ASSERT_TRUE(waitFor([&] { return view.sidebarShown(); }));
        settle();
        m.lines().setLineMode(true);  // as a board left some other way would leave it
        c.click();
        ASSERT_EQ(m.screen(), c.to);
        EXPECT_FALSE(m.lines().lineMode());
    }
}

TEST_F(RootViewTest, OneDialogAtATimeInOrderAndNoneLost) {
    WendleModel& m = makeModel();
    WendleRootView view(m);
    showAt(view, {1100, 680});

    // Both asked at once: the earlier in the order shows, the alert waits.
    m.setProblem(QStringLiteral("That layout couldn't be saved."));
    m.layouts().setNewProject(NewProjectDraft{});
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() != nullptr; }));
    EXPECT_EQ(view.presenter().presentedName(), QStringLiteral("newProject"));
    EXPECT_NE(qobject_cast<NewProjectSheet*>(view.presenter().presented()), nullptr);
    EXPECT_EQ(view.presenter().presented()->windowModality(), Qt::WindowModal);

    // The user dismisses it: its request is cleared and the alert follows.
    view.presenter().presented()->reject();
    EXPECT_FALSE(m.layouts().newProject());
    ASSERT_TRUE(waitFor([&] { return view.presenter().presentedName() == QStringLiteral("problem"); }));
    auto* alert = qobject_cast<QMessageBox*>(view.presenter().presented());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Veskar Wendle"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("That layout couldn't be saved."));
    // Its title reads whole in a title bar beside the window manager's buttons.
    ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
    EXPECT_GE(alert->width(), QFontMetrics(alert->font()).horizontalAdvance(alert->windowTitle()) + 200);
    QTest::mouseClick(alert->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(m.problem());
    settle();
    EXPECT_EQ(view.presenter().presented(), nullptr);

    // A message that looks like markup (a file name, a reason) reads as written, with no link to follow.
    const QString marked = QStringLiteral("Couldn't save: <b>Launch</b> <a href=\"https://example.com\">film</a>.pdf");
    m.setProblem(marked);
    ASSERT_TRUE(waitFor([&] { return view.presenter().presentedName() == QStringLiteral("problem"); }));
    alert = qobject_cast<QMessageBox*>(view.presenter().presented());
    ASSERT_NE(alert, nullptr);
    int lines = 0;
    for (const QLabel* line : alert->findChildren<QLabel*>()) {
        if (line->text() != marked) continue;
        ++lines;
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        EXPECT_FALSE(line->openExternalLinks());
    }
    EXPECT_EQ(lines, 1);
    alert->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; }));
    EXPECT_FALSE(m.problem());

    // Code clearing a request closes its dialog.
    m.layouts().setNewProject(NewProjectDraft{});
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() != nullptr; }));
    m.layouts().setNewProject(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; }));
}

// Tab stops only where a control shows that it has the keyboard: the
// scrolling around a page's controls is never a stop of its own, nor where
// the keyboard lands when the Shot list tab takes the canvas's place.
TEST_F(RootViewTest, TabStopsAtControlsNeverAtThePagesScrolling) {
    WendleModel& m = makeModel({board(1, QStringLiteral("Launch film"))});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto aControl = [](QWidget* w) { return w && w->isVisible() && !qobject_cast<QScrollArea*>(w); };
    struct Case {
        const char* place;
        // Opens the place and gives the keyboard to its first control: the window Tab goes round in.
        std::function<QWidget*()> open;
    };
    // A screen of the sidebar, Tab going on from its first row.
    const auto screen = [&](Kind kind) {
        return [&, kind]() -> QWidget* {
            m.setScreen({kind, {}});
            settle();
            view.sidebar()->projectsRow()->setFocus(Qt::TabFocusReason);
            return &view;
        };
    };
    const Case cases[] = {
        {"the layouts screen", screen(Kind::layouts)},
        {"the shared screen", screen(Kind::shared)},
        {"the new project sheet",
         [&]() -> QWidget* {
             m.setScreen(WendleModel::Screen::home());
             m.layouts().setNewProject(NewProjectDraft{});
             if (!waitFor([&] { return view.presenter().presented() != nullptr; })) return nullptr;
             QDialog* sheet = view.presenter().presented();
             if (!QTest::qWaitForWindowActive(sheet)) return nullptr;
             settle();
             return sheet;
         }},
        {"the shot list tab",
         [&]() -> QWidget* {
             m.setScreen(WendleModel::Screen::board(id(1)));
             settle();
             auto* page = qobject_cast<BoardView*>(view.shownPage());
             if (!page) return nullptr;
             page->canvas()->setFocus(Qt::TabFocusReason);
             if (!page->canvas()->hasFocus()) return nullptr;
             m.setTab(WendleModel::BoardTab::shots);
             settle();
             QWidget* landed = QApplication::focusWidget();
             EXPECT_TRUE(aControl(landed) && page->shotList()->isAncestorOf(landed))
                 << (landed ? landed->metaObject()->className() : "no widget");
             return &view;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        QWidget* within = c.open();
        ASSERT_NE(within, nullptr);
        const auto reached = tabRound(*within, false, 12);
        ASSERT_TRUE(reached);
        for (QWidget* stop : *reached) EXPECT_TRUE(aControl(stop)) << stop->metaObject()->className();
        if (QDialog* sheet = view.presenter().presented()) {
            sheet->reject();
            // This platform gives the keyboard back to no window: the window takes it.
            view.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        }
        settle();
    }
}

TEST(TitleStripReader, MeasuresOnlyAStripOverAFullScreenWindow) {
    using Facts = TitleStripReader::Facts;
    const QRectF window(0, 0, 1440, 900);  // y grows upwards: its top edge is at 900
    Facts full;
    full.hasWindow = full.fullScreen = full.hasToolbar = true;
    full.window = window;
    full.strip = QRectF(0, 850, 1440, 52);
    struct Case {
        const char* name;
        std::function<void(Facts&)> change;
        double height;
    };
    const Case cases[] = {
        {"menu bar always shown", [](Facts&) {}, 50},
        {"not in full screen", [](Facts& f) { f.fullScreen = false; }, 0},
        {"no window", [](Facts& f) { f.hasWindow = false; }, 0},
        {"menu bar and toolbar hide", [](Facts& f) { f.menuBarHides = f.toolbarHides = true; }, 0},
        {"menu bar hides, no toolbar", [](Facts& f) { f.menuBarHides = true, f.hasToolbar = false; }, 0},
        {"menu bar hides, toolbar stays", [](Facts& f) { f.menuBarHides = true; }, 50},
        {"strip reaching far down", [](Facts& f) { f.strip = QRectF(0, 600, 1440, 300); }, 120},
        {"strip above the window", [](Facts& f) { f.strip = QRectF(0, 900, 1440, 40); }, 0},
        {"strip beside the window", [](Facts& f) { f.strip = QRectF(1440, 850, 300, 52); }, 0},
        {"no strip window", [](Facts& f) { f.strip.reset(); }, 0},
    };
    for (const Case& c : cases) {
        Facts f = full;
        c.change(f);
        EXPECT_DOUBLE_EQ(TitleStripReader::height(f), c.height) << c.name;
    }
    EXPECT_EQ(TitleStripReader::forThisDesktop(), 0);
}

}  // namespace
