#pragma once
// A maker of plain top-level windows (as a file manager would open them) on a
// private X server (Support/PrivateXServer.h) for tests that place windows.
#include "Support/PrivateXServer.h"

#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace TestX11 {

struct Geometry {
    int x, y, w, h;
    bool operator==(const Geometry&) const = default;
};

// Opens one mapped top-level window per call, as a file manager would.
class WindowMaker {
public:
    explicit WindowMaker(const std::string& display) : conn_(xcb_connect(display.c_str(), nullptr)) {
        if (ok()) screen_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    }
    ~WindowMaker() { xcb_disconnect(conn_); }
    // False when the server could not be reached.
    bool ok() const { return !xcb_connection_has_error(conn_); }
    uint32_t open() {
        const uint32_t w = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen_->root, 5, 5, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, 0, nullptr);
        xcb_map_window(conn_, w);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
        return w;
    }
    // The window's geometry; all -1 when the server has no such window.
    Geometry geometry(uint32_t w) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr);
        if (!g) return {-1, -1, -1, -1};
        const Geometry out{g->x, g->y, g->width, g->height};
        free(g);
        return out;
    }

private:
    xcb_connection_t* conn_;
    xcb_screen_t* screen_ = nullptr;
};

}  // namespace TestX11
