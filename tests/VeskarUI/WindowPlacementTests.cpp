#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarUI/DrivePages/SideBySide.h"
#include "VeskarUI/WindowPlacer.h"
#include "X11Display.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

using namespace TestX11;

TEST(WindowPlacement, TheTwoNewWindowsTakeTheTwoHalves) {
    PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << server.failure();
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::unsetenv("XDG_SESSION_TYPE");

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString volumes = tmp.path() + "/volumes";
    ASSERT_TRUE(QDir().mkpath(volumes + "/CARD/DCIM"));
    ASSERT_TRUE(QDir().mkpath(volumes + "/WORK/Clients"));
    ::setenv("VESKAR_VOLUME_ROOTS", volumes.toUtf8().constData(), 1);

    ensureApplication();
    WindowMaker maker(server.display());
    ASSERT_TRUE(maker.ok()) << server.display();
    std::vector<uint32_t> opened;
    std::mutex m;
    FakeFileManager fake;
    fake.onCall = [&](const FakeFileManager::Call&) {
        std::lock_guard lock(m);
        opened.push_back(maker.open());
    };
    ASSERT_TRUE(fake.start());

    WindowPlacer placer;
    EXPECT_EQ(SideBySide::openWindows(OpenBoth::Window{OpenBoth::directoryURL(volumes + "/CARD/DCIM"), {}},
                                      OpenBoth::directoryURL(volumes + "/WORK/Clients"),
                                      OpenBoth::Halves{{0, 25, 720, 830}, {720, 25, 1440, 830}}, placer)
                  .placed,
              2);
    // The reads below take no lock, so the file manager is stopped first.
    fake.stop();
    ASSERT_EQ(opened.size(), 2u);
    // Halves are given as edges, geometry as sizes: {720, 25, 1440, 830} becomes 1440 - 720 = 720
    // wide and 830 - 25 = 805 high.
    EXPECT_EQ(maker.geometry(opened[0]), (Geometry{0, 25, 720, 805}));
    EXPECT_EQ(maker.geometry(opened[1]), (Geometry{720, 25, 720, 805}));
}

TEST(WindowPlacement, WithoutAnX11DisplayNothingIsPlaced) {
    ::unsetenv("DISPLAY");
    EXPECT_FALSE(WindowPlacer().available());
    EXPECT_FALSE(WindowPlacer().placeNewWindow({}, {0, 0, 10, 10}));
    ::setenv("DISPLAY", ":0", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    // A DISPLAY alone is not enough: the wayland session type rules placing out.
    EXPECT_FALSE(WindowPlacer().available());
}
