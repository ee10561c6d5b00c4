// Without X11 (offscreen here, a Wayland session alike) the program holds
// neither global key, though both are switched on with checks: no window
// names a key that would do nothing.
#include "GlobalKeysShown.h"
#include "ShellFixture.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarUI/Kit/Look.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

TEST_F(Shell, WithoutX11NoWindowNamesAGlobalKey) {
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    introDone(true);
    AppDelegate& d = launch();
    ASSERT_TRUE(d.hotKeys()->on());
    EXPECT_FALSE(d.hotKeys()->held(HotKeys::Key::sort));
    EXPECT_FALSE(d.hotKeys()->held(HotKeys::Key::openBoth));
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.sortTip, Look::plainTip("Sort downloads"));
    EXPECT_EQ(shown.keyCaps, (QStringList{"Not set", "Not set"}));
    EXPECT_FALSE(shown.sortTitleKey);
}
