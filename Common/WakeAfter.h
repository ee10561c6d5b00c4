#pragma once
#include <QObject>
#include <functional>

// A wake on `context`'s thread after `seconds`, however far off. Qt's timers
// count whole milliseconds in an int, so a wait of more than about 24.8 days
// wraps (negative: never fires; positive: fires early). A long wait is taken
// in legs of at most `longestLeg` seconds, each one setting the next; the wake
// is dropped with `context`. A wait that is not a number above 0 wakes at once.
namespace WakeAfter {

inline constexpr double kLongestLeg = 24 * 60 * 60;

void wake(QObject* context, double seconds, std::function<void()> wake, double longestLeg = kLongestLeg);

}  // namespace WakeAfter
