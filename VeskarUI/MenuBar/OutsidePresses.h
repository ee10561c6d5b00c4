#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

struct xcb_connection_t;

// Tells of every mouse-button press on the X display, in any program's
// window, while it watches: XInput 2 raw button events selected on the root
// window, which grab nothing, so the press still goes where the user aimed
// it. Wheel steps (buttons 4 to 7) are not presses, nor are presses in this
// program's open pop-up menus, which belong to the window that opened them.
// Without X11 or XInput 2
// (Wayland, offscreen) it never tells.
class OutsidePresses : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit OutsidePresses(QObject* parent = nullptr);
    ~OutsidePresses() override;

    // Presses can be watched on this display.
    bool available() const { return connection_ != nullptr; }
    void watch(bool on);
    bool watching() const { return watching_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    // A press, with the pointer's place just after it (global, in the
    // screens' device-independent pixels). Sent queued, after the event.
    void pressed(QPoint where);

private:
    void select(bool on);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint8_t opcode_ = 0;
    bool watching_ = false;
};
