/*
 * Turns zoom and camera changes into a published level and reach. follow works out both at once
 * and hands them to a delayed wake; settle stores them and emits changed only if the wake is still
 * the newest. zoomFor reads just the published values.
 */
#include "WendleModel/Pictures/PictureSharpness.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace wendle {

PictureSharpness::PictureSharpness(After after, QObject* parent) : QObject(parent), after_(std::move(after)) {}

double PictureSharpness::level(double zoom) {
    // Rounds up to the next level, so 0.3 gives 0.5; above 2 it stays at 2.
    if (zoom <= 0.25) return 0.25;
    if (zoom <= 0.5) return 0.5;
    if (zoom <= 1) return 1;
    return 2;
}

void PictureSharpness::follow(double zoom, Point camera) {
    // The waiting publication, if any, is dropped: this one replaces it.
    const std::uint64_t mine = ++generation_;
    pending_ = false;
    const double next = level(zoom);
    std::optional<QRectF> reach;
    if (screen_.width() > 0 && screen_.height() > 0) {
        const double w = screen_.width() / zoom, h = screen_.height() / zoom;
        // A 1200 x 800 screen at zoom 2 shows 600 x 400 board points, so the reach is 1800 x 1200
        // centred on the camera.
        reach = QRectF(camera.x - 1.5 * w, camera.y - 1.5 * h, 3 * w, 3 * h);
    }
    const bool moved = reachMoved(reach);
    // Going back to the published state within the quiet time ends here, with the earlier wake
    // already stale.
    if (next == zoom_ && !moved) return;
    pending_ = true;
    QPointer<PictureSharpness> self(this);
    after_(kQuiet, [self, mine, next, reach, moved] {
        if (!self || self->generation_ != mine) return;
        self->settle(next, reach, moved);
    });
}

bool PictureSharpness::reachMoved(const std::optional<QRectF>& next) const {
    if (!next) return reach_.has_value();
    if (!reach_) return true;
    const QRectF& now = *next;
    const QRectF& was = *reach_;
    // For a reach 1800 wide, the centre must shift by more than 150. Comparing with the published
    // reach lets small pans add up.
    return std::abs(now.center().x() - was.center().x()) > now.width() / 12 ||
           std::abs(now.center().y() - was.center().y()) > now.height() / 12 ||
           std::abs(now.width() - was.width()) > now.width() / 12;
}

void PictureSharpness::settle(double level, const std::optional<QRectF>& reach, bool moved) {
    pending_ = false;
    bool published = false;
    if (level != zoom_) {
        zoom_ = level;
        published = true;
    }
    if (moved) {
        reach_ = reach;
        published = true;
    }
    if (published) emit changed();
}

double PictureSharpness::zoomFor(const std::optional<QRectF>& spot) const {
    const bool within = !reach_ || !spot || spot->intersects(*reach_);
    return within ? zoom_ : std::min(zoom_, kFarZoom);
}

}  // namespace wendle
