#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QString>
#include <array>
#include <optional>

namespace wendle {

// A scaled copy of a stored picture, at one of four sizes, so that zooming
// reuses copies instead of making one per zoom.
struct PictureCopy {
    // The copies' longest sides, smallest first.
    static constexpr std::array<int, 4> steps{384, 768, 1152, 1536};

    QString file;
    std::optional<PictureEdits> edits;  // none when the picture has none or they change nothing
    int step = 0;                       // longest side of the copy
    int longest = 0;                    // longest side of the stored picture, before turns and crop

    // "file|edits-key|@step"; an unedited copy at 768 ends in "||@768".
    QString key() const {
        return file + u'|' + (edits ? edits->key() : QString()) + QStringLiteral("|@") + QString::number(step);
    }
    bool operator==(const PictureCopy&) const = default;
};

}  // namespace wendle
