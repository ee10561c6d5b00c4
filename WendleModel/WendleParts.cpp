#include "WendleModel/WendleParts.h"

namespace wendle {

bool WendleParts::phoneNeedsUpdate(WendleModel&, const QUuid&, const QHash<QUuid, double>&) { return false; }
Tasks::Task WendleParts::sendToPhone(WendleModel&, const QUuid&, const QHash<QUuid, double>&) { return Tasks::done(); }
Tasks::Task WendleParts::sendToOtherMac(WendleModel&, const QUuid&) { return Tasks::done(); }
void WendleParts::forgetSharesIfServerChanged(WendleModel&) {}
void WendleParts::noteLocalTicks(WendleModel&, const std::vector<std::shared_ptr<const Board>>&) {}
Tasks::Task WendleParts::takePhoneTicks(WendleModel&, const QUuid&) { return Tasks::done(); }

}  // namespace wendle
