#pragma once
#include <QTimer>
#include <algorithm>
#include <chrono>

// The GUI thread's longest stall: the longest gap between two ticks of a 1 ms
// timer on this thread, less the 1 ms it waits, from start() to stop().
class StallProbe {
public:
    using Clock = std::chrono::steady_clock;

    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count() - 0.001);
            last_ = now;
            ++ticks_;
        });
    }
    void start() {
        longest_ = 0;
        ticks_ = 0;
        last_ = Clock::now();
        timer_.start(1);
    }
    // The longest stall in seconds.
    double stop() {
        timer_.stop();
        return std::max(0.0, longest_);
    }
    long ticks() const { return ticks_; }

private:
    QTimer timer_;
    Clock::time_point last_;
    double longest_ = 0;
    long ticks_ = 0;
};
