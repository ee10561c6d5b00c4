// The real tray item on a panel that hosts StatusNotifierItems: a stand-in
// watcher on the private session bus sees it register, change its pixmap and
// tooltip as the cards' rounded state changes, and leave when it is hidden;
// without any tray a launch at login shows the main window.
#include "FakeStatusWatcher.h"
#include "ShellFixture.h"

#include "VeskarModel/MenuBarState.h"
#include "VeskarUI/Kit/DesktopLook.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QGuiApplication>

extern QString trayXvfbMissing;

namespace {

class StatusNotifierTray : public ModelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(watcher.start()) << "the private session bus is not there";
    }
    // A plugged-in card whose one file is (or is not) on the working drive.
    void card(AppModel& m, Status status) {
        if (StandInDrives::records(m).empty()) {
            StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "C1", "Card A", DriveRole::card));
            StandInDrives::mounts(m)["C1"] = space.volumeRoot() + "/Card A";
            m.standInChanged(AppModel::Field::mounts);
        }
        Check1Result r;
        r.target = "Work";
        r.targetPluggedIn = true;
        Check1Result::File f;
        f.path = "A.MOV";
        f.size = 1000;
        f.status = status;
        f.day = "2024-05-03";
        r.files = {f};
        setCheck(m, "C1", r);
    }
    // The one item the watcher knows, once what it has read of it fits.
    std::optional<FakeStatusWatcher::Item> itemWhen(const std::function<bool(const FakeStatusWatcher::Item&)>& fits) {
        std::optional<FakeStatusWatcher::Item> out;
        runUntil([&] {
            const auto items = watcher.items();
            if (items.size() == 1 && !items[0].icons.empty() && !items[0].toolTips.isEmpty() && fits(items[0]))
                out = items[0];
            return out.has_value();
        });
        return out;
    }

    FakeStatusWatcher watcher;
};

}  // namespace

TEST_F(StatusNotifierTray, TheItemRegistersFollowsTheCardsAndLeavesWhenHidden) {
    ASSERT_TRUE(SystemTrayItem::trayAvailable());
    AppModel& m = start();
    auto tray = std::make_unique<SystemTrayItem>(SystemTrayItem::Menu{[] {}, [] {}, [] {}, {}});
    SystemTrayItem* item = tray.get();
    // A desktop that answers nothing: a light panel.
    DesktopLook light{QDBusConnection(QStringLiteral("no bus")), QString()};
    MenuBarController bar(m, std::move(tray), NudgePrompt{}, &light);
    const auto first = itemWhen([](const FakeStatusWatcher::Item& i) {
        return i.toolTips.back() == MenuBarState::plain().toolTip();
    });
    ASSERT_TRUE(first);
    const QImage plainIcon = first->icons.back();
    EXPECT_FALSE(plainIcon.isNull());
    EXPECT_EQ(first->icons.front(), plainIcon) << "it came with its icon";

    // A card with a file missing from the working drive: the red ring.
    card(m, Status::red);
    ASSERT_TRUE(runUntil([&] { return bar.shown() == MenuBarState::missing(); }));
    const auto red = itemWhen([&](const FakeStatusWatcher::Item& i) {
        return i.toolTips.back() == MenuBarState::missing().toolTip() && i.icons.back() != plainIcon;
    });
    ASSERT_TRUE(red);
    const QImage redIcon = red->icons.back();

    // Backed up: the green dot (popped, so more pixmaps come) and its tooltip.
    card(m, Status::green);
    ASSERT_TRUE(runUntil([&] { return bar.shown() == MenuBarState::backed(); }));
    ASSERT_TRUE(itemWhen([&](const FakeStatusWatcher::Item& i) {
        return i.toolTips.back() == "Backed up" && i.icons.back() != redIcon;
    }));
    EXPECT_FALSE(watcher.items()[0].left);

    item->setVisible(false);
    EXPECT_TRUE(runUntil([&] {
        const auto items = watcher.items();
        return items.size() == 1 && items[0].left;
    }));
}

// On a desktop with no tray at all (no watcher, no X11 tray), a launch at
// login that would show only the tray item shows the main window.
TEST_F(Shell, WithNoTrayOnTheDesktopALoginLaunchShowsTheWindow) {
    ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
    ASSERT_FALSE(SystemTrayItem::trayAvailable());
    introDone(true);
    AppDelegate::Options o = options({"veskar", "--login"});
    o.statusItem = nullptr;
    AppDelegate& d = launch(std::move(o));
    EXPECT_EQ(d.menuBar()->item(), nullptr);
    EXPECT_EQ(d.trayPopover(), nullptr);
    ASSERT_NE(d.mainWindow(), nullptr);
    EXPECT_TRUE(d.mainWindow()->isVisible());
}
