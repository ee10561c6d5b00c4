#pragma once
#include <QPoint>
#include <QRect>
#include <QTransform>

// How the new-downloads nudge moves, as pure functions of the seconds since
// it was shown or put away. The nudge is a 64 × 72 panel whose orb (52
// square, 8 below the top) drops out of the panel's top edge on a spring
// (0.55 s response, damping ratio 0.62), fades in over 0.25 s and bobs 2
// points up and down every 1.6 s; put away it flies back up (0.45 s) or,
// clicked, swells and fades (0.22 s).
namespace NudgeMotion {

inline constexpr int panelWidth = 64;
inline constexpr int panelHeight = 72;
inline constexpr int orbSide = 52;
inline constexpr int orbTop = 8;
inline constexpr int edgeGap = 4;  // from the screen's right edge
inline constexpr double rise = 41.6;

// Scale about the orb's top centre, how far up it is moved, its opacity.
struct Pose {
    double scale = 1;
    double up = 0;
    double opacity = 1;
};

// The entrance `t` seconds after showing (the bob apart).
Pose entering(double t);
// The bob's offset downwards, −2 … 2 points.
double bob(double t);
// The exit `t` seconds after putting away, from the pose it had then.
Pose leaving(const Pose& from, bool opened, double t);
double leaveSeconds(bool opened);
// The pose and bob as a transform of the panel's content.
QTransform transform(const Pose& pose, double bobOffset);
// The orb's square inside the panel.
QRect orbRect();
// Where the panel goes on a screen whose available area is `available`:
// its top right corner, under any panel at the top.
QPoint place(const QRect& available);

}  // namespace NudgeMotion
