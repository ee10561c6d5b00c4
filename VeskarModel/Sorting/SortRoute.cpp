#include "VeskarModel/Sorting/SortRoute.h"

#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/Sorting/SortSession.h"

std::optional<SortRoute> sortRoute(const SortSession& session, const SortHost& model) {
    if (!session.state()) return std::nullopt;
    std::optional<SortTarget> to = session.target();
    if (!to) return std::nullopt;
    const std::optional<QString> mount = model.mountOf(to->drive.uuid);
    if (!mount) return std::nullopt;
    // The folder the listed downloads came from, as their load looked it up.
    std::optional<QString> from = session.state()->folder;
    if (!from) return std::nullopt;
    return SortRoute{std::move(*to), *mount, std::move(*from), session.state()->listedSource};
}
