/*
 * Stateless arithmetic between view points and board points, with the camera at the view's middle;
 * a pan and a zoom both pass the moved camera through the same clamp.
 */
#include "WendleUI/Canvas/PanZoom.h"

#include <algorithm>
#include <cmath>

namespace wendle::PanZoom {

Point clamp(Point camera, QSizeF content) {
    // The upper bound is itself raised to the floor, so the range is never inverted. With a
    // content width of 1000, x = 1500 becomes 1000 and x = -2000 becomes -1200.
    return {std::min(std::max(camera.x, kCameraFloor), std::max(content.width(), kCameraFloor)),
            std::min(std::max(camera.y, kCameraFloor), std::max(content.height(), kCameraFloor))};
}

double clampZoom(double zoom) { return std::clamp(zoom, kZoomMin, kZoomMax); }

Point boardPoint(QPointF view, QSizeF viewSize, double zoom, Point camera) {
    return {(view.x() - viewSize.width() / 2) / zoom + camera.x, (view.y() - viewSize.height() / 2) / zoom + camera.y};
}

QPointF viewPoint(Point board, QSizeF viewSize, double zoom, Point camera) {
    return {(board.x - camera.x) * zoom + viewSize.width() / 2, (board.y - camera.y) * zoom + viewSize.height() / 2};
}

Point wheelPan(Point camera, double zoom, QPointF delta, bool precise, QSizeF content) {
    const double step = (precise ? 1.0 : kNotchPoints) / zoom;
    return clamp({camera.x - delta.x() * step, camera.y - delta.y() * step}, content);
}

View zoomAbout(Point camera, double zoom, double scale, QPointF offset, QSizeF content) {
    const double next = clampZoom(zoom * scale);
    if (zoom <= 0) return {next, camera};
    // Uses the zoom after clamping: at zoom 2 a scale of 1.5 leaves next at 2, the two quotients
    // cancel and the camera does not drift.
    const Point moved{camera.x + offset.x() / zoom - offset.x() / next, camera.y + offset.y() / zoom - offset.y() / next};
    return {next, clamp(moved, content)};
}

double wheelZoomScale(double deltaY, bool precise) { return std::exp(deltaY * (precise ? 1.0 : 10.0) * 0.004); }

double fitZoom(QSizeF view, QSizeF content) {
    if (content.width() <= 0 || content.height() <= 0) return 1.0;
    // A 1024 by 624 view of 2000 by 1000 content gives min(0.5, 0.6) = 0.5.
    const double z = std::min((view.width() - kFitMargin) / content.width(), (view.height() - kFitMargin) / content.height());
    return std::max(std::min(std::floor(z * 100) / 100, 1.0), kZoomMin);
}

}  // namespace wendle::PanZoom
