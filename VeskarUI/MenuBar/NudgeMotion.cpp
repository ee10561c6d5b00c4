/*
 * Turns elapsed seconds into poses, a bob offset and the transform that draws them, and places the
 * panel and its orb. Nothing is stored here: the caller passes the time and, for the exit, the
 * pose it starts from, so an exit can begin midway through the entrance without a jump.
 */
#include "VeskarUI/MenuBar/NudgeMotion.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

namespace NudgeMotion {

namespace {

constexpr double startScale = 0.35;

// What is left of a unit step on the spring after `t` seconds (1 → 0).
double springLeft(double t) {
    const double omega = 2 * M_PI / 0.55;
    const double zeta = 0.62;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    // Underdamped, so it dips below zero: near 0.35 s it is about −0.08, which takes the
    // entrance's scale to about 1.05 before it settles at 1.
    return std::exp(-zeta * omega * t) * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

double eased(QEasingCurve::Type type, double x) { return QEasingCurve(type).valueForProgress(std::clamp(x, 0.0, 1.0)); }

}  // namespace

Pose entering(double t) {
    if (t <= 0) return {startScale, rise, 0};
    const double left = springLeft(t);
    return {startScale + (1 - startScale) * (1 - left), rise * left, eased(QEasingCurve::OutQuad, t / 0.25)};
}

double bob(double t) {
    const double period = 1.6;
    // Folds time into a triangle: −2 at 0 s, 0 at 0.8 s, 2 at 1.6 s, −2 again at 3.2 s.
    const double phase = std::fmod(std::max(t, 0.0), 2 * period);
    const double x = phase < period ? phase / period : (2 * period - phase) / period;
    return -2 + 4 * eased(QEasingCurve::InOutQuad, x);
}

double leaveSeconds(bool opened) { return opened ? 0.22 : 0.45; }

Pose leaving(const Pose& from, bool opened, double t) {
    const Pose to = opened ? Pose{1.25, 0, 0} : Pose{startScale, rise, 0};
    const double k = eased(opened ? QEasingCurve::OutQuad : QEasingCurve::InQuad, t / leaveSeconds(opened));
    return {from.scale + (to.scale - from.scale) * k, from.up + (to.up - from.up) * k,
            from.opacity + (to.opacity - from.opacity) * k};
}

QTransform transform(const Pose& pose, double bobOffset) {
    const double px = panelWidth / 2.0;
    const double py = orbTop;
    // The last call acts first on a point, so the scaling leaves the orb's top centre (32, 8)
    // fixed.
    QTransform t;
    t.translate(0, bobOffset - pose.up);
    t.translate(px, py);
    t.scale(pose.scale, pose.scale);
    t.translate(-px, -py);
    return t;
}

QRect orbRect() { return QRect((panelWidth - orbSide) / 2, orbTop, orbSide, orbSide); }

QPoint place(const QRect& available) {
    return QPoint(available.x() + available.width() - panelWidth - edgeGap, available.y());
}

}  // namespace NudgeMotion
