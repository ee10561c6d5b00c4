// The planning area's menus are in the menu bar only while that area is in
// front of the active main window.
#include "ShellFixture.h"

#include "VeskarApp/Wendle/PlanningSettingsWindow.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "WendleUI/RootView/WendleMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlanningMenusShell : public Shell {
protected:
    // Whether the bar shows the Format and Arrange menus and the planning Edit menu.
    static bool planningMenusIn(QMenuBar& bar, const wendle::WendleMenus& menus) {
        const QList<QAction*> top = bar.actions();
        const bool format = top.contains(menus.formatMenu()->menuAction());
        const bool arrange = top.contains(menus.arrangeMenu()->menuAction());
        const bool edit = top.contains(menus.editMenu()->menuAction());
        EXPECT_TRUE(format == arrange && arrange == edit) << format << arrange << edit;
        return format && menus.isActive();
    }
};

TEST_F(PlanningMenusShell, ThePlanningMenusFollowTheAreaAndTheActiveWindow) {
    introDone(true);
    launch();
    QMainWindow* window = delegate->mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* menus = window->centralWidget()->findChild<wendle::WendleMenus*>();
    ASSERT_NE(menus, nullptr);
    QMenuBar& bar = *window->menuBar();
    Wendle& wendle = delegate->wendle();
    EXPECT_TRUE(wendle.windowInFront());
    EXPECT_FALSE(planningMenusIn(bar, *menus));  // the offload area, in front

    wendle.setArea(Wendle::Area::wendle);
    EXPECT_TRUE(planningMenusIn(bar, *menus));
    EXPECT_EQ(menus->formatMenu()->title(), QStringLiteral("Format"));
    EXPECT_EQ(menus->arrangeMenu()->title(), QStringLiteral("Arrange"));

    // Another window in front (the planning settings) takes them away; the main window again brings them back.
    wendle.openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wendle.settingsWindow()));
    EXPECT_FALSE(wendle.windowInFront());
    EXPECT_FALSE(planningMenusIn(bar, *menus));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(wendle.windowInFront());
    EXPECT_TRUE(planningMenusIn(bar, *menus));

    // The offload area's own settings window too, and the offload area itself.
    delegate->showSettingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(delegate->settingsWindow()));
    EXPECT_FALSE(planningMenusIn(bar, *menus));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(planningMenusIn(bar, *menus));
    wendle.setArea(Wendle::Area::veskar);
    EXPECT_FALSE(planningMenusIn(bar, *menus));
}

}  // namespace
