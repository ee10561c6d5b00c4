#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarCore/Browse/FinderScript.h"
#include "VeskarUI/ScriptRunner.h"
#include "VeskarUI/WindowPlacer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

// A private X server (Xvfb) without a window manager, on a display number it picks.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1600x1000x24", nullptr};
        if (::posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        ::close(fds[1]);
        char buf[32] = {};
        ssize_t n = pid_ ? ::read(fds[0], buf, sizeof buf - 1) : 0;
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
    }
    ~PrivateDisplay() {
        if (pid_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

struct Geometry {
    int x, y, w, h;
    bool operator==(const Geometry&) const = default;
};

// Opens one mapped top-level window per call, as a file manager would.
class WindowMaker {
public:
    explicit WindowMaker(const std::string& display) : conn_(xcb_connect(display.c_str(), nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    }
    ~WindowMaker() { xcb_disconnect(conn_); }
    uint32_t open() {
        const uint32_t w = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen_->root, 5, 5, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, 0, nullptr);
        xcb_map_window(conn_, w);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
        return w;
    }
    Geometry geometry(uint32_t w) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
        const Geometry out{g->x, g->y, g->width, g->height};
        free(g);
        return out;
    }

private:
    xcb_connection_t* conn_;
    xcb_screen_t* screen_;
};

}  // namespace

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

    const QString script = FinderScript::make(OpenBoth::Window{OpenBoth::directoryURL(volumes + "/CARD/DCIM"), {}},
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
