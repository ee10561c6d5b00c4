#pragma once
// The store's video copies, the first one to copy a whole chunk held right
// after it (reached released) until goOn (a minute at most) or until this goes.
// Every copy made meanwhile passes.
#include "WendleCore/Store/VideoCopyRead.h"

#include <QSemaphore>

#include <atomic>
#include <cstdint>
#include <memory>

class HeldVideoCopy {
public:
    static constexpr std::int64_t kChunk = std::int64_t(8) << 20;

    struct Hold {
        QSemaphore reached, goOn;
        std::atomic<int> times{0};
    };

    HeldVideoCopy() : hold_(std::make_shared<Hold>()) {
        wendle::setVideoCopyRead([hold = hold_](std::int64_t copied) {
            if (copied != kChunk || hold->times++ > 0) return;
            hold->reached.release();
            hold->goOn.tryAcquire(1, 60000);
        });
    }
    ~HeldVideoCopy() {
        wendle::setVideoCopyRead(nullptr);
        release();
    }
    HeldVideoCopy(const HeldVideoCopy&) = delete;
    HeldVideoCopy& operator=(const HeldVideoCopy&) = delete;

    // Waits (30 s at most) until a copy is held.
    bool reached() { return hold_->reached.tryAcquire(1, 30000); }
    void release() { hold_->goOn.release(); }

private:
    std::shared_ptr<Hold> hold_;
};
