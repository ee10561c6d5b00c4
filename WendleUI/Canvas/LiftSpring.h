#pragma once

namespace wendle {

// A damped spring that eases a value towards a target, as the lift of a
// dragged card or section grows in and settles back: its response is the time
// of one swing undamped, its damping the fraction of critical damping. Given
// a new target while it swings, it turns from where it stands with the speed
// it has, so the value never jumps. Times are in seconds on any one clock.
class LiftSpring {
public:
    static constexpr double kResponse = 0.22;
    static constexpr double kDamping = 0.78;
    // Closer than this to the target, and slowing, counts as there.
    static constexpr double kRest = 1e-3;

    explicit LiftSpring(double value = 0, double response = kResponse, double damping = kDamping);
    // Heads for the target from where it stands at `now`.
    void aim(double target, double now);
    double target() const { return target_; }
    // Where it stands and how fast it moves at a time at or after the last aim.
    double value(double now) const;
    double speed(double now) const;
    // Whether it has come to rest on its target; from then on it stays there.
    bool settled(double now) const { return now >= restsAt_; }

private:
    double omega_, decay_, swing_;
    double target_, from_, speed_ = 0, start_ = 0, restsAt_ = 0;
};

}  // namespace wendle
