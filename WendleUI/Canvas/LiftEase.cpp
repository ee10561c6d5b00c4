#include "WendleUI/Canvas/LiftEase.h"

namespace wendle {

LiftEase::LiftEase(std::function<void(double)> show) : show_(std::move(show)) {}

void LiftEase::lift(bool up) {
    const double target = up ? 1 : 0;
    if (state() == Running) {
        if (target != spring_.target()) spring_.aim(target, currentTime() / 1000.0);
        return;
    }
    if (target == amount_) return;
    // Standing still: a new swing on a clock of its own, from where it rests.
    spring_ = LiftSpring(amount_);
    spring_.aim(target, 0);
    start();
}

void LiftEase::updateCurrentTime(int msecs) {
    const double now = msecs / 1000.0;
    amount_ = spring_.value(now);
    show_(amount_);
    if (spring_.settled(now)) stop();
}

}  // namespace wendle
