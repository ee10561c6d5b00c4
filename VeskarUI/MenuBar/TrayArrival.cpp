/*
 * Turns two different announcements of a new tray into the one signal arrived. The session bus is
 * watched for the watcher's name; on X11 the constructor also looks up the atoms it needs, selects
 * structure events on each root window, and installs an application-wide event filter that
 * compares client messages with those atoms. Both paths emit queued, so receivers run from the
 * event loop and not inside the event's delivery.
 */
#include "VeskarUI/MenuBar/TrayArrival.h"

#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

namespace {

// Passing 0 for only-if-exists creates a missing atom, so a tray's selection has its number before
// any tray has used it. The call waits for the server's reply; 0 means it failed.
uint32_t atom(xcb_connection_t* c, const std::string& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const uint32_t out = reply ? reply->atom : 0;
    std::free(reply);
    return out;
}

// The root window's structure events carry the MANAGER messages; the toolkit
// selects them too, and what it selects is kept.
void hearStructureOf(xcb_connection_t* c, uint32_t root) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    if (!attributes) return;
    // your_event_mask is this client's own selection on the window. Changing the mask replaces it
    // whole, so the new bit is added to the old ones.
    const uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    if (mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY) return;
    const uint32_t values[] = {mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, values);
}

}  // namespace

TrayArrival::TrayArrival(QDBusConnection bus, QObject* parent) : QObject(parent) {
    auto* watcher = new QDBusServiceWatcher(SystemTrayItem::statusNotifierWatcher, bus,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayArrival::arrived, Qt::QueuedConnection);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    manager_ = atom(connection_, "MANAGER");
    int number = 0;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(connection_)); s.rem;
         xcb_screen_next(&s), ++number) {
        selections_.push_back(atom(connection_, "_NET_SYSTEM_TRAY_S" + std::to_string(number)));
        hearStructureOf(connection_, s.data->root);
    }
    // xcb buffers requests; without the flush the new event masks could sit unsent while the
    // program waits for events.
    xcb_flush(connection_);
    qApp->installNativeEventFilter(this);
}

TrayArrival::~TrayArrival() {
    // connection_ is set just when the constructor went on to install the filter, so it tells
    // whether there is one to remove.
    if (connection_) qApp->removeNativeEventFilter(this);
}

bool TrayArrival::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !message || !manager_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as MANAGER messages are: 161 (33 + 128)
    // becomes 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* m = static_cast<const xcb_client_message_event_t*>(message);
    if (m->type != manager_ || m->format != 32) return false;
    // In a MANAGER message the second data word is the selection taken. Entries of 0 are atoms
    // that could not be had and must not match.
    for (const uint32_t selection : selections_)
        if (selection && m->data.data32[1] == selection) {
            // The toolkit sees the message too: its own tray watch runs first.
            QMetaObject::invokeMethod(this, &TrayArrival::arrived, Qt::QueuedConnection);
            break;
        }
    return false;
}
