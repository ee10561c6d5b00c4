#include "VeskarModel/Sorting/SortRoute.h"

#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Sorting/SortSession.h"

std::optional<SortRoute> sortRoute(const SortSession& session, const SortHost& model) {
    if (!session.state()) return std::nullopt;
    std::optional<SortTarget> to = session.target();
    if (!to) return std::nullopt;
    const std::optional<QString> mount = model.mountOf(to->drive.uuid);
    if (!mount) return std::nullopt;
    std::optional<QString> from = session.folder(session.state()->source);
    if (!from) return std::nullopt;
    return SortRoute{std::move(*to), *mount, std::move(*from)};
}
