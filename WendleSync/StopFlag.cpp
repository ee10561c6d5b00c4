#include "WendleSync/StopFlag.h"

namespace wendle {

void StopFlag::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    woken_.notify_all();
}

bool StopFlag::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void StopFlag::wait(std::chrono::milliseconds time) const {
    std::unique_lock lock(mutex_);
    if (woken_.wait_for(lock, time, [this] { return stopped_; })) throw Stopped();
}

}  // namespace wendle
