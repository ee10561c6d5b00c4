// Ctrl+Alt+B and Ctrl+Alt+O on a real X server, pressed through XTest from a
// connection of their own, as another program's keyboard would.
#include "VeskarApp/HotKeys.h"
#include "VeskarApp/IdleTime.h"

#include "Support/FakeScreenSaver.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

extern QString xvfbMissing;

namespace {

constexpr uint32_t controlL = 0xffe3, altL = 0xffe9, capsLock = 0xffe5;

// A second client of the same X server: the user's keyboard and other programs.
class Keyboard {
public:
    Keyboard() : c_(xcb_connect(nullptr, nullptr)) {
        if (ok()) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    // Lets go of the keys it holds, answered before the next test grabs any.
    ~Keyboard() {
        for (const auto& [key, mods] : held_) std::free(xcb_request_check(c_, xcb_ungrab_key_checked(c_, key, root_, mods)));
        xcb_disconnect(c_);
    }
    bool ok() const { return !xcb_connection_has_error(c_); }

    uint8_t code(uint32_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        uint8_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            for (int j = 0; j < map->keysyms_per_keycode; ++j)
                if (syms[i * map->keysyms_per_keycode + j] == keysym) found = uint8_t(setup->min_keycode + i);
        std::free(map);
        return found;
    }
    // The keysyms of the key `code`, as many as the map gives every key.
    std::vector<xcb_keysym_t> symsOf(uint8_t code) {
        auto* map = xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, code, 1), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        std::vector<xcb_keysym_t> row(syms, syms + map->keysyms_per_keycode);
        std::free(map);
        return row;
    }
    // Gives the key `code` these keysyms, as a new layout would.
    void setSyms(uint8_t code, const std::vector<xcb_keysym_t>& syms) {
        xcb_change_keyboard_mapping(c_, 1, code, uint8_t(syms.size()), syms.data());
        xcb_aux_sync();
    }
    void key(uint8_t code, bool down) {
        xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_flush(c_);
    }
    // Gives the keyboard to `window` as a window manager would (none: to
    // whatever is under the pointer, as the server starts).
    void focus(xcb_window_t window) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window ? window : xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT),
                            XCB_CURRENT_TIME);
        xcb_aux_sync();
    }
    void tap(uint32_t keysym) {
        key(code(keysym), true);
        key(code(keysym), false);
    }
    // Returns once the server's clock has moved on from the moment of every
    // key event sent before: the server's own repeat of a key held down is a
    // release and a press of one moment, which a finger never makes.
    void nextMoment() {
        const xcb_timestamp_t before = now();
        while (before && now() == before) {}
    }
    // Ctrl+Alt+letter, pressed and let go, a moment after what came before.
    void chord(char letter) {
        nextMoment();
        key(code(controlL), true);
        key(code(altL), true);
        tap(uint32_t(letter));
        key(code(altL), false);
        key(code(controlL), false);
        xcb_aux_sync();
    }
    // Holds Ctrl+Alt+letter as another program's global key, with the
    // `locks` modifiers on too (Caps Lock, say).
    bool grab(char letter, uint16_t locks = 0) {
        const auto mods = uint16_t(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks);
        const auto cookie = xcb_grab_key_checked(c_, 1, root_, mods, code(uint32_t(letter)), XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(c_, cookie);
        std::free(error);
        if (!error) held_.push_back({code(uint32_t(letter)), mods});
        return !error;
    }

private:
    // The server's time now, as a property change on a window of our own tells it.
    xcb_timestamp_t now() {
        if (!clock_) {
            clock_ = xcb_generate_id(c_);
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, clock_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        }
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, clock_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c_);
        for (;;) {
            xcb_generic_event_t* event = xcb_wait_for_event(c_);
            if (!event) return 0;
            const bool tick = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            const xcb_timestamp_t time = tick ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
            std::free(event);
            if (tick) return time;
        }
    }
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_window_t clock_ = 0;
    std::vector<std::pair<uint8_t, uint16_t>> held_;  // the keys it grabbed, with their modifiers
};

// One key of the server's map given other keysyms, as another layout would
// have it, and put back at the end.
struct Remapped {
    Remapped(Keyboard& k, uint8_t key, const std::vector<xcb_keysym_t>& syms)
        : keyboard(k), code(key), was(k.symsOf(key)) {
        keyboard.setSyms(code, syms);
    }
    ~Remapped() { keyboard.setSyms(code, was); }  // the server's map as the other tests know it
    Remapped(const Remapped&) = delete;
    Remapped& operator=(const Remapped&) = delete;
    Keyboard& keyboard;
    uint8_t code;
    std::vector<xcb_keysym_t> was;
};

