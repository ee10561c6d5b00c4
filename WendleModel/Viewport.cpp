#include "WendleModel/Viewport.h"

namespace wendle {

Viewport::Viewport(std::function<Date()> now, PictureSharpness::After after, QObject* parent)
    : QObject(parent), now_(std::move(now)), pictures_(std::move(after)) {}

void Viewport::setZoom(double value) {
    const double before = zoom_;
    zoom_ = value;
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

void Viewport::setFollower(Follower follower) { follower_ = std::move(follower); }

void Viewport::tellFollower() {
    pictures_.follow(zoom_, camera_);
    if (follower_) follower_(zoom_, camera_);
}

}  // namespace wendle
