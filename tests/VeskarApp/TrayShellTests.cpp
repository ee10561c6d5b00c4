// The shell and its tray item: shown from launch, a click opens the main
// window; without a tray a launch at login shows the window; the model's
// prompt hooks drop and put away the nudge.
#include "ShellFixture.h"

#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"

namespace {

bool shown(const QWidget* w) { return w && w->isVisible(); }

TEST_F(Shell, TrayItemAtLaunchAndItsClick) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    ASSERT_NE(d.menuBar(), nullptr);
    ASSERT_NE(d.menuBar()->item(), nullptr);
    EXPECT_TRUE(tray->visible);
    EXPECT_EQ(tray->toolTip, "Veskar");
    EXPECT_EQ(tray->icons.size(), 1u);
    EXPECT_FALSE(shown(d.mainWindow()));
    d.menuBar()->item()->activated();
    EXPECT_TRUE(shown(d.mainWindow()));
}

TEST_F(Shell, WithoutATrayALoginLaunchShowsTheWindow) {
    introDone(true);
    AppDelegate::Options o = options({"veskar", "--login"});
    o.statusItem = [](auto, auto, auto) { return std::unique_ptr<StatusItem>(); };
    AppDelegate& d = launch(std::move(o));
    EXPECT_EQ(d.menuBar()->item(), nullptr);
    EXPECT_TRUE(shown(d.mainWindow()));
}

TEST_F(Shell, PromptHooksDropAndPutAwayTheNudge) {
    introDone(true);
    AppDelegate& d = launch();
    d.model().hooks().hideSortPrompt(false);  // before any prompt: nothing
    EXPECT_EQ(d.menuBar()->prompt(), nullptr);
    d.model().hooks().showSortPrompt();
    OrbNudgePanel* nudge = d.menuBar()->prompt();
    ASSERT_NE(nudge, nullptr);
    EXPECT_TRUE(nudge->isVisible());
    EXPECT_EQ(nudge->phase(), OrbNudgePanel::Phase::floating);
    d.model().hooks().hideSortPrompt(true);
    EXPECT_EQ(nudge->phase(), OrbNudgePanel::Phase::opening);
    ASSERT_TRUE(runUntil([&] { return !nudge->isVisible(); }, 2000));
}

}  // namespace
