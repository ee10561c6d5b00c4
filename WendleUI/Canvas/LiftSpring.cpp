#include "WendleUI/Canvas/LiftSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wendle {

// x(t) = target + e^(−ζω·t) (a cos(ω_d t) + b sin(ω_d t)), with ω = 2π ÷ response
// and ω_d = ω √(1 − ζ²): the motion of a unit mass on a spring of stiffness ω²
// damped by 2ζω, started from the value and speed it had when aimed.
LiftSpring::LiftSpring(double value, double response, double damping)
    : omega_(2 * std::numbers::pi / response), decay_(damping * omega_),
      swing_(omega_ * std::sqrt(std::max(1e-9, 1 - damping * damping))), target_(value), from_(value) {}

void LiftSpring::aim(double target, double now) {
    const double at = value(now), moving = speed(now);
    from_ = at;
    speed_ = moving;
    start_ = now;
    target_ = target;
    // The swing's reach falls as e^(−ζω·t); rest once both it and the speed it
    // allows are below the rest figure.
    const double a = at - target, b = (moving + decay_ * a) / swing_;
    const double reach = std::hypot(a, b) * (1 + decay_ + swing_);
    restsAt_ = now + (reach > kRest ? std::log(reach / kRest) / decay_ : 0);
}

double LiftSpring::value(double now) const {
    if (settled(now)) return target_;
    const double t = now - start_, a = from_ - target_, b = (speed_ + decay_ * a) / swing_;
    return target_ + std::exp(-decay_ * t) * (a * std::cos(swing_ * t) + b * std::sin(swing_ * t));
}

double LiftSpring::speed(double now) const {
    if (settled(now)) return 0;
    const double t = now - start_, a = from_ - target_, b = (speed_ + decay_ * a) / swing_;
    const double c = std::cos(swing_ * t), s = std::sin(swing_ * t);
    return std::exp(-decay_ * t) * ((b * swing_ - decay_ * a) * c - (a * swing_ + decay_ * b) * s);
}

}  // namespace wendle
