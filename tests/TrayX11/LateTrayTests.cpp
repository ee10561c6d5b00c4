// The desktop's tray coming after the program: at login the panel often
// starts a few seconds after it. Until a tray is there the program does what
// it does without one (the window at a login launch, the window for a card
// that needs the user); once a panel's X11 tray takes its selection the item
// is made and docks there, and the popover takes over. A panel restarted
// gets the item again. The same for a host of StatusNotifierItems whose
// watcher takes its name on the bus after the launch.
#include "FakeStatusWatcher.h"
#include "ShellFixture.h"
#include "StandInX11Tray.h"

#include "VeskarModel/MenuBarState.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include <QGuiApplication>

extern QString trayXvfbMissing;
extern std::string trayDisplay;

namespace {

class LateTray : public Shell {
protected:
    // Launched at login with the desktop's own tray, of which there is none yet.
    AppDelegate& launchBeforeAnyTray() {
        EXPECT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        EXPECT_EQ(QGuiApplication::platformName(), "xcb");
        EXPECT_FALSE(SystemTrayItem::trayAvailable());
        introDone(true);
        AppDelegate::Options o = options({"veskar", "--login"});
        o.statusItem = nullptr;
        AppDelegate& d = launch(std::move(o));
        EXPECT_EQ(d.menuBar()->item(), nullptr);
        return d;
    }
};

}  // namespace

TEST_F(LateTray, AnX11TrayThatComesAfterTheLaunchGetsTheItemAndKeepsItWhenThePanelRestarts) {
    AppDelegate& d = launchBeforeAnyTray();
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(d.mainWindow(), nullptr);
    EXPECT_TRUE(d.mainWindow()->isVisible()) << "no tray yet: the window, as on a desktop without one";

    StandInX11Tray panel(trayDisplay);
    ASSERT_TRUE(panel.start());
    ASSERT_TRUE(runUntil([&] { return !panel.docked().empty(); }, 30000)) << "the item never came to the tray";
    ASSERT_NE(d.menuBar()->item(), nullptr);
    EXPECT_TRUE(d.menuBar()->item()->isVisible());
    EXPECT_TRUE(d.menuBar()->shown().has_value()) << "drawn for the cards' state";
    EXPECT_EQ(panel.docked().size(), 1u);
    // From now on a card that needs the user gets the popover, not the window.
    ASSERT_NE(d.trayPopover(), nullptr);
    d.mainWindow()->hide();
    d.model().hooks().windows.needsAttention("CARD");
    EXPECT_TRUE(d.trayPopover()->isShown());
    EXPECT_FALSE(d.mainWindow()->isVisible());
    d.trayPopover()->closePopover();

    // The panel quits and starts again: the same item docks in the new tray.
    StatusItem* item = d.menuBar()->item();
    panel.stop();
    ASSERT_TRUE(panel.start());
    EXPECT_TRUE(runUntil([&] { return panel.docked().size() > 1; }, 30000)) << "the restarted tray got no item";
    EXPECT_EQ(d.menuBar()->item(), item);
}

// A panel that hosts StatusNotifierItems and starts after the program: once
// its watcher takes its name on the bus the item registers with it.
TEST_F(LateTray, AStatusNotifierWatcherThatComesAfterTheLaunchGetsTheItem) {
    AppDelegate& d = launchBeforeAnyTray();
    ASSERT_FALSE(HasFailure());

    FakeStatusWatcher watcher;
    ASSERT_TRUE(watcher.start()) << "the private session bus is not there";
    ASSERT_TRUE(runUntil([&] {
        const auto items = watcher.items();
        return items.size() == 1 && !items[0].toolTips.isEmpty();
    }, 30000)) << "the item never registered with the watcher";
    ASSERT_NE(d.menuBar()->item(), nullptr);
    EXPECT_NE(d.trayPopover(), nullptr);
    EXPECT_EQ(watcher.items()[0].toolTips.back(), MenuBarState::plain().toolTip());
}
