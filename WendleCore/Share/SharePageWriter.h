#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Board/Section.h"
#include "WendleCore/Share/ShareSnapshot.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace wendle {

// Collects a client page's elements in build order and the media they show,
// each picture or video listed once under its key. An element whose geometry
// is not a finite number is left out (and logged), so one damaged card never
// blocks the whole page from being written.
class SharePageWriter final {
public:
    // `videosFolder`: the store's videos folder; a video copy elsewhere is
    // never named as a source.
    explicit SharePageWriter(QString videosFolder) : videosFolder_(std::move(videosFolder)) {}

    // Added unless its x, y, w, h or z is not finite.
    void add(ShareElement element);
    // The media key of a picture or loop: "m:" + file, and "|" + the edits' key
    // when they change it; none for an item without a file or a finite aspect.
    std::optional<QString> picture(const MediaItem& item);
    // That key of a picture or loop and its media entry (without
    // fingerprints; the edits carried when they change it); none as above.
    static std::optional<std::pair<QString, ShareMedia>> pictureEntry(const MediaItem& item);
    // The media key of a video: ShareMedia::videoName of the user's path, or
    // of the file it plays when another video of that path plays another file;
    // none for a video without a path.
    std::optional<QString> video(const HeroVideo& video);

    std::vector<ShareElement> takeElements() { return std::move(elements_); }
    ShareMediaTable takeMedia() { return std::move(media_); }

private:
    QString videosFolder_;
    std::vector<ShareElement> elements_;
    ShareMediaTable media_;
};

}  // namespace wendle
