#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Production/StudioSettings.h"

#include <QFuture>
#include <QImage>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace wendle {

class WendleModel;

// Everything the shot list's pages show, gathered before they are painted:
// the board as it was, the studio settings, its logo and the shots' frame
// pictures, read off the GUI thread. Copies only.
struct ShotListPrint {
    std::shared_ptr<const Board> board;
    StudioSettings studio;
    QImage logo;                         // null: no logo, or it could not be read
    std::map<QString, QImage> frames;    // by frameKey; a frame that could not be read is missing

    // The frame's picture; null when it is missing.
    QImage frame(const MediaItem& media) const;
    static QString frameKey(const MediaItem& media);
    // How many of the printed shots' frames could not be read: each shows as
    // an empty frame.
    int unreadFrames() const;

    // The board's print, its pictures read on the picture pool; none for an
    // unknown board.
    static QFuture<std::optional<ShotListPrint>> gather(WendleModel& model, const QUuid& board);
};

}  // namespace wendle
