#pragma once
// A panel's X11 system tray on the tests' X server, on a connection of its
// own: started, it takes the first screen's tray selection and announces it
// to every client (the MANAGER message on the root window), as a panel that
// has just started does; it notes the icon windows that ask to dock. Stopped
// (or gone), its window goes and the selection with it, as when the panel quits.
#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

class StandInX11Tray {
public:
    explicit StandInX11Tray(const std::string& display);
    ~StandInX11Tray();
    StandInX11Tray(const StandInX11Tray&) = delete;
    StandInX11Tray& operator=(const StandInX11Tray&) = delete;

    // Takes the selection: false when the connection failed or another owns it.
    bool start();
    void stop();
    // The icon windows that asked to dock so far (reads what has come).
    const std::vector<uint32_t>& docked();

private:
    uint32_t atom(const char* name);

    xcb_connection_t* c_;
    xcb_screen_t* screen_ = nullptr;
    uint32_t window_ = 0;
    uint32_t selection_ = 0, opcode_ = 0;
    std::vector<uint32_t> docked_;
};
