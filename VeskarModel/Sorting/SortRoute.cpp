#include "VeskarModel/Sorting/SortRoute.h"

#include "VeskarModel/AppModel.h"

std::optional<SortRoute> sortRoute(const SortSession& session, const AppModel& model) {
    if (!session.state()) return std::nullopt;
    std::optional<SortTarget> to = session.target();
    if (!to) return std::nullopt;
    const auto mount = model.mounts().find(to->drive.uuid);
    if (mount == model.mounts().end()) return std::nullopt;
    std::optional<QString> from = session.folder(session.state()->source);
    if (!from) return std::nullopt;
    return SortRoute{std::move(*to), mount->second, std::move(*from)};
}
