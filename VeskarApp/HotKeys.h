#pragma once
#include "VeskarModel/GlobalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct xcb_connection_t;

// The two keys that work whichever program is in front: Ctrl+Alt+B and
// Ctrl+Alt+O. On X11 each is grabbed on the root window, also with Caps Lock
// and Num Lock on; a key press reaches its action queued, after the event that
// carried it. A combination another program holds is refused by the X server.
// The plain combination (no lock on) decides whether a key is held: given it,
// the key is held and fires, whatever of its lock combinations another program
// holds; refused it, the key is another program's, none of its combinations is
// taken, and it never fires. A key held down acts once, however long it
// repeats. hold() says whether each key is held and, if
// not, why; `changed` tells each change. When the keyboard map changes
// (another layout), the keys are looked up again and grabbed where they now
// are. Without X11 (Wayland, offscreen) nothing is grabbed: there
// `veskar --sort` and `veskar --open-both` do the same through the running
// program, for the user to bind in the desktop's settings.
class HotKeys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    using Key = GlobalKeys::Key;
    using Hold = GlobalKeys::Hold;

    HotKeys(std::function<void()> sort, std::function<void()> openBoth, QObject* parent = nullptr);
    ~HotKeys() override;

    // On: grabs both keys unless they are grabbed already. Off: lets both go.
    void set(bool on);
    // Whether the keys are switched on (checks on), held or not.
    bool on() const { return on_; }
    // Whether `key` works now: switched on and its plain combination taken by
    // the X server. Never without X11 or with the key held by another program.
    bool held(Key key) const { return hold(key) == Hold::held; }
    // Why a key is held or not: refused by the X server (another program's),
    // not asked for (switched off), or not possible (no X11, or no key in the
    // keyboard map gives its letter).
    Hold hold(Key key) const;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    // A key's hold changed: switched on or off, or grabbed again after a new key map.
    void changed();

private:
    struct Grab {
        uint32_t keysym = 0;
        uint8_t code = 0;  // where the key map puts the keysym now; 0: nowhere
        std::function<void()> action;
        bool held = false;  // the server gave us its plain combination
        // A key held down repeats: as more presses (`down` still set), or as a
        // release and a press of the same moment (`releasedAt`).
        bool down = false;
        uint32_t releasedAt = 0;
    };
    // The key codes and the Num Lock modifier, from the key map as it is now.
    void lookUp();
    // Looks up again once the notices in hand are handled, moving the grabs.
    void remapSoon();
    void grab(bool on);
    // Whether the server gave this client the combination.
    bool take(uint8_t code, uint16_t mods);
    std::array<Hold, 2> holds() const;
    // Tells `changed` when a hold differs from `before`.
    void announce(const std::array<Hold, 2>& before);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint16_t numLock_ = 0;
    uint8_t xkbEvent_ = 0;  // the keyboard extension's first event code; 0: no extension
    bool remapQueued_ = false;
    std::vector<Grab> keys_;  // in the order of Key
    bool on_ = false;
};
