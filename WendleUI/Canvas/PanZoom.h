#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <QPointF>
#include <QSizeF>

namespace wendle {

// The arithmetic of the board canvas: where a view point lies on the board,
// how the camera follows wheels, pinches and drags, and how a board fits its
// view. The camera is the board point at the middle of the view; the zoom is
// view points per board point.
namespace PanZoom {

inline constexpr double kCameraFloor = -1200;
inline constexpr double kZoomMin = 0.15;
inline constexpr double kZoomMax = 2.0;
// Board points a notched wheel moves per notch at zoom 1.
inline constexpr double kNotchPoints = 12;
inline constexpr double kFitMargin = 24;

// Each coordinate raised to the floor, then lowered to the content's extent.
Point clamp(Point camera, QSizeF content);
double clampZoom(double zoom);
// The board point shown at a view point.
Point boardPoint(QPointF view, QSizeF viewSize, double zoom, Point camera);
// The view point showing a board point.
QPointF viewPoint(Point board, QSizeF viewSize, double zoom, Point camera);

// A wheel or touchpad pan: precise deltas are view points, wheel deltas are
// notches. Positive deltas move the content down and right.
Point wheelPan(Point camera, double zoom, QPointF delta, bool precise, QSizeF content);

struct View {
    double zoom;
    Point camera;
};
// Zooming by `scale` about a view point `offset` from the view's middle: the
// board point under it stays put (unless the clamp steps in).
View zoomAbout(Point camera, double zoom, double scale, QPointF offset, QSizeF content);
// A Ctrl+wheel step: precise deltas as they come, notches ten each.
double wheelZoomScale(double deltaY, bool precise);

// The zoom that shows the whole content in the view, floored to hundredths,
// never above 1 nor below the least zoom.
double fitZoom(QSizeF view, QSizeF content);

}  // namespace PanZoom

}  // namespace wendle
