#pragma once
// Another program on the tests' X server, on a connection of its own: a
// window of its own that can hold the keyboard and count the keys it gets,
// and the user's mouse and keyboard through XTest.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>
#include <xcb/xcb.h>

class OtherProgram {
public:
    explicit OtherProgram(const std::string& display);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    bool ok() const { return !xcb_connection_has_error(c_); }

    // Maps a plain top-level window that hears its key presses; its id.
    uint32_t openWindow(const QRect& frame);
    // Gives the window the keyboard, as a window manager would on a click.
    void focus(uint32_t window);
    // The window that holds the keyboard now.
    uint32_t focused();
    // The key presses the program's windows have got since the last call.
    int keysReceived();

    // Holds Ctrl+Alt+`letter` as a global key of its own, with the `locks`
    // modifiers on too (Caps Lock, say): whether the X server gave it.
    bool holdKey(char letter, uint16_t locks = 0);
    // Lets go of every key it holds.
    void letGoOfKeys();

    // The user's mouse: moves there, presses and lets go of the first button.
    void click(const QPoint& where);
    // The user's mouse a step at a time: moves there, presses the first
    // button, lets go of it.
    void moveTo(const QPoint& where);
    void press();
    void release();
    // The user's keyboard: presses and lets go of the key giving `keysym`,
    // with Shift held when `shift`.
    void tap(uint32_t keysym, bool shift = false);

private:
    uint8_t code(uint32_t keysym);
    void fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
    void sync();

    xcb_connection_t* c_;
    xcb_screen_t* screen_ = nullptr;
    int keys_ = 0;
    struct HeldKey {
        uint8_t code;
        uint16_t mods;
    };
    std::vector<HeldKey> heldKeys_;  // the keys holdKey took
};
