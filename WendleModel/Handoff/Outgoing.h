#pragma once
#include "WendleCore/Handoff/HandoffFile.h"

#include <QString>
#include <optional>

namespace wendle {

// One media file a move sends, as the boards name it and as it is read.
struct Outgoing {
    HandoffFile::Kind kind = HandoffFile::Kind::picture;
    // A picture's file name in the media folder; a video's path as the boards record it.
    QString name;
    // A video's copy as the boards record it; none for pictures.
    std::optional<QString> copy;
    // The file read: the picture in the media folder; for a video its copy
    // when that lies in the store's videos folder, else the file at its path.
    QString path;

    bool operator==(const Outgoing&) const = default;
};

}  // namespace wendle
