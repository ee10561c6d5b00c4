/*
 * Speaks to the X server over one connection of its own, opened in the constructor and closed in
 * the destructor. If that fails, conn_ stays null, snapshots are empty and placeNewWindow returns
 * false at once. The caller takes a snapshot before the other program's window opens and hands it
 * to placeNewWindow, which takes new ones until an unknown id turns up. Whether the window manager
 * accepts move requests is asked once, at construction, and decides how the window is moved.
 */
#include "VeskarUI/WindowPlacer.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace {

// xcb replies are allocated with malloc and belong to the caller; this frees them on every way
// out, and a null reply does no harm. Keep it a local that is not copied, or the reply would be
// freed twice.
template <class T>
struct Freed {
    T* p;
    ~Freed() { std::free(p); }
};

bool isX11Session() {
    if (qgetenv("DISPLAY").isEmpty()) return false;
    // A Wayland session often sets DISPLAY as well, for its X11 programs, so DISPLAY alone does
    // not settle it. An unset session type counts as X11.
    return qgetenv("XDG_SESSION_TYPE") != "wayland";
}

}  // namespace

WindowPlacer::WindowPlacer() {
    if (!isX11Session()) return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        // A connection that failed still holds memory until it is disconnected.
        if (c) xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // xcb_connect gave the number of the display's screen: for ":0.1" it is 1, so one step leads
    // to its root. rem counts the screens left, and 0 means there is none of that number.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    // Set only once a root is certain, and before the calls to atom, which use it.
    conn_ = c;
    root_ = it.data->root;
    clientList_ = atom("_NET_CLIENT_LIST");
    moveResize_ = atom("_NET_MOVERESIZE_WINDOW");
    managerMoves_ = moveResize_ && supported(moveResize_);
}

WindowPlacer::~WindowPlacer() {
    if (conn_) xcb_disconnect(conn_);
}

uint32_t WindowPlacer::atom(const char* name) const {
    // The 0 lets the server create a name it does not know, so an atom of 0 means the request
    // failed, not that the name is unused. That is why supported() has to look in the manager's
    // own list.
    Freed<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
    return r.p ? r.p->atom : 0;
}

bool WindowPlacer::supported(uint32_t wanted) const {
    const uint32_t netSupported = atom("_NET_SUPPORTED");
    if (!netSupported) return false;
    // The length is counted in units of four bytes, so up to 4096 atoms are read; the value's
    // length comes back in bytes, hence the division by 4.
    Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, root_, netSupported, XCB_ATOM_ATOM, 0, 4096), nullptr)};
    // A missing property comes back with format 0 and counts as not supported.
    if (!r.p || r.p->format != 32) return false;
    const auto* atoms = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
    const int n = xcb_get_property_value_length(r.p) / 4;
    return std::find(atoms, atoms + n, wanted) != atoms + n;
}

WindowPlacer::Snapshot WindowPlacer::snapshot() const {
    Snapshot out;
    if (!conn_) return out;
    // A window manager keeps the list of the windows it manages.
    if (clientList_) {
        Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 16384), nullptr)};
        if (r.p && r.p->format == 32 && r.p->type == XCB_ATOM_WINDOW) {
            const auto* ids = static_cast<const uint32_t*>(xcb_get_property_value(r.p));
            // Copied out, because the ids lie inside the reply, which is freed on return. An empty
            // list is still an answer and does not lead to the search below.
            out.assign(ids, ids + xcb_get_property_value_length(r.p) / 4);
            return out;
        }
    }
    // Without one, the top-level windows are the root's mapped children.
    Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr)};
    if (!tree.p) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree.p);
    const int n = xcb_query_tree_children_length(tree.p);
    for (int i = 0; i < n; ++i) {
        Freed<xcb_get_window_attributes_reply_t> a{
            xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, kids[i]), nullptr)};
        // A child can vanish between the two requests, which leaves a null reply. Windows with
        // override_redirect are skipped, as menus and tooltips are, since a manager leaves them
        // alone.
        if (a.p && a.p->map_state == XCB_MAP_STATE_VIEWABLE && !a.p->override_redirect) out.push_back(kids[i]);
    }
    return out;
}

bool WindowPlacer::placeNewWindow(const Snapshot& before, const std::array<int, 4>& bounds,
                                  std::chrono::milliseconds timeout, const std::function<bool()>& stopped) {
    if (!conn_) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    uint32_t found = 0;
    while (!found) {
        const Snapshot now = snapshot();
        // Searched from the end, where the client list has its newest windows and the tree its
        // topmost: with 5 and 8 before and 5, 8, 11, 12 now, 12 is taken. An empty `before` makes
        // every window count as new.
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (std::find(before.begin(), before.end(), *it) == before.end()) {
                found = *it;
                break;
            }
        }
        if (found) break;
        // Checked after the search, so even a timeout of 0 looks once. The wait blocks the calling
        // thread.
        if (std::chrono::steady_clock::now() >= deadline || (stopped && stopped())) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    const int x = bounds[0], y = bounds[1];
    // Bounds of 100, 50, 900, 650 give 800 × 600 at 100, 50. Reversed or equal edges give 1, since
    // X refuses a size of 0.
    const uint32_t w = static_cast<uint32_t>(std::max(1, bounds[2] - bounds[0]));
    const uint32_t h = static_cast<uint32_t>(std::max(1, bounds[3] - bounds[1]));
    if (managerMoves_) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = found;
        ev.type = moveResize_;
        // North-west gravity, x, y, width and height given, on the user's behalf.
        ev.data.data32[0] = 1u | (0xFu << 8) | (2u << 12);
        // A negative position, as on a screen left of the main one, keeps its bits in the cast and
        // is read as signed at the other end.
        ev.data.data32[1] = static_cast<uint32_t>(x);
        ev.data.data32[2] = static_cast<uint32_t>(y);
        ev.data.data32[3] = w;
        ev.data.data32[4] = h;
        // Sent to the root, where the window manager listens with these masks; ev.window tells it
        // which window is meant.
        xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    } else {
        // The values must stand in the order of the mask's bits: x, y, width, height.
        const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y), w, h};
        xcb_configure_window(conn_, found,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }
    // A round trip, so the request has reached the server when this returns.
    Freed<xcb_get_input_focus_reply_t> sync{xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)};
    // True tells that the request went out; a window manager may still choose another place or
    // size.
    return true;
}