// Two keys swapped in the server's map, and put back at the end.
struct Swapped {
    Swapped(Keyboard& k, uint8_t one, uint8_t other) : a(k, one, k.symsOf(other)), b(k, other, a.was) {}
    const Remapped a, b;  // `a` first: `b` gives the other key what `a` found
};

bool runUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Ctrl+Alt+M, held by the test on the program's own connection: the server
// hands the program key events in the order they were pressed.
class MarkerKey : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        if (static_cast<const xcb_key_press_event_t*>(message)->detail != code) return false;
        ++seen;
        return true;
    }
    uint8_t code = 0;
    int seen = 0;
};

class HotKeysOnX : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfbMissing.isEmpty()) << xvfbMissing.toStdString();
        ASSERT_TRUE(keyboard.ok()) << "no X display to talk to";
        ASSERT_NE(own(), nullptr) << "the application is not on the X server";
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(own(), &xcb_test_id);
        ASSERT_TRUE(xtest && xtest->present) << "the X server has no XTest extension";
    }
    void TearDown() override {
        if (!marker.code) return;
        QCoreApplication::instance()->removeNativeEventFilter(&marker);
        std::free(xcb_request_check(own(), xcb_ungrab_key_checked(own(), marker.code, root(), ctrlAlt)));
    }
    static xcb_connection_t* own() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }
    static xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(own())).data->root; }

    // Every key pressed so far has reached the program and what it set off
    // has run: the test's own key, pressed after them, came through, and the
    // actions they posted before it ran.
    bool keysHandled() {
        if (!marker.code) {
            marker.code = keyboard.code('m');
            const auto cookie = xcb_grab_key_checked(own(), 1, root(), ctrlAlt, marker.code, XCB_GRAB_MODE_ASYNC,
                                                     XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(own(), cookie)) {
                std::free(error);
                return false;
            }
            QCoreApplication::instance()->installNativeEventFilter(&marker);
        }
        const int before = marker.seen;
        keyboard.chord('m');
        if (!runUntil([&] { return marker.seen > before; })) return false;
        bool through = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&through] { through = true; }, Qt::QueuedConnection);
        return runUntil([&] { return through; });
    }

    static constexpr uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    MarkerKey marker;

    Keyboard keyboard;
    int sorts = 0, openBoths = 0;
};

}  // namespace

// Each key calls its action, also with Caps Lock on; none while the keys are
// off (checks switched off), and both again once they are back on.
TEST_F(HotKeysOnX, EachKeyCallsItsActionOnlyWhileOn) {
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    keys.set(true);
    keys.set(true);  // a second switch-on grabs nothing new
    keyboard.chord('b');
    ASSERT_TRUE(runUntil([&] { return sorts == 1; }));
    keyboard.chord('o');
    ASSERT_TRUE(runUntil([&] { return openBoths == 1; }));
    keyboard.tap(capsLock);
    keyboard.chord('b');
    EXPECT_TRUE(runUntil([&] { return sorts == 2; }));
    keyboard.tap(capsLock);

    keys.set(false);
    keyboard.chord('b');
    keyboard.chord('o');
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(openBoths, 1);

    keys.set(true);
    keyboard.chord('o');
    EXPECT_TRUE(runUntil([&] { return openBoths == 2; }));
    keyboard.chord('x');  // another letter is not ours
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(openBoths, 2);
}

// Counts the presses of one key that reach the program, as the server sends them.
class PressesOf : public QAbstractNativeEventFilter {
public:
    explicit PressesOf(uint8_t key) : code(key) { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~PressesOf() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    PressesOf(const PressesOf&) = delete;
    PressesOf& operator=(const PressesOf&) = delete;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
            static_cast<const xcb_key_press_event_t*>(message)->detail == code)
            ++seen;
        return false;
    }
    const uint8_t code;
    int seen = 0;
};

// A key held down repeats: the server sends its press again and again while
// the finger stays on it. That is still one press of the global key, one
// sort or one pair of windows; letting go and pressing again is another.
TEST_F(HotKeysOnX, AKeyHeldDownActsOnce) {
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    keys.set(true);
    const uint8_t o = keyboard.code('o');
    PressesOf presses(o);
    for (int press = 1; press <= 2; ++press) {
        keyboard.key(keyboard.code(controlL), true);
        keyboard.key(keyboard.code(altL), true);
        const int before = presses.seen;
        keyboard.key(o, true);
        ASSERT_TRUE(runUntil([&] { return presses.seen >= before + 3; })) << "the server repeats a key held down";
        keyboard.key(o, false);
        keyboard.key(keyboard.code(altL), false);
        keyboard.key(keyboard.code(controlL), false);
        ASSERT_TRUE(keysHandled());
        EXPECT_EQ(openBoths, press);
    }
    EXPECT_EQ(sorts, 0);
}

