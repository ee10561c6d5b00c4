#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace Platform {

// A one-shot wait on the continuous clock: it ends at a CLOCK_BOOTTIME
// deadline (a timerfd under a QSocketNotifier), so time the computer spends
// suspended counts, unlike a QTimer's monotonic clock. `wake` runs on the
// context's thread, once, and never after the context or the timer has gone.
class BootTimer final : public QObject {
public:
    // Starts a wait owned by `context`; it deletes itself once it has woken.
    // Where no timerfd can be made, a plain QTimer stands in.
    static BootTimer* after(QObject* context, double seconds, std::function<void()> wake);
    ~BootTimer() override;

private:
    BootTimer(QObject* context, std::function<void()> wake);
    void fire();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> wake_;
};

}  // namespace Platform
