#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleUI/Canvas/CardFace.h"

#include <QFuture>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <map>
#include <memory>
#include <set>

namespace wendle {

class Storage;

// The pictures a board is drawn with on paper. A first drawing notes which
// pictures it asks for and at what size; they are then read off the GUI
// thread, each whole with its edits (a GIF's first frame), and kept at most
// at 300 dpi of the largest size asked. An unreadable picture stays missing:
// its tile is drawn muted.
class PaperPictures final {
public:
    using Read = std::map<QString, QImage>;  // by file and edits

    PaperPictures();
    // What the scene asks: the picture read before, else nothing, noted.
    CardFaces::PictureSource source() const;
    bool wanting() const;
    // Reads what was noted and not yet read, off the GUI thread.
    QFuture<Read> read(const std::shared_ptr<Storage>& storage) const;
    // The pictures read, kept (on the GUI thread).
    void land(Read read);
    // How many of the pictures asked for could not be read once landed: one
    // for each tile drawn empty, so a file shown in two tiles counts twice.
    int unread() const;

private:
    struct Wanted {
        MediaItem item;
        QSizeF largest;         // in points
        std::set<QUuid> tiles;  // the board's pictures drawn with it
    };
    struct Kept {
        std::map<QString, Wanted> wanted;
        Read read;
    };
    std::shared_ptr<Kept> kept_;
};

}  // namespace wendle
