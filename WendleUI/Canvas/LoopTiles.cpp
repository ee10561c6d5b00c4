#include "WendleUI/Canvas/LoopTiles.h"

#include "WendleUI/Pictures/GifPlayer.h"

#include <algorithm>
#include <cmath>

namespace wendle {

LoopTiles::LoopTiles(std::function<QString(const QString&)> path, std::function<bool(const QUuid&)> inReach,
                     std::function<void(const QUuid&)> redraw, QObject* parent)
    : QObject(parent), path_(std::move(path)), inReach_(std::move(inReach)), redraw_(std::move(redraw)) {}

LoopTiles::~LoopTiles() = default;

QSize LoopTiles::step(QSize size) {
    // Tiles of about one size share one decoded set: the longer side rounded
    // up to a power of two from the least step, the shape kept.
    const int longer = std::max(size.width(), size.height());
    if (longer <= 0) return size;
    int side = kLeastStep;
    while (side < longer && side < kMostStep) side *= 2;
    const double scale = double(side) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

std::optional<LoopTiles::Fit> LoopTiles::fit(QSizeF device, double aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect) || !(device.width() > 0) || !(device.height() > 0)) return std::nullopt;
    // Whole pixels up, a hair of rounding error below a whole one kept to it.
    const auto up = [](double v) { return int(std::ceil(v - 1e-6)); };
    const bool wider = aspect > device.width() / device.height();
    const QSizeF cover = wider ? QSizeF(device.height() * aspect, device.height()) : QSizeF(device.width(), device.width() / aspect);
    if (cover.width() > kMostStep || cover.height() > kMostStep) return std::nullopt;
    Fit out;
    out.cover = QSize(std::max(1, up(cover.width())), std::max(1, up(cover.height())));
    out.crop = QSize(std::min(up(device.width()) + 1, out.cover.width()), std::min(up(device.height()) + 1, out.cover.height()));
    return out;
}

void LoopTiles::keepOnly(const QSet<QUuid>& pictures) {
    for (auto at = players_.begin(); at != players_.end();) {
        if (pictures.contains(at.key())) {
            ++at;
            continue;
        }
        // Later: this may run while the player says a frame.
        at.value()->deleteLater();
        at = players_.erase(at);
    }
}

QImage LoopTiles::frame(const MediaItem& item, QSize size, const std::optional<Fit>& fitted) {
    GifPlayer*& player = players_[item.id];
    if (!player) {
        player = new GifPlayer(LoopFrames::shared(), this);
        const QUuid id = item.id;
        connect(player, &GifPlayer::shown, this, [this, id] {
            GifPlayer* shown = players_.value(id);
            if (!shown) return;
            // Out of reach the loop stands still on this frame. The tile is
            // drawn again either way: a tile drawn from a picture of itself
            // would otherwise come back into view with that picture, without
            // drawing its frame and so without setting its player going.
            if (!inReach_(id)) shown->setRunning(false);
            redraw_(id);
        });
    }
    if (fitted) player->load(path_(item.file), fitted->cover, fitted->crop);
    else player->load(path_(item.file), step(size));
    if (!held_) player->setRunning(true);
    return player->frame();
}

void LoopTiles::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    for (auto at = players_.cbegin(); at != players_.cend(); ++at) {
        if (held) at.value()->setRunning(false);
        else redraw_(at.key());
    }
}

}  // namespace wendle
