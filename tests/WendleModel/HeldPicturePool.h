#pragma once
#include "WendleModel/Pictures/PictureReading.h"

#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace WendleHarness {

// Every thread of the picture pool held until release(), so that nothing
// queued on it after can run meanwhile. release() may be called from any
// thread. Gone, it has let go and waited for each of its holds to end: a test
// leaves no thread of the pool waiting for it, even one that failed half-way.
class HeldPicturePool {
public:
    HeldPicturePool() : hold_(std::make_shared<Hold>()) {
        QThreadPool& pool = wendle::PictureReading::pool();
        holders_ = pool.maxThreadCount();
        for (int i = 0; i < holders_; ++i)
            pool.start([hold = hold_] {  // the hold's own share: it may start after this object is gone
                hold->held.acquire();
                hold->ended.release();
            });
        unreleased_ = holders_;
    }
    ~HeldPicturePool() {
        release();
        // Bounds the wait for the holds queued behind other work to run through.
        EXPECT_TRUE(hold_->ended.tryAcquire(holders_, 60000)) << "the picture pool never ran its holds";
    }
    HeldPicturePool(const HeldPicturePool&) = delete;
    HeldPicturePool& operator=(const HeldPicturePool&) = delete;
    void release() { hold_->held.release(unreleased_.exchange(0)); }

private:
    struct Hold {
        QSemaphore held, ended;
    };
    std::shared_ptr<Hold> hold_;
    int holders_ = 0;
    std::atomic<int> unreleased_ = 0;
};

}  // namespace WendleHarness
