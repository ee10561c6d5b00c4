#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QUuid>
#include <optional>

namespace wendle {

// One crop-and-turn request. While the model holds one, the planning window
// shows the crop sheet for it; the sheet is made afresh for every `id`.
struct CropJob {
    QUuid id = QUuid::createUuid();
    QUuid boardID;
    QUuid picture;                       // the MediaItem edited: a section picture or a card's photo
    std::optional<QUuid> shot;           // set: the shot's frame is edited, not a board picture
    std::optional<MediaItem> newFrame;   // a picture that becomes the shot's frame on confirm
    std::optional<double> shape;         // the frame shape the shot list asked for

    bool isShotFrame() const { return shot.has_value(); }
    bool operator==(const CropJob&) const = default;
};

}  // namespace wendle
