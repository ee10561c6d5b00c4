#pragma once
#include <QObject>

// Which of the two global keys the program holds now: Ctrl+Alt+B (sort) and
// Ctrl+Alt+O (open both), and why a key is not held. The shell, which grabs
// them, says so after each grab (checks switched on or off, another keyboard
// map); every text that names a key reads it here and listens to `changed`. A
// key not held does not fire. Neither is asked for until the shell says so.
// Used on the GUI thread only.
class GlobalKeys final : public QObject {
    Q_OBJECT

public:
    enum class Key { sort, openBoth };
    enum class Hold {
        held,          // the program holds it: it fires
        otherProgram,  // the desktop gave it to another program first
        notAsked,      // not grabbed: checks are off
        notPossible,   // no global keys here (Wayland, offscreen), or no key of the map gives its letter
    };

    explicit GlobalKeys(QObject* parent = nullptr);
    GlobalKeys(const GlobalKeys&) = delete;
    GlobalKeys& operator=(const GlobalKeys&) = delete;

    bool held(Key key) const { return hold(key) == Hold::held; }
    Hold hold(Key key) const;
    // Tells `changed` only when a key's hold changed.
    void setHold(Key key, Hold hold);

signals:
    void changed();

private:
    void onThread() const;

    Hold sort_ = Hold::notAsked;
    Hold openBoth_ = Hold::notAsked;
};
