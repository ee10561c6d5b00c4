#pragma once
// A step of the model's work a test holds the first time it is reached: that
// call releases reached, then waits for goOn (a minute at most); later calls
// only count.
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

struct HeldStep {
    QSemaphore reached, goOn;
    std::atomic<int> times{0};

    // Sets the seam to hold its first call.
    static std::shared_ptr<HeldStep> atFirst(std::function<void(const QString&)>& seam) {
        const auto hold = std::make_shared<HeldStep>();
        seam = [hold](const QString&) {
            if (hold->times++ > 0) return;
            hold->reached.release();
            hold->goOn.tryAcquire(1, 60000);
        };
        return hold;
    }
};
