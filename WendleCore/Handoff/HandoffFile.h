#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace wendle {

// One media file the boards of a moved project use, cut into sealed pieces.
struct HandoffFile {
    enum class Kind { picture, video };
    static constexpr JsonKit::NameTable<Kind, 2> kindNames{{{Kind::picture, "picture"}, {Kind::video, "video"}}};

    Kind kind = Kind::picture;
    // A picture's file name in the media folder; a video's path as the boards record it.
    QString name;
    // A video's copy in the videos folder as the boards record it; none for pictures.
    std::optional<QString> copy;
    qint64 size = 0;  // bytes of the plain file that was read
    // The sealed pieces' names in file order (each the SHA-256 hex of its box).
    std::vector<QString> parts;

    bool operator==(const HandoffFile&) const = default;
    // "copy" left out when absent; every other key required, "kind" one of the two names.
    JsonKit::Json toJson() const;
    static HandoffFile fromJson(const JsonKit::Json& j);
};

}  // namespace wendle