// The keys work whichever program is in front, this one too: with one of its
// own windows holding the keyboard, and with the keyboard moving to one of
// them while the key is down (the sort window coming up), after which the
// next press acts again.
TEST_F(HotKeysOnX, TheKeysWorkWhileTheProgramsOwnWindowHasTheKeyboard) {
    QWindow own;
    own.resize(200, 100);
    own.show();
    ASSERT_TRUE(runUntil([&] { return own.isExposed(); }));
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    keys.set(true);

    keyboard.focus(own.winId());
    keyboard.chord('o');
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(openBoths, 1) << "pressed in the program's own window";

    keyboard.focus(0);
    const uint8_t b = keyboard.code('b');
    keyboard.key(keyboard.code(controlL), true);
    keyboard.key(keyboard.code(altL), true);
    keyboard.key(b, true);
    ASSERT_TRUE(runUntil([&] { return sorts == 1; }));
    keyboard.focus(own.winId());
    keyboard.key(b, false);
    keyboard.key(keyboard.code(altL), false);
    keyboard.key(keyboard.code(controlL), false);
    keyboard.chord('b');
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(sorts, 2) << "let go in the program's own window, then pressed again";
    keyboard.focus(0);
}

// Another layout puts B where Q was and Q where B was: Ctrl+Alt+B still
// sorts, on the key that now gives B, and the key B left no longer does.
TEST_F(HotKeysOnX, TheKeysFollowTheKeyboardMap) {
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    keys.set(true);
    const uint8_t wasB = keyboard.code('b'), wasQ = keyboard.code('q');
    ASSERT_NE(wasB, 0);
    ASSERT_NE(wasQ, 0);
    const Swapped swapped(keyboard, wasB, wasQ);
    ASSERT_EQ(keyboard.code('b'), wasQ);
    // The program has heard of the new map: its notice came ahead of the test's key.
    ASSERT_TRUE(keysHandled());

    keyboard.chord('b');
    ASSERT_TRUE(runUntil([&] { return sorts == 1; }));
    keyboard.chord('q');  // the key that gave B before
    keyboard.chord('o');
    ASSERT_TRUE(runUntil([&] { return openBoths == 1; }));
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(sorts, 1);
}

// A layout with no B: Ctrl+Alt+B cannot be held, which is not another
// program's doing, and `changed` tells it; with B back the key is held again.
TEST_F(HotKeysOnX, AKeyTheMapLacksCannotBeHeld) {
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    int changes = 0;
    QObject::connect(&keys, &HotKeys::changed, [&] { ++changes; });
    keys.set(true);
    ASSERT_EQ(keys.hold(HotKeys::Key::sort), HotKeys::Hold::held);
    const uint8_t b = keyboard.code('b');
    ASSERT_NE(b, 0);
    {
        const Remapped noB(keyboard, b, std::vector<xcb_keysym_t>(keyboard.symsOf(b).size(), 0));
        ASSERT_EQ(keyboard.code('b'), 0);
        ASSERT_TRUE(keysHandled());
        EXPECT_EQ(keys.hold(HotKeys::Key::sort), HotKeys::Hold::notPossible);
        EXPECT_EQ(keys.hold(HotKeys::Key::openBoth), HotKeys::Hold::held);
        EXPECT_EQ(changes, 2) << "switched on, then B gone";
    }
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(keys.hold(HotKeys::Key::sort), HotKeys::Hold::held);
    keyboard.chord('b');
    EXPECT_TRUE(runUntil([&] { return sorts == 1; }));
}

// A key another program holds is refused: that key never fires and is not
// held, the other one does and is; switched off, neither is asked for.
TEST_F(HotKeysOnX, KeyHeldElsewhereStaysSilent) {
    Keyboard other;
    ASSERT_TRUE(other.grab('b'));
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    EXPECT_EQ(keys.hold(HotKeys::Key::openBoth), HotKeys::Hold::notAsked) << "not switched on yet";
    keys.set(true);
    EXPECT_TRUE(keys.on());
    EXPECT_EQ(keys.hold(HotKeys::Key::sort), HotKeys::Hold::otherProgram);
    EXPECT_EQ(keys.hold(HotKeys::Key::openBoth), HotKeys::Hold::held);
    keyboard.chord('b');
    keyboard.chord('o');
    ASSERT_TRUE(runUntil([&] { return openBoths == 1; }));
    ASSERT_TRUE(keysHandled());
    EXPECT_EQ(sorts, 0);
    keys.set(false);
    EXPECT_EQ(keys.hold(HotKeys::Key::sort), HotKeys::Hold::notAsked);
    EXPECT_EQ(keys.hold(HotKeys::Key::openBoth), HotKeys::Hold::notAsked);
}

