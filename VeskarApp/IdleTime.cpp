/*
 * Asks for the idle time in a fixed order: the X server, then the session bus service, then 0 when
 * neither answers. seconds() blocks until the service replies, while ask() sends the same question
 * as a pending call and hands the result to a callback. Both take their time limit from one shared
 * value.
 */
#include "VeskarApp/IdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QGuiApplication>
#include <atomic>
#include <cstdlib>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace IdleTime {
namespace {

// Every missing step (no application object, another platform, no screen, no reply) gives none
// instead of 0, so that the caller goes on to the service.
std::optional<double> fromX11() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (!screen.rem) return std::nullopt;
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, screen.data->root), nullptr);
    if (!info) return std::nullopt;
    const double seconds = info->ms_since_user_input / 1000.0;
    // xcb allocates the reply with malloc and leaves it to the caller to free.
    std::free(info);
    return seconds;
}

// Atomic because seconds() may read it on a worker thread while another thread sets it.
std::atomic<int> serviceWaitMs = 1000;

QDBusMessage screenSaverQuestion() {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
}

std::optional<double> fromScreenSaverService() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    const QDBusReply<uint> reply = bus.call(screenSaverQuestion(), QDBus::Block, serviceWaitMs.load());
    // An error, a timeout and a reply of another type all end here as none.
    if (!reply.isValid()) return std::nullopt;
    return reply.value() / 1000.0;
}

// In a Wayland session the program talks to XWayland, whose X server sees
// only the input sent to X11 windows: typing in every other window leaves
// its idle time growing. There only the session's own service knows.
std::optional<double> fromX11Session() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return std::nullopt;
    return fromX11();
}

}  // namespace

double seconds() {
    // Tests whether there is an answer, not its value: 0 from the X server is returned and the
    // service isn't asked.
    if (const auto x = fromX11Session()) return *x;
    if (const auto s = fromScreenSaverService()) return *s;
    return 0;
}

int setServiceWait(int ms) { return serviceWaitMs.exchange(ms); }

void ask(QObject* context, std::function<void(double)> answer) {
    // Here and without a bus, `answer` runs before ask() returns.
    if (const auto x = fromX11Session()) return answer(*x);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return answer(0);
    // The watcher is a child of `context`: deleting `context` first means `answer` is never
    // called.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(screenSaverQuestion(), serviceWaitMs.load()), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answer = std::move(answer)] {
                         // Deleted later, since the watcher is still emitting the signal that runs
                         // this.
                         watcher->deleteLater();
                         const QDBusPendingReply<uint> reply = *watcher;
                         answer(reply.isValid() ? reply.value() / 1000.0 : 0);
                     });
}

}  // namespace IdleTime
