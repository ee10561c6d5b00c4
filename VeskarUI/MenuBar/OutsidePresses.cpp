#include "VeskarUI/MenuBar/OutsidePresses.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QLoggingCategory>
#include <QMetaObject>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

Q_LOGGING_CATEGORY(lcOutsidePresses, "veskar.tray")

// The wheel's steps come as buttons 4 to 7.
bool isWheel(uint32_t button) { return button >= 4 && button <= 7; }

}  // namespace

OutsidePresses::OutsidePresses(QObject* parent) : QObject(parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    if (!ext || !ext->present) {
        qCWarning(lcOutsidePresses) << "no XInput extension: a press outside the popover does not close it";
        return;
    }
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screen.rem) return;
    connection_ = c;
    root_ = screen.data->root;
    opcode_ = ext->major_opcode;
    qApp->installNativeEventFilter(this);
}

OutsidePresses::~OutsidePresses() {
    if (!connection_) return;
    watch(false);
    qApp->removeNativeEventFilter(this);
}

void OutsidePresses::watch(bool on) {
    if (on == watching_ || !connection_) return;
    watching_ = on;
    select(on);
}

void OutsidePresses::select(bool on) {
    // The mask of the master devices only, so that each press comes once (its
    // slave device would send it again); Qt's own root mask is the one of all
    // devices, which this leaves alone.
    struct {
        xcb_input_event_mask_t header;
        uint32_t bits;
    } mask{};
    mask.header.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.header.mask_len = 1;
    mask.bits = on ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0;
    const xcb_void_cookie_t cookie = xcb_input_xi_select_events_checked(connection_, root_, 1, &mask.header);
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        qCWarning(lcOutsidePresses) << "the X server refused raw button events (error" << error->error_code
                                    << "): a press outside the popover does not close it";
        std::free(error);
        watching_ = false;
    }
}

bool OutsidePresses::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (!watching_ || type != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
    if (ge->extension != opcode_ || ge->event_type != XCB_INPUT_RAW_BUTTON_PRESS) return false;
    const auto* press = static_cast<const xcb_input_raw_button_press_event_t*>(message);
    // Only this watcher asked for raw events: Qt has no use for them.
    if (isWheel(press->detail)) return true;
    // Looked at now: a click in an open menu closes it on its release, which
    // may come before the queued call.
    const QPoint where = QCursor::pos();
    if (const QWidget* menu = QApplication::activePopupWidget(); menu && menu->frameGeometry().contains(where))
        return true;
    QMetaObject::invokeMethod(this, [this, where] {
        if (watching_) emit pressed(where);
    }, Qt::QueuedConnection);
    return true;
}