// The plain combination decides. Another program holding Ctrl+Alt+B only
// with Caps Lock on leaves the key ours: held, and it fires without the lock.
// One holding the plain combination makes it the other's: not held, and none
// of its lock combinations is taken either, so it fires for us in no way.
TEST_F(HotKeysOnX, ThePlainCombinationDecidesWhetherAKeyIsHeld) {
    const struct {
        uint16_t othersLocks;
        bool held;
    } cases[] = {{XCB_MOD_MASK_LOCK, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held ? "held elsewhere with Caps Lock" : "held elsewhere plain");
        sorts = 0;
        Keyboard other;
        ASSERT_TRUE(other.grab('b', c.othersLocks));
        HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
        keys.set(true);
        EXPECT_EQ(keys.held(HotKeys::Key::sort), c.held);
        keyboard.chord('b');
        keyboard.tap(capsLock);
        keyboard.chord('b');
        keyboard.tap(capsLock);
        ASSERT_TRUE(keysHandled());
        EXPECT_EQ(sorts, c.held ? 1 : 0) << "only the plain press, and only while held";
        if (!c.held) {
            EXPECT_TRUE(other.grab('b', XCB_MOD_MASK_LOCK)) << "the Caps Lock combination was left free";
        }
    }
}

// `changed` tells each change of a hold, and only those: switched on and off,
// and a new key map that moves B off the key another program holds.
TEST_F(HotKeysOnX, ChangedTellsEachChangeOfAHold) {
    Keyboard other;
    ASSERT_TRUE(other.grab('b'));
    std::vector<std::pair<bool, bool>> told;  // (sort, open both) as each change left them
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    QObject::connect(&keys, &HotKeys::changed, [&] {
        told.emplace_back(keys.held(HotKeys::Key::sort), keys.held(HotKeys::Key::openBoth));
    });
    keys.set(true);
    keys.set(true);
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{false, true}}));
    keys.set(false);
    EXPECT_EQ(told.back(), std::make_pair(false, false));
    keys.set(true);
    ASSERT_EQ(told.size(), 3u);

    const uint8_t wasB = keyboard.code('b'), wasQ = keyboard.code('q');
    const Swapped swapped(keyboard, wasB, wasQ);  // B now on a key no one holds
    ASSERT_TRUE(keysHandled());
    ASSERT_TRUE(runUntil([&] { return told.size() == 4; }));
    EXPECT_EQ(told.back(), std::make_pair(true, true));
    EXPECT_TRUE(keys.held(HotKeys::Key::sort));
    keyboard.chord('b');
    EXPECT_TRUE(runUntil([&] { return sorts == 1; }));
}

// With both keys free, switched on, both are held.
TEST_F(HotKeysOnX, FreeKeysAreHeldOnceSwitchedOn) {
    HotKeys keys([&] { ++sorts; }, [&] { ++openBoths; });
    keys.set(true);
    EXPECT_TRUE(keys.held(HotKeys::Key::sort));
    EXPECT_TRUE(keys.held(HotKeys::Key::openBoth));
}

// The user's idle time comes from the X server: a key pressed just now makes it
// small; left alone it grows.
TEST_F(HotKeysOnX, IdleTimeFollowsTheKeyboard) {
    ASSERT_TRUE(runUntil([] { return IdleTime::seconds() >= 1.0; }, 60000)) << "left alone, it grows";
    const double before = IdleTime::seconds();
    keyboard.tap('x');
    EXPECT_TRUE(runUntil([&] { return IdleTime::seconds() < before; })) << "a key makes it small";
}

// In a Wayland session the X server is XWayland, which sees only the input
// sent to X11 windows: its idle time is not asked, the session's screensaver
// service is (a stand-in on the test's private bus), and without that service
// the idle time is unknown (someone may be at the computer).
TEST_F(HotKeysOnX, InAWaylandSessionTheXServersIdleTimeIsNotTrusted) {
    ASSERT_TRUE(runUntil([] { return IdleTime::seconds() >= 1.0; }, 60000)) << "the X server's idle time grows";
    struct WaylandSession {
        WaylandSession() { qputenv("WAYLAND_DISPLAY", "wayland-0"); }
        ~WaylandSession() { qunsetenv("WAYLAND_DISPLAY"); }
    } wayland;
    EXPECT_EQ(IdleTime::seconds(), 0.0);
    FakeScreenSaver service(2'500);
    ASSERT_TRUE(service.start()) << "the stand-in could not take the screensaver's name";
    EXPECT_DOUBLE_EQ(IdleTime::seconds(), 2.5);
    EXPECT_EQ(service.asked(), 1);
}
