/*
 * Plays the tray side of the X11 system tray protocol over one xcb connection. The constructor
 * resolves the atoms that the other methods compare and send, start() claims the selection with a
 * tiny window, and docked() drains the event queue into a list that lasts across stop() and a
 * later start(). A zero window_ means not started.
 */
#include "StandInX11Tray.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t requestDock = 0;  // the tray opcode's first message

}  // namespace

StandInX11Tray::StandInX11Tray(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    selection_ = atom("_NET_SYSTEM_TRAY_S0");
    opcode_ = atom("_NET_SYSTEM_TRAY_OPCODE");
}

StandInX11Tray::~StandInX11Tray() {
    stop();
    xcb_disconnect(c_);
}

uint32_t StandInX11Tray::atom(const char* name) {
    // The 0 asks the server to create the atom if no client has named it yet.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const uint32_t out = reply ? reply->atom : 0;
    std::free(reply);
    return out;
}

bool StandInX11Tray::start() {
    if (xcb_connection_has_error(c_) || !screen_ || window_) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr);
    // No reply counts as taken, so start() claims the selection only when the server said it has
    // no owner.
    const bool taken = !owner || owner->owner;
    std::free(owner);
    if (taken) return false;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, window_, selection_, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen_->root;
    manager.type = atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection_;
    manager.data.data32[2] = window_;
    xcb_send_event(c_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&manager));
    xcb_flush(c_);
    return true;
}

void StandInX11Tray::stop() {
    if (!window_) return;
    xcb_destroy_window(c_, window_);
    window_ = 0;
    // Waiting for any reply proves the server has handled the destroy, so the selection is free
    // once stop() returns.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // done before the next step
}

const std::vector<uint32_t>& StandInX11Tray::docked() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        // The top bit marks events sent by another client: 161 & 0x7f gives 33,
        // XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (m->type == opcode_ && m->window == window_ && m->data.data32[1] == requestDock)
                docked_.push_back(m->data.data32[2]);
        }
        std::free(event);
    }
    return docked_;
}
