/*
 * Zoom and camera writes are stored and signalled first; a real change then reaches the picture
 * tracker and the follower through tellFollower.
 */
#include "WendleModel/Viewport.h"

#include <algorithm>
#include <cmath>

namespace wendle {

namespace {

// Hundredths, halves away from zero.
double zoomHundredths(double v) { return std::round(v * 100) / 100; }

}  // namespace

Viewport::Viewport(std::function<Date()> now, PictureSharpness::After after, QObject* parent)
    : QObject(parent), now_(std::move(now)), pictures_(std::move(after)) {}

void Viewport::setZoom(double value) {
    const double before = zoom_;
    zoom_ = value;
    // A slot called directly from here still reads the previous zoomedAt.
    emit zoomChanged();
    if (value == before) return;  // a not-a-number value never compares equal: a change
    zoomedAt_ = now_();
    tellFollower();
}

void Viewport::setCamera(Point value) {
    const Point before = camera_;
    camera_ = value;
    emit cameraChanged();
    if (value == before) return;
    tellFollower();
}

// At 1.8 the step gives 2.16, held to 2.
void Viewport::zoomIn() { setZoom(std::min(zoomHundredths(zoom_ * 1.2), kZoomMax)); }

void Viewport::zoomOut() { setZoom(std::max(zoomHundredths(zoom_ / 1.2), kZoomMin)); }

// Neither limit applies here, so a fitZoom below 0.15 stands. When both values change, the
// follower hears twice, first with the old camera.
void Viewport::zoomToFit() {
    setZoom(fitZoom_);
    setCamera(boardMiddle_);
}

void Viewport::setFitZoom(double value) {
    fitZoom_ = value;
    emit fitChanged();
}

void Viewport::setFollower(Follower follower) { follower_ = std::move(follower); }

void Viewport::tellFollower() {
    pictures_.follow(zoom_, camera_);
    if (follower_) follower_(zoom_, camera_);
}

}  // namespace wendle
