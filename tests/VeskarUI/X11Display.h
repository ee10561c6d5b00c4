#pragma once
// A private X server for tests that place windows, and a maker of plain
// top-level windows on it (as a file manager would open them).
#include <QtGlobal>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace TestX11 {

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

}  // namespace TestX11
