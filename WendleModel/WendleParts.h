#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

class WendleModel;
struct CropJob;

// The members of WendleModel that features still to be built own: live links,
// boards waiting from the other
// computer, forgetting links of a changed share service, local ticks for
// phones, and the shot list's deleting and frames. WendleModel declares each
// of them and forwards the call here; this default does nothing.
//
// Tests install a subclass that records the calls (tests/WendleModel). A
// feature that builds one of these members gives WendleModel the real body and
// removes the member from here and from the recorder.
class WendleParts {
public:
    virtual ~WendleParts() = default;

    // Restarts the live-link job (a quick pass 4 s and a full pass 60 s after the last change).
    virtual void startLiveLinks(WendleModel& model);
    // Looks for boards waiting on the share service for this computer.
    virtual void checkOtherMac(WendleModel& model);
    // Forgets the links made on another share service than the one configured now.
    virtual void forgetSharesIfServerChanged(WendleModel& model);
    // Records ticks of shots changed since `before`, for the next push to phones.
    virtual void noteLocalTicks(WendleModel& model, const std::vector<std::shared_ptr<const Board>>& before);
    // The shot list's Delete on a shot: removes a blank shot, else asks.
    virtual void deleteShot(WendleModel& model, const QUuid& shot, const QUuid& board);
    // Takes the frame picture off a shot, one undo step.
    virtual void removeShotFrame(WendleModel& model, const QUuid& shot, const QUuid& board);
    // Stores a confirmed shot-frame crop: on the request's new frame put on the
    // shot, else on the shot's current frame.
    virtual void setShotFrameEdits(WendleModel& model, const std::optional<PictureEdits>& edits, const CropJob& job);
    // A photo file as the shot's frame picture (read, stored and put on the shot).
    virtual void setShotFrame(WendleModel& model, const QUuid& shot, const QString& photo, const QUuid& board);
    // A picture already stored as the shot's frame picture.
    virtual void putShotFrame(WendleModel& model, const QUuid& shot, const MediaItem& media, const QUuid& board);
};

}  // namespace wendle
