#pragma once
#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <vector>

struct xcb_connection_t;

// Tells when a system tray comes to the X11 desktop after the program
// started: at login the panel often starts beside the program and comes a few
// seconds later. An X11 tray's new owner announces it to every client with a
// MANAGER message on the root window, which arrives with the X server's other
// events; a host of StatusNotifierItems takes its name on the session bus,
// which the bus tells. Nothing is polled and nothing waits. Without X11
// (Wayland, offscreen) only the bus is heard.
class TrayArrival : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TrayArrival(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~TrayArrival() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    // A tray took the selection of one of the screens, or the watcher's name
    // was taken. Sent queued, after the event.
    void arrived();

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t manager_ = 0;
    std::vector<uint32_t> selections_;  // each screen's tray selection
};
