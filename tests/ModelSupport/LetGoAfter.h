#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Something a test holds (a drive stopped, a pool held) is let go at the
// latest once `limit` has passed, on a thread of its own, and at once when
// this goes. waited() says whether the limit passed first: a wait that should
// have given up by itself then fails the test instead of hanging it.
class LetGoAfter {
public:
    LetGoAfter(std::chrono::seconds limit, std::function<void()> letGo) {
        guard_ = std::thread([this, limit, letGo = std::move(letGo)] {
            {
                std::unique_lock held(lock_);
                if (!ended_.wait_for(held, limit, [this] { return ending_; })) waited_ = true;
            }
            letGo();
        });
    }
    ~LetGoAfter() {
        {
            std::lock_guard held(lock_);
            ending_ = true;
        }
        ended_.notify_one();
        guard_.join();
    }
    LetGoAfter(const LetGoAfter&) = delete;
    LetGoAfter& operator=(const LetGoAfter&) = delete;
    bool waited() const {
        std::lock_guard held(lock_);
        return waited_;
    }

private:
    mutable std::mutex lock_;
    std::condition_variable ended_;
    bool ending_ = false;
    bool waited_ = false;
    std::thread guard_;
};
