// Every way to the settings window in the running program: Ctrl+, in the main
// window, the header's gear, the model's hook and "Contact support…" (before
// and after the window exists). Each shows the one settings window on its page.
#include "ShellFixture.h"

#include "VeskarUI/Settings/SettingsView.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

class SettingsShell : public Shell {
protected:
    int settingsWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "settingsWindow") ++n;
        return n;
    }
    SettingsView* view() {
        return delegate->settingsWindow() ? delegate->settingsWindow()->findChild<SettingsView*>() : nullptr;
    }
    QAction* support() { return delegate->mainWindow()->menuBar()->findChild<QAction*>("contactSupport"); }
};

TEST_F(SettingsShell, EveryRouteShowsTheOneWindowOnItsPage) {
    introDone(true);
    AppDelegate& d = launch();
    QMainWindow* main = d.mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    EXPECT_EQ(d.settingsWindow(), nullptr);

    // "Contact support…" before the window exists: made on the help page, flag cleared.
    support()->trigger();
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(d.settingsWindow()->isVisible());
    EXPECT_EQ(view()->shownPage(), SettingsPage::help());
    EXPECT_FALSE(d.model().settingsHelp().asked());
    EXPECT_EQ(view()->size(), QSize(500, 620));
    QWidget* window = d.settingsWindow();

    // Escape closes it; Ctrl+, in the main window shows the same window again.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    view()->setPage(SettingsPage::main());
    QApplication::setActiveWindow(main);
    QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(d.settingsWindow(), window);

    // Ctrl+W closes; the header's gear brings it back.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(view(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    auto* gear = main->findChild<QToolButton*>("settings");
    ASSERT_NE(gear, nullptr);
    QTest::mouseClick(gear, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view()->shownPage(), SettingsPage::main());

    // "Contact support…" while it shows another page moves it to help.
    view()->setPage(SettingsPage::backups());
    support()->trigger();
    EXPECT_TRUE(runUntil([&] { return view()->shownPage() == SettingsPage::help(); }));
    EXPECT_FALSE(d.model().settingsHelp().asked());
    d.model().hooks().windows.showSettings();
    EXPECT_EQ(settingsWindows(), 1);
}

}  // namespace
