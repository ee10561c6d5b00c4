/*
 * Arms a timerfd and lets the event loop watch it through a notifier, or sets a QTimer when the
 * timerfd cannot be made or armed. Both ways end in fire(), which gives up the callback and
 * schedules the object's deletion. The pointer after() returns is therefore good only until the
 * wake.
 */
#include "Platform/BootTimer.h"

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Platform {

BootTimer::BootTimer(QObject* context, std::function<void()> wake) : QObject(context), wake_(std::move(wake)) {}

BootTimer::~BootTimer() {
    if (fd_ >= 0) ::close(fd_);
}

BootTimer* BootTimer::after(QObject* context, double seconds, std::function<void()> wake) {
    auto* timer = new BootTimer(context, std::move(wake));
    const double wait = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    timer->fd_ = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer->fd_ >= 0) {
        itimerspec when{};
        const auto whole = static_cast<std::time_t>(std::floor(wait));
        when.it_value.tv_sec = whole;
        // A wait of 2.5 becomes 2 seconds and 500000000 nanoseconds.
        when.it_value.tv_nsec = static_cast<long>((wait - static_cast<double>(whole)) * 1e9);
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;  // 0 would disarm it
        if (::timerfd_settime(timer->fd_, 0, &when, nullptr) == 0) {
            timer->notifier_ = new QSocketNotifier(timer->fd_, QSocketNotifier::Read, timer);
            connect(timer->notifier_, &QSocketNotifier::activated, timer, [timer] {
                std::uint64_t expirations = 0;
                if (::read(timer->fd_, &expirations, sizeof expirations) < 0) return;  // not due yet
                timer->fire();
            });
            return timer;
        }
        ::close(timer->fd_);
        // Keeps the destructor from closing the same number again.
        timer->fd_ = -1;
    }
    QTimer::singleShot(std::chrono::milliseconds(static_cast<std::int64_t>(wait * 1000)), timer, [timer] { timer->fire(); });
    return timer;
}

void BootTimer::fire() {
    if (notifier_) notifier_->setEnabled(false);
    // Moved to a local first, so the call still holds its function if the callback deletes the
    // context, and this timer with it.
    std::function<void()> wake = std::move(wake_);
    wake_ = nullptr;
    deleteLater();
    if (wake) wake();
}

}  // namespace Platform
