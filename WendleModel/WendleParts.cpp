#include "WendleModel/WendleParts.h"
#include "WendleModel/Pictures/CropJob.h"

namespace wendle {

void WendleParts::startLiveLinks(WendleModel&) {}
void WendleParts::checkOtherMac(WendleModel&) {}
void WendleParts::forgetSharesIfServerChanged(WendleModel&) {}
void WendleParts::noteLocalTicks(WendleModel&, const std::vector<std::shared_ptr<const Board>>&) {}
void WendleParts::deleteShot(WendleModel&, const QUuid&, const QUuid&) {}
void WendleParts::removeShotFrame(WendleModel&, const QUuid&, const QUuid&) {}
void WendleParts::setShotFrameEdits(WendleModel&, const std::optional<PictureEdits>&, const CropJob&) {}
void WendleParts::setShotFrame(WendleModel&, const QUuid&, const QString&, const QUuid&) {}
void WendleParts::putShotFrame(WendleModel&, const QUuid&, const MediaItem&, const QUuid&) {}

}  // namespace wendle
