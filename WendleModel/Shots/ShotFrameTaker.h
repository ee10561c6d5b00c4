#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/MediaItem.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

struct CropJob;

// What the pictures hand to the shot list: a picture that becomes a shot's
// frame, and a confirmed crop of one. The shot list (BoardShots) takes them.
class ShotFrameTaker {
public:
    // A photo file read and stored on the picture pool, then the shot's frame, uncropped.
    virtual Tasks::Task setShotFrame(const QUuid& shot, const QString& photo, const QUuid& board) = 0;
    // A picture from the clipboard (its bytes, not yet read) stored on the
    // picture pool, then the shot's frame, uncropped.
    virtual Tasks::Task pasteShotFrame(const QUuid& shot, const QByteArray& picture, const QUuid& board) = 0;
    // A confirmed shot-frame crop: on the job's new frame put on the shot,
    // else on the shot's current frame; one undo step of its own, taken at once.
    virtual Tasks::Task setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) = 0;

protected:
    ~ShotFrameTaker() = default;
};

}  // namespace wendle
