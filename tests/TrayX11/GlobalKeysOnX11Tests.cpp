// The global keys on the tests' X server as the program's windows name them:
// a key another program took first is not the program's, and the header's
// tip, the settings' shortcut rows and the sort window's title say so; a key
// it holds they name, also one another program holds only with Caps Lock on;
// and open windows follow a key's hold as it changes.
#include "GlobalKeysShown.h"
#include "OtherProgram.h"
#include "ShellFixture.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarUI/Kit/Look.h"

#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <string>

extern QString trayXvfbMissing;
extern std::string trayDisplay;

namespace {

class GlobalKeysOnX11 : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(other.ok()) << "no second connection to the X server";
        introDone(true);
    }
    OtherProgram other{trayDisplay};
};

}  // namespace

TEST_F(GlobalKeysOnX11, AKeyAnotherProgramHoldsIsNotSet) {
    ASSERT_TRUE(other.holdKey('b'));
    AppDelegate& d = launch();
    ASSERT_TRUE(d.hotKeys()->on());
    EXPECT_FALSE(d.hotKeys()->held(HotKeys::Key::sort));
    EXPECT_TRUE(d.hotKeys()->held(HotKeys::Key::openBoth));
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.sortTip, Look::plainTip("Sort downloads"));
    EXPECT_EQ(shown.keyCaps, (QStringList{"Ctrl+Alt+O", "Not set"}));
    EXPECT_FALSE(shown.sortTitleKey);
    ASSERT_EQ(shown.keyTips.size(), 2);
    EXPECT_EQ(shown.keyTips[1], Look::plainTip("Another program holds Ctrl+Alt+B. To use a key of your own, bind "
                                               "\"veskar --sort\" to it in your desktop's keyboard settings."));
}

// With checks off neither key is asked for: the rows say checks are off, not
// that another program holds the key, also with one holding Ctrl+Alt+B.
TEST_F(GlobalKeysOnX11, WithChecksOffTheRowsSaySo) {
    ASSERT_TRUE(other.holdKey('b'));
    AppDelegate& d = launch();
    d.model().checksOff().setChecks(false);
    ASSERT_FALSE(d.hotKeys()->on());
    EXPECT_EQ(d.hotKeys()->hold(HotKeys::Key::sort), HotKeys::Hold::notAsked);
    EXPECT_EQ(d.model().globalKeys().hold(GlobalKeys::Key::sort), GlobalKeys::Hold::notAsked);
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.keyCaps, (QStringList{"Not set", "Not set"}));
    EXPECT_EQ(shown.keyTips, (QStringList{Look::plainTip("Veskar checks are off. Ctrl+Alt+O works only while they're on."),
                                          Look::plainTip("Veskar checks are off. Ctrl+Alt+B works only while they're on.")}));
}

TEST_F(GlobalKeysOnX11, KeysTheProgramHoldsAreNamed) {
    AppDelegate& d = launch();
    ASSERT_TRUE(d.hotKeys()->held(HotKeys::Key::sort));
    ASSERT_TRUE(d.hotKeys()->held(HotKeys::Key::openBoth));
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.sortTip, Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    EXPECT_EQ(shown.keyCaps, (QStringList{"Ctrl+Alt+O", "Ctrl+Alt+B"}));
    EXPECT_TRUE(shown.sortTitleKey);
}

// Another program holds Ctrl+Alt+B only with Caps Lock on: the plain key is
// the program's and fires, so every window names it.
TEST_F(GlobalKeysOnX11, AKeyAnotherProgramHoldsOnlyWithALockOnIsNamed) {
    ASSERT_TRUE(other.holdKey('b', XCB_MOD_MASK_LOCK));
    AppDelegate& d = launch();
    ASSERT_TRUE(d.hotKeys()->held(HotKeys::Key::sort));
    EXPECT_TRUE(d.model().globalKeys().held(GlobalKeys::Key::sort));
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.sortTip, Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
    EXPECT_EQ(shown.keyCaps, (QStringList{"Ctrl+Alt+O", "Ctrl+Alt+B"}));
    EXPECT_TRUE(shown.sortTitleKey);
}

// The key comes free and is grabbed again (checks off and on): the settings
// page, the sort window's title and the header's tip, all open, name it.
TEST_F(GlobalKeysOnX11, OpenWindowsFollowAKeysHold) {
    ASSERT_TRUE(other.holdKey('b'));
    AppDelegate& d = launch();
    AppModel& m = d.model();
    const GlobalKeysShown before(d);
    ASSERT_EQ(before.keyCaps, (QStringList{"Ctrl+Alt+O", "Not set"}));
    ASSERT_FALSE(before.sortTitleKey);
    ASSERT_NE(SortWindow::existing(m), nullptr);
    const auto caps = [&] {
        QStringList texts;
        for (QLabel* cap : d.settingsWindow()->findChildren<QLabel*>("keyCap")) texts << cap->text();
        return texts;
    };
    const auto titleKey = [&] {
        SortWindow* sort = SortWindow::existing(m);
        auto* view = sort ? sort->findChild<SortDownloadsView*>() : nullptr;
        return view && view->shortcut()->isVisibleTo(view);
    };
    const auto headerTip = [&] { return d.mainWindow()->findChild<QToolButton*>("sortDownloads")->toolTip(); };

    other.letGoOfKeys();
    m.checksOff().setChecks(false);
    ASSERT_FALSE(d.hotKeys()->on());
    m.checksOff().setChecks(true);
    ASSERT_TRUE(d.hotKeys()->held(HotKeys::Key::sort));
    EXPECT_TRUE(runUntil([&] { return caps() == QStringList{"Ctrl+Alt+O", "Ctrl+Alt+B"}; })) << caps().join(',').toStdString();
    EXPECT_TRUE(titleKey());
    EXPECT_EQ(headerTip(), Look::plainTip("Sort downloads (Ctrl+Alt+B from anywhere)"));
}
