/*
 * Advances an orb's parameters, clock and turn by the time since the last frame and gives them out
 * as uniforms. frame() changes that state, and picture() calls it, so each is meant to run once
 * per frame shown. appear(), pause() and resume() only move the time marks and the starting values
 * that frame() works from.
 */
#include "VeskarUI/Orb/OrbPlayer.h"

#include <algorithm>
#include <cmath>

namespace {

double smoothstep01(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

}  // namespace

OrbPlayer::OrbPlayer(OrbMood mood, double side) : mood_(mood), beads_(orbBeadCount(side)) {
    cur_ = orbParams(mood, false);
    cur_.amp = 0;
}

void OrbPlayer::appear(double now, bool dark) {
    born_ = last_ = now;
    cur_ = orbParams(mood_, dark);
    cur_.amp = 0;
    paused_ = false;
}

void OrbPlayer::pause(double now) {
    // A second pause keeps the first time, so the whole absence is measured.
    if (paused_) return;
    hiddenAt_ = now;
    paused_ = true;
}

void OrbPlayer::resume(double now) {
    if (!paused_) return;
    // The time spent hidden is left out of the next step, even after a short pause that does not
    // restart the fade.
    last_ = now;
    if (hiddenAt_ > 0 && now - hiddenAt_ > 1) {
        born_ = now;
        cur_.amp = 0;
    }
    paused_ = false;
}

OrbRenderer::Uniforms OrbPlayer::frame(double now, bool dark, bool reduceMotion, double pixelRatio) {
    // A late frame advances at most 0.05 s and a clock running backwards none, so the orb does not
    // jump.
    const double dt = std::clamp(now - last_, 0.0, 0.05);
    last_ = now;
    const double age = now - born_;
    const OrbParams target = orbParams(mood_, dark);
    // The exponential makes the glide independent of the frame rate: 0.05 s closes about 7.7 % of
    // the gap, however the frames are cut.
    const float k = float(1 - std::exp(-1.6 * dt));
    auto ease = [k](float& value, float goal) { value += (goal - value) * k; };
    ease(cur_.amp, target.amp);
    ease(cur_.speed, target.speed);
    ease(cur_.tint, target.tint);
    ease(cur_.exposure, target.exposure);
    for (size_t i = 0; i < 3; ++i) ease(cur_.rgb[i], target.rgb[i]);
    const double m = reduceMotion ? 0.25 : 1.0;
    clock_ += cur_.speed * dt * m;
    angle_ += 0.12 * dt * m;
    const double light = smoothstep01((age - 0.05) / 0.6);
    const double motion = smoothstep01((age - 0.2) / 1.4);
    OrbRenderer::Uniforms u;
    u.time = float(clock_);
    u.amp = float(motion * (reduceMotion ? 0.5 : 1.0) * cur_.amp);
    // Only the safe mood breathes, by 1.2 % of its radius, or 0.3 % with reduced motion.
    u.scale = float(mood_ == OrbMood::safe ? 0.8 * (1 + 0.012 * m * std::sin(1.3 * age)) : 0.8);
    u.px = float(pixelRatio * 0.8);
    u.exposure = float((0.2 + 0.8 * light) * cur_.exposure);
    u.tint = cur_.tint;
    u.dark = dark ? 1 : 0;
    u.angle = float(angle_);
    for (size_t i = 0; i < 3; ++i) u.rgb[i] = cur_.rgb[i];
    return u;
}

QImage OrbPlayer::picture(double now, bool dark, bool reduceMotion, double side, double pixelRatio) {
    const OrbRenderer::Uniforms u = frame(now, dark, reduceMotion, pixelRatio);
    // At least one pixel, so that the image is valid even for a tiny side.
    const int pixels = std::max(1, int(side * pixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    OrbRenderer::shared().draw(image, u, beads_);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}
