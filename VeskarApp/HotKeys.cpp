#include "VeskarApp/HotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

constexpr uint32_t keysymB = 0x62;        // "b"
constexpr uint32_t keysymO = 0x6f;        // "o"
constexpr uint32_t keysymNumLock = 0xff7f;
constexpr uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// The keyboard extension's events carry their kind in the byte after the
// type: these two say the key map changed (another layout, or keys moved).
constexpr uint8_t xkbNewKeyboardNotify = 0;
constexpr uint8_t xkbMapNotify = 1;

// The first key code that gives `keysym` (lower or upper case), or 0.
uint8_t keycodeFor(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    uint8_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
        for (int j = 0; j < per; ++j) {
            const xcb_keysym_t s = syms[i * per + j];
            if (s == keysym || s == keysym - 0x20) {
                found = uint8_t(first + i);
                break;
            }
        }
    }
    std::free(map);
    return found;
}

// The modifier bit that Num Lock sets, or 0 when no modifier holds it.
uint16_t numLockMask(xcb_connection_t* c) {
    const uint8_t numLock = keycodeFor(c, keysymNumLock);
    if (!numLock) return 0;
    xcb_get_modifier_mapping_reply_t* mods =
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (!mods) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods);
    uint16_t mask = 0;
    for (int m = 0; m < 8 && !mask; ++m)
        for (int k = 0; k < mods->keycodes_per_modifier; ++k)
            if (codes[m * mods->keycodes_per_modifier + k] == numLock) mask = uint16_t(1u << m);
    std::free(mods);
    return mask;
}

// The first event code of the keyboard extension, or 0 when the server has none.
uint8_t xkbFirstEvent(xcb_connection_t* c) {
    static constexpr char name[] = "XKEYBOARD";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const uint8_t first = reply && reply->present ? reply->first_event : 0;
    std::free(reply);
    return first;
}

// Whether `event` says the key map changed. A client of the keyboard extension
// (as the toolkit is) hears of it only through the extension's events.
bool keyMapChanged(const xcb_generic_event_t& event, uint8_t xkbEvent) {
    const uint8_t kind = event.response_type & 0x7f;
    if (kind == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request != XCB_MAPPING_POINTER;
    return xkbEvent && kind == xkbEvent && (event.pad0 == xkbNewKeyboardNotify || event.pad0 == xkbMapNotify);
}

}  // namespace

HotKeys::HotKeys(std::function<void()> sort, std::function<void()> openBoth, QObject* parent) : QObject(parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    connection_ = x11->connection();
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    if (!screen.rem) {
        connection_ = nullptr;
        return;
    }
    root_ = screen.data->root;
    xkbEvent_ = xkbFirstEvent(connection_);
    keys_.push_back({keysymB, 0, std::move(sort)});
    keys_.push_back({keysymO, 0, std::move(openBoth)});
    lookUp();
    qApp->installNativeEventFilter(this);
}

HotKeys::~HotKeys() {
    if (!connection_) return;
    set(false);
    qApp->removeNativeEventFilter(this);
}

void HotKeys::set(bool on) {
    if (on == on_) return;
    const std::array<Hold, 2> before = holds();
    on_ = on;
    grab(on);
    announce(before);
}

HotKeys::Hold HotKeys::hold(Key key) const {
    const auto i = size_t(key);
    if (!connection_ || i >= keys_.size()) return Hold::notPossible;
    if (!on_) return Hold::notAsked;
    if (!keys_[i].code) return Hold::notPossible;
    return keys_[i].held ? Hold::held : Hold::otherProgram;
}

std::array<HotKeys::Hold, 2> HotKeys::holds() const { return {hold(Key::sort), hold(Key::openBoth)}; }

void HotKeys::announce(const std::array<Hold, 2>& before) {
    if (holds() != before) emit changed();
}

void HotKeys::lookUp() {
    numLock_ = numLockMask(connection_);
    for (Grab& key : keys_) key.code = keycodeFor(connection_, key.keysym);
}

void HotKeys::remapSoon() {
    // A new layout comes as several notices: one look-up after them all.
    if (remapQueued_) return;
    remapQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        remapQueued_ = false;
        const std::array<Hold, 2> before = holds();
        if (on_) grab(false);
        lookUp();
        if (on_) grab(true);
        announce(before);
    }, Qt::QueuedConnection);
}

void HotKeys::grab(bool on) {
    if (!connection_) return;
    const uint16_t locks[] = {XCB_MOD_MASK_LOCK, numLock_, uint16_t(XCB_MOD_MASK_LOCK | numLock_)};
    for (Grab& key : keys_) {
        key.down = false;
        key.releasedAt = 0;
        if (!on) {
            if (key.code) {
                for (const uint16_t mods : {uint16_t(0), locks[0], locks[1], locks[2]})
                    std::free(xcb_request_check(
                        connection_, xcb_ungrab_key_checked(connection_, key.code, root_, uint16_t(ctrlAlt | mods))));
            }
            key.held = false;
            continue;
        }
        // The plain combination first: refused, the key is another program's
        // and none of its lock combinations is taken either, so it never
        // fires for us. Given, a lock combination another program holds stays
        // its own: the key still fires with that lock off.
        key.held = key.code && take(key.code, ctrlAlt);
        if (!key.held) continue;
        for (const uint16_t mods : locks)
            if (mods) take(key.code, uint16_t(ctrlAlt | mods));
    }
    xcb_flush(connection_);
}

bool HotKeys::take(uint8_t code, uint16_t mods) {
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(connection_, 1, root_, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
    std::free(error);
    return !error;
}

bool HotKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !message) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The keys are grabbed by key code: once the map moves a letter to
    // another key, the grabs follow it. The toolkit still sees the notice.
    if (keyMapChanged(*event, xkbEvent_)) {
        remapSoon();
        return false;
    }
    const uint8_t kind = event->response_type & 0x7f;
    if (!on_ || (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)) return false;
    // A release has the press's layout.
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->root != root_) return false;
    if (kind == XCB_KEY_RELEASE) {
        // Whatever modifiers are still down, and wherever the keyboard went
        // meanwhile (to the sort window the press opened): the key is let go.
        for (Grab& key : keys_) {
            if (key.code && key.code == press->detail) {
                key.down = false;
                key.releasedAt = press->time;
            }
        }
        return false;
    }
    if (press->event != root_) return false;
    const uint16_t mods = press->state & ~(XCB_MOD_MASK_LOCK | numLock_) & 0xff;
    if (mods != ctrlAlt) return false;
    for (Grab& key : keys_) {
        if (key.code && key.code == press->detail) {
            // The server repeats a key held down, with no release between the
            // presses or with a release of the very moment of the next press:
            // still the one press the user made.
            const bool repeat = key.down || (key.releasedAt && press->time == key.releasedAt);
            key.down = true;
            if (repeat) return true;
            // Queued: the action runs once this event has been handled.
            QMetaObject::invokeMethod(this, [this, code = key.code] {
                for (const Grab& k : keys_)
                    if (k.code == code && on_ && k.action) k.action();
            }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}
