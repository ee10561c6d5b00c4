#include "WendleSync/StopFlag.h"

namespace wendle {

void StopFlag::stop() {
    std::vector<std::weak_ptr<StopFlag>> flags;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (const std::weak_ptr<std::atomic<bool>>& kept : bits_)
            if (const auto bit = kept.lock()) bit->store(true);
        bits_.clear();
        flags.swap(flags_);
    }
    woken_.notify_all();
    // Outside the lock: a flag stopped here takes its own.
    for (const std::weak_ptr<StopFlag>& kept : flags)
        if (const auto flag = kept.lock()) flag->stop();
}

bool StopFlag::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void StopFlag::wait(std::chrono::milliseconds time) const {
    std::unique_lock lock(mutex_);
    // Counted under the lock that wait_for gives up only once waiting: whoever
    // reads the count under that lock finds this thread asleep or stopped.
    ++waiters_;
    const bool stopped = woken_.wait_for(lock, time, [this] { return stopped_; });
    --waiters_;
    if (stopped) throw Stopped();
}

int StopFlag::waiters() const {
    std::lock_guard lock(mutex_);
    return waiters_;
}

void StopFlag::alsoSets(const std::shared_ptr<std::atomic<bool>>& bit) const {
    std::lock_guard lock(mutex_);
    if (stopped_) {
        bit->store(true);
        return;
    }
    std::erase_if(bits_, [](const std::weak_ptr<std::atomic<bool>>& kept) { return kept.expired(); });
    bits_.push_back(bit);
}

void StopFlag::alsoStops(const std::shared_ptr<StopFlag>& flag) const {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            std::erase_if(flags_, [](const std::weak_ptr<StopFlag>& kept) { return kept.expired(); });
            flags_.push_back(flag);
            return;
        }
    }
    flag->stop();
}

}  // namespace wendle
