// Without X11 (offscreen here, a Wayland session alike) the program holds
// neither global key, though both are switched on with checks: no window
// names a key that would do nothing, and the settings' rows say the desktop
// lets none be held, not that another program holds them or checks are off.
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
    EXPECT_EQ(d.hotKeys()->hold(HotKeys::Key::sort), HotKeys::Hold::notPossible);
    EXPECT_EQ(d.hotKeys()->hold(HotKeys::Key::openBoth), HotKeys::Hold::notPossible);
    EXPECT_EQ(d.model().globalKeys().hold(GlobalKeys::Key::sort), GlobalKeys::Hold::notPossible);
    const GlobalKeysShown shown(d);
    EXPECT_EQ(shown.sortTip, Look::plainTip("Sort downloads"));
    EXPECT_EQ(shown.keyCaps, (QStringList{"Not set", "Not set"}));
    EXPECT_FALSE(shown.sortTitleKey);
    EXPECT_EQ(shown.keyTips,
              (QStringList{Look::plainTip("Veskar can't hold Ctrl+Alt+O on this desktop. To use a key of your own, "
                                          "bind \"veskar --open-both\" to it in your desktop's keyboard settings."),
                           Look::plainTip("Veskar can't hold Ctrl+Alt+B on this desktop. To use a key of your own, "
                                          "bind \"veskar --sort\" to it in your desktop's keyboard settings.")}));
}
