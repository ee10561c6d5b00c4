#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Production/ShotList.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>

namespace wendle {

// The shot the add-shot sheet is making: shown while the shot list holds it;
// each draft is one showing of the sheet. A draft is never saved.
struct AddShotDraft {
    // Which of the two pictures becomes the frame.
    enum class Source { board, upload };

    QUuid id = QUuid::createUuid();
    QUuid boardID;
    std::int64_t scene = 0;  // index into the board's scenes, clamped when added
    QString summary;
    Framing framing = Framing::medium;
    Movement movement = Movement::handheld;
    std::optional<MediaItem> boardPicture;  // a picture of the board chosen as the frame
    std::optional<QString> photo;           // a photo file chosen or dropped as the frame
    Source source = Source::board;

    AddShotDraft(QUuid board, std::int64_t scene) : boardID(board), scene(scene) {}
    bool operator==(const AddShotDraft&) const = default;
};

}  // namespace wendle
