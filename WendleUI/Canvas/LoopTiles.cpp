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

QImage LoopTiles::frame(const MediaItem& item, QSize size) {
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
    player->load(path_(item.file), step(size));
    player->setRunning(true);
    return player->frame();
}

}  // namespace wendle
