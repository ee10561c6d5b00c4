/*
 * Plays a second X client on a connection of its own, so its windows, key grabs and XTest input
 * come to the server from outside the tested program. Requests are queued in order, and the public
 * calls that change something wait for a server answer before returning, so a test can look at the
 * result at once. Every call that uses the root window needs a connection that opened, which
 * callers check with ok() first.
 */
#include "OtherProgram.h"

#include <cstdlib>
#include <xcb/xtest.h>

OtherProgram::OtherProgram(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (ok()) screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
}

OtherProgram::~OtherProgram() {
    letGoOfKeys();
    xcb_disconnect(c_);
}

void OtherProgram::letGoOfKeys() {
    // Answered before anyone grabs them next.
    for (const HeldKey& key : heldKeys_)
        std::free(xcb_request_check(c_, xcb_ungrab_key_checked(c_, key.code, screen_->root, key.mods)));
    heldKeys_.clear();
}

uint32_t OtherProgram::openWindow(const QRect& frame) {
    const uint32_t w = xcb_generate_id(c_);
    // Values go in the order of their mask bits: back pixel first, then event mask.
    const uint32_t values[] = {screen_->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, int16_t(frame.x()), int16_t(frame.y()),
                      uint16_t(frame.width()), uint16_t(frame.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, w);
    sync();
    return w;
}

void OtherProgram::focus(uint32_t window) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    sync();
}

uint32_t OtherProgram::focused() {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const uint32_t out = r ? r->focus : 0;
    std::free(r);
    return out;
}

int OtherProgram::keysReceived() {
    // The round trip brings in key presses sent before its answer, so the poll below finds them
    // without waiting.
    sync();
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS) ++keys_;
        std::free(e);
    }
    const int out = keys_;
    keys_ = 0;
    return out;
}

void OtherProgram::click(const QPoint& where) {
    moveTo(where);
    press();
    release();
}

void OtherProgram::moveTo(const QPoint& where) {
    fake(XCB_MOTION_NOTIFY, 0, where.x(), where.y());
    sync();
}

void OtherProgram::press() {
    fake(XCB_BUTTON_PRESS, 1);
    sync();
}

void OtherProgram::release() {
    fake(XCB_BUTTON_RELEASE, 1);
    sync();
}

void OtherProgram::tap(uint32_t keysym, bool shift) {
    constexpr uint32_t shiftL = 0xffe1;
    if (shift) fake(XCB_KEY_PRESS, code(shiftL));
    fake(XCB_KEY_PRESS, code(keysym));
    fake(XCB_KEY_RELEASE, code(keysym));
    if (shift) fake(XCB_KEY_RELEASE, code(shiftL));
    sync();
}

bool OtherProgram::holdKey(char letter, uint16_t locks) {
    const uint8_t key = code(uint32_t(letter));
    const auto mods = uint16_t(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks);
    // A grab matches its modifiers exactly: with Caps Lock's bit, 4 | 8 | 2 = 14 is taken and
    // plain Ctrl+Alt, 12, stays free for others.
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(c_, 1, screen_->root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(c_, cookie);
    std::free(error);
    if (!error) heldKeys_.push_back({key, mods});
    return !error;
}

uint8_t OtherProgram::code(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    uint8_t found = 0;
    // The table is flat, one row per keycode: with 7 keysyms a row and a lowest keycode of 8,
    // index 14 is row 2, keycode 10. The lowest matching keycode wins, whatever its column; 0
    // means none.
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < map->keysyms_per_keycode && !found; ++j)
            if (syms[i * map->keysyms_per_keycode + j] == keysym) found = uint8_t(setup->min_keycode + i);
    std::free(map);
    return found;
}

void OtherProgram::fake(uint8_t type, uint8_t detail, int x, int y) {
    xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, screen_->root, int16_t(x), int16_t(y), 0);
}

void OtherProgram::sync() {
    xcb_flush(c_);
    // The server answers in order, so this reply means all earlier requests were carried out.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}
