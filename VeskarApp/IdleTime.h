#pragma once

#include <QObject>
#include <functional>

// Seconds since the user's last input of any kind: from the X server's
// screensaver extension on X11 (never in a Wayland session, where that server
// is XWayland and misses the input of the other windows), else from the
// desktop's org.freedesktop.ScreenSaver service on the session bus. Unknown counts as 0:
// someone may be at the computer, so it is never a quiet moment.
namespace IdleTime {

// Waits for the service's answer (up to a second): never on the GUI thread.
double seconds();

// The same answer, given to `answer` on the calling thread while `context`
// lives: at once from the X server, else once the service has answered or
// has not within a second. The caller never waits for the bus.
void ask(QObject* context, std::function<void(double)> answer);

// How long the service's answer is waited for, a second, in place of the
// wait it gives back: tests that hold the answer wait as long as they hold it.
int setServiceWait(int ms);

}  // namespace IdleTime
