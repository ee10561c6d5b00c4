#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarCore/Browse/FileManagerScript.h"
#include "VeskarUI/ScriptRunner.h"
#include "VeskarUI/WindowPlacer.h"
#include "X11Display.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

using namespace TestX11;

TEST(WindowPlacement, TheTwoNewWindowsTakeTheTwoHalves) {
    PrivateDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "Xvfb could not be started here, so no X11 display to place windows on";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::unsetenv("XDG_SESSION_TYPE");

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString volumes = tmp.path() + "/volumes";
    ASSERT_TRUE(QDir().mkpath(volumes + "/CARD/DCIM"));
    ASSERT_TRUE(QDir().mkpath(volumes + "/WORK/Clients"));
    ::setenv("VESKAR_VOLUME_ROOTS", volumes.toUtf8().constData(), 1);

    ensureApplication();
    WindowMaker maker(display.name());
    std::vector<uint32_t> opened;
    std::mutex m;
    FakeFileManager fake;
    fake.onCall = [&](const FakeFileManager::Call&) {
        std::lock_guard lock(m);
        opened.push_back(maker.open());
    };
    ASSERT_TRUE(fake.start());

    const QString script = FileManagerScript::make(OpenBoth::Window{OpenBoth::directoryURL(volumes + "/CARD/DCIM"), {}},
                                              OpenBoth::directoryURL(volumes + "/WORK/Clients"), {0, 25, 720, 830},
                                              {720, 25, 1440, 830});
    ASSERT_TRUE(ScriptRunner::run(script, {}));
    fake.stop();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(maker.geometry(opened[0]), (Geometry{0, 25, 720, 805}));
    EXPECT_EQ(maker.geometry(opened[1]), (Geometry{720, 25, 720, 805}));
}

TEST(WindowPlacement, WithoutAnX11DisplayNothingIsPlaced) {
    ::unsetenv("DISPLAY");
    EXPECT_FALSE(WindowPlacer().available());
    EXPECT_FALSE(WindowPlacer().placeNewWindow({}, {0, 0, 10, 10}));
    ::setenv("DISPLAY", ":0", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    EXPECT_FALSE(WindowPlacer().available());
}
