#pragma once
#include <functional>
#include <memory>

namespace wendle {

// The one-shot timer a playing loop arms for the frame on show. Tests give a
// clock of their own and fire it by hand.
class LoopClock {
public:
    virtual ~LoopClock() = default;
    // Calls `fire` once, `ms` from now, in place of anything armed before.
    virtual void arm(int ms, std::function<void()> fire) = 0;
    virtual void disarm() = 0;
    virtual bool armed() const = 0;
};

// The clock every loop uses unless given another: a single-shot QTimer.
std::unique_ptr<LoopClock> timerLoopClock();

}  // namespace wendle
