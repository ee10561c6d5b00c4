#pragma once
#include "WendleModel/Pictures/PictureReading.h"

#include <QSemaphore>
#include <QThreadPool>

namespace WendleHarness {

// Every thread of the picture pool held until release(), so that nothing
// queued on it after can run meanwhile. release() may be called from any thread.
class HeldPicturePool {
public:
    HeldPicturePool() {
        QThreadPool& pool = wendle::PictureReading::pool();
        count_ = pool.maxThreadCount();
        for (int i = 0; i < count_; ++i) pool.start([this] { held_.acquire(); });
    }
    ~HeldPicturePool() { release(); }
    HeldPicturePool(const HeldPicturePool&) = delete;
    HeldPicturePool& operator=(const HeldPicturePool&) = delete;
    void release() {
        held_.release(count_);
        count_ = 0;
    }

private:
    QSemaphore held_;
    int count_ = 0;
};

}  // namespace WendleHarness
