/*
 * Sets a single-shot timer on the context, splitting a long wait into legs that call wake again
 * with the rest.
 */
#include "Common/WakeAfter.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace WakeAfter {

void wake(QObject* context, double seconds, std::function<void()> wake, double longestLeg) {
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds > 0)) seconds = 0;
    if (!(longestLeg > 0) || longestLeg > kLongestLeg) longestLeg = kLongestLeg;
    if (seconds > longestLeg) {
        // With day-long legs, 200000 seconds runs as 86400, 86400 and 27200.
        QTimer::singleShot(std::chrono::milliseconds(static_cast<qint64>(std::llround(longestLeg * 1000))), context,
                           [context, rest = seconds - longestLeg, wake = std::move(wake), longestLeg]() mutable {
                               WakeAfter::wake(context, rest, std::move(wake), longestLeg);
                           });
        return;
    }
    QTimer::singleShot(std::chrono::milliseconds(static_cast<qint64>(std::llround(seconds * 1000))), context,
                       std::move(wake));
}

}  // namespace WakeAfter
