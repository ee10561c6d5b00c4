#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace wendle {

// A stop that work on worker threads looks at, and that ends its waits at
// once. Shared between the one who stops and the work; any thread.
class StopFlag {
public:
    struct Stopped : std::exception {
        const char* what() const noexcept override { return "stopped"; }
    };

    void stop();
    bool stopped() const;
    // Waits `time`, less when stopped meanwhile; throws Stopped when stopped.
    void wait(std::chrono::milliseconds time) const;
    // How many threads are inside wait() now, already waiting to be woken:
    // lets a test stop a wait that is truly under way.
    int waiters() const;
    // Sets `bit` once stopped (at once when stopped already): for a call that
    // looks at a bit of its own (ShareServer::Request::stop).
    void alsoSets(const std::shared_ptr<std::atomic<bool>>& bit) const;
    // Stops `flag` once stopped (at once when stopped already): for work
    // with a stop of its own that must also end with this one.
    void alsoStops(const std::shared_ptr<StopFlag>& flag) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable woken_;
    bool stopped_ = false;
    mutable int waiters_ = 0;
    mutable std::vector<std::weak_ptr<std::atomic<bool>>> bits_;
    mutable std::vector<std::weak_ptr<StopFlag>> flags_;
};

}  // namespace wendle
