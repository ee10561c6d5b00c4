#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

class GifPlayer;

// The loops of a board's picture tiles (and of its free cards) playing: one
// player a picture, its frames the shared decoder's at the size the tile is
// drawn at. A tile plays while it
// is drawn; a frame that comes up while the tile is out of reach (no view
// shows it, or it left the board) stops its player on that frame until the
// tile is drawn again. While the zoom rests a tile's frames are cut to what
// it shows of them at its size on screen, so a new frame is a copy.
class LoopTiles final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLeastStep = 96;
    static constexpr int kMostStep = 3072;
    // The size a tile's frames are decoded at for a tile drawn at `size`.
    static QSize step(QSize size);
    // The frames for a tile of `device` pixels filled by a loop of `aspect`:
    // scaled to cover `cover`, cut to `crop` at the middle (a pixel to spare
    // each way, wherever the tile falls on the pixel grid).
    struct Fit {
        QSize cover;
        QSize crop;
        bool operator==(const Fit&) const = default;
    };
    static std::optional<Fit> fit(QSizeF device, double aspect);
    // `path`: the stored file of a media name. `inReach`: whether a view shows
    // the tile (or a card) of the picture. `redraw`: draws those again.
    LoopTiles(std::function<QString(const QString&)> path, std::function<bool(const QUuid&)> inReach,
              std::function<void(const QUuid&)> redraw, QObject* parent = nullptr);
    ~LoopTiles() override;
    // The frame on show for the loop drawn at `size` device pixels, or cut to
    // `fitted`; null while none is decoded. Drawing a tile sets its player going
    // unless the loops are held.
    QImage frame(const MediaItem& item, QSize size, const std::optional<Fit>& fitted = std::nullopt);
    // The player of a picture's tile; none before it was drawn.
    GifPlayer* player(const QUuid& picture) const { return players_.value(picture); }
    // The players of pictures that have no tile any more go, and the frames
    // they held with them.
    void keepOnly(const QSet<QUuid>& pictures);
    // While held (the picture viewer covers the board) every loop stands still
    // on its frame, drawn or not; let go, the tiles are drawn again and go on.
    void setHeld(bool held);

private:
    std::function<QString(const QString&)> path_;
    std::function<bool(const QUuid&)> inReach_;
    std::function<void(const QUuid&)> redraw_;
    QHash<QUuid, GifPlayer*> players_;
    bool held_ = false;
};

}  // namespace wendle
