#pragma once
#include "VeskarCore/Copy/Private/Seam.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// Holds a verified copy before its chosen file starts, the files before it
// finished and verified, until the test lets it go on.
struct HoldBeforeItem : VerifiedCopy::Seam::Faults {
    explicit HoldBeforeItem(int item) : item(item) {}
    ~HoldBeforeItem() override { letGo(); }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != item) return;
        holdHere();
    }
    // Holds the copy's thread here until the test lets it go on.
    void holdHere() {
        std::unique_lock lock(mutex);
        held = true;
        wake.wait(lock, [&] { return released; });
    }
    bool finishEachBeforeNext() const override { return true; }
    void letGo() {
        const std::lock_guard lock(mutex);
        released = true;
        wake.notify_all();
    }
    const int item;
    std::atomic<bool> held = false;
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
};
