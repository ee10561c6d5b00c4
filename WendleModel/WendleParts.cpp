/*
 * Holds do-nothing defaults: ticks noted are ignored, and a take returns Tasks::done().
 */
#include "WendleModel/WendleParts.h"

namespace wendle {

void WendleParts::noteLocalTicks(WendleModel&, const std::vector<std::shared_ptr<const Board>>&) {}
Tasks::Task WendleParts::takePhoneTicks(WendleModel&, const QUuid&) { return Tasks::done(); }

}  // namespace wendle
