#pragma once
#include "Common/Tasks.h"
#include "WendleCore/Board/MediaItem.h"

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
    // A picture already stored as the shot's frame; its earlier frame's file is given up.
    virtual void putShotFrame(const QUuid& shot, const MediaItem& media, const QUuid& board) = 0;
    // A confirmed shot-frame crop: on the job's new frame put on the shot,
    // else on the shot's current frame; one undo step of its own, taken at once.
    virtual Tasks::Task setShotFrameEdits(const std::optional<PictureEdits>& edits, const CropJob& job) = 0;

protected:
    ~ShotFrameTaker() = default;
};

}  // namespace wendle
