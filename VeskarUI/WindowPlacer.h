#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

struct xcb_connection_t;

// Places another program's newly opened window on an X11 display: the window is
// found as the top-level window that was not there before, and moved through the
// window manager (_NET_MOVERESIZE_WINDOW) or, with no such manager, directly. Where
// there is no X11 display (a Wayland session, no DISPLAY) nothing is placed.
class WindowPlacer {
public:
    using Snapshot = std::vector<uint32_t>;

    WindowPlacer();
    ~WindowPlacer();
    WindowPlacer(const WindowPlacer&) = delete;
    WindowPlacer& operator=(const WindowPlacer&) = delete;

    bool available() const { return conn_ != nullptr; }
    // The top-level windows now.
    Snapshot snapshot() const;
    // Waits for a top-level window that is not in `before` (looking every 50 ms:
    // X11 says of no window who asked for it) and gives it the bounds (left, top,
    // right, bottom; origin at the top left). False when none came in time, or
    // `stopped` said to stop waiting.
    bool placeNewWindow(const Snapshot& before, const std::array<int, 4>& bounds,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000),
                        const std::function<bool()>& stopped = {});

private:
    uint32_t atom(const char* name) const;
    bool supported(uint32_t atom) const;

    xcb_connection_t* conn_ = nullptr;
    uint32_t root_ = 0;
    uint32_t clientList_ = 0;
    uint32_t moveResize_ = 0;
    bool managerMoves_ = false;
};
