/*
 * Finds a project's waiting board by id; the first match wins, otherwise nullopt.
 */
#include "WendleUI/Host/PlanningHost.h"

namespace wendle {

std::optional<WaitingBoard> PlanningHost::waitingFor(const QUuid& project) const {
    for (const WaitingBoard& w : waiting())
        if (w.id == project) return w;
    return std::nullopt;
}

}  // namespace wendle
