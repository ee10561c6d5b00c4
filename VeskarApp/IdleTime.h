#pragma once

// Seconds since the user's last input of any kind: from the X server's
// screensaver extension on X11 (never in a Wayland session, where that server
// is XWayland and misses the input of the other windows), else from the
// desktop's org.freedesktop.ScreenSaver service on the session bus. Unknown counts as 0:
// someone may be at the computer, so it is never a quiet moment.
namespace IdleTime {

double seconds();

}  // namespace IdleTime
