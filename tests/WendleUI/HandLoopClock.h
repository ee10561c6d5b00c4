#pragma once
#include "WendleUI/Pictures/LoopClock.h"

#include <functional>
#include <memory>

// A loop clock that only remembers what was armed; the test fires it by hand.
struct HandLoopClockState {
    int armedFor = -1;  // milliseconds; -1: nothing armed
    std::function<void()> fire;
    int arms = 0;
};

class HandLoopClock final : public wendle::LoopClock {
public:
    explicit HandLoopClock(std::shared_ptr<HandLoopClockState> state) : state_(std::move(state)) {}
    void arm(int ms, std::function<void()> fire) override {
        state_->armedFor = ms;
        state_->fire = std::move(fire);
        ++state_->arms;
    }
    void disarm() override {
        state_->armedFor = -1;
        state_->fire = nullptr;
    }
    bool armed() const override { return state_->armedFor >= 0; }

private:
    std::shared_ptr<HandLoopClockState> state_;
};
