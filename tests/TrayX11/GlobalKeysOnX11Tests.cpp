// The global keys on the tests' X server as the program's windows name them:
// a key another program took first is not the program's, and the header's
// tip, the settings' shortcut rows and the sort window's title say so; a key
// it holds they name.
#include "GlobalKeysShown.h"
#include "OtherProgram.h"
#include "ShellFixture.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarUI/Kit/Look.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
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
