#pragma once
#include "WendleUI/Canvas/LiftSpring.h"

#include <QAbstractAnimation>
#include <functional>

namespace wendle {

// Eases a lift in and out on the application's animation clock: a spring
// running from 0 (at rest) to 1 (lifted), handing its amount to the look at
// every frame and stopping once it rests. Lifted again or let down midway, it
// turns back from where it stands.
class LiftEase final : public QAbstractAnimation {
public:
    explicit LiftEase(std::function<void(double)> show);
    // Heads for the lifted look, or back to rest.
    void lift(bool up);
    bool up() const { return spring_.target() == 1; }
    // How lifted the look is now: 0 at rest, 1 lifted (a little past on the swing).
    double amount() const { return amount_; }

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int msecs) override;

private:
    std::function<void(double)> show_;
    LiftSpring spring_;
    double amount_ = 0;
};

}  // namespace wendle
