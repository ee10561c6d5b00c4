#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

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

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable woken_;
    bool stopped_ = false;
};

}  // namespace wendle
