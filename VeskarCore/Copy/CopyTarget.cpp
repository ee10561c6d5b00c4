#include "VeskarCore/Copy/CopyTarget.h"

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <algorithm>

namespace CopyTarget {

std::optional<Decision> decide(std::vector<Candidate> candidates, int64_t needs, const std::optional<QString>& picked,
                               const std::optional<QString>& lastPick) {
    using C = Reason::Case;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.title < b.title; });
    if (candidates.empty()) return std::nullopt;
    if (candidates.size() == 1) return Decision::use(candidates.front().uuid, Reason::of(C::only));
    auto has = [&](const std::vector<Candidate>& list, const QString& uuid) {
        return std::any_of(list.begin(), list.end(), [&](const Candidate& c) { return c.uuid == uuid; });
    };
    if (picked && has(candidates, *picked)) return Decision::use(*picked, Reason::of(C::picked));

    int most = 0;
    for (const Candidate& c : candidates) most = std::max(most, c.onDrive);
    if (most > 0 && std::count_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.onDrive == most; }) == 1)
        for (const Candidate& c : candidates)
            if (c.onDrive == most) return Decision::use(c.uuid, Reason::footage(most));

    std::vector<const Candidate*> withShoot;
    for (const Candidate& c : candidates)
        if (c.shootThatDay) withShoot.push_back(&c);
    if (withShoot.size() == 1) return Decision::use(withShoot.front()->uuid, Reason::shoot(*withShoot.front()->shootThatDay));

    std::vector<Candidate> roomy;
    for (const Candidate& c : candidates)
        if (c.free >= needs + VerifiedCopy::spare) roomy.push_back(c);
    if (needs > 0 && roomy.size() == 1) return Decision::use(roomy.front().uuid, Reason::of(C::room));

    const std::vector<Candidate>& pool = roomy.empty() ? candidates : roomy;
    if (pool.size() > 1 &&
        std::any_of(pool.begin(), pool.end(), [&](const Candidate& c) { return !c.templ.sameStructure(pool.front().templ); }))
        return Decision::askUser();
    if (lastPick && has(pool, *lastPick)) return Decision::use(*lastPick, Reason::of(C::lastPick));
    return Decision::use(pool.front().uuid, Reason::of(C::firstByName));
}

std::optional<QString> because(const Reason& reason) {
    switch (reason.kind) {
    case Reason::Case::footage:
        return reason.count == 1 ? QStringLiteral("1 of this card's files is already there")
                                 : QStringLiteral("%1 of this card's files are already there").arg(reason.count);
    case Reason::Case::shoot: return QStringLiteral("%1 is there").arg(reason.name);
    case Reason::Case::room: return QStringLiteral("the only one with room");
    case Reason::Case::lastPick: return QStringLiteral("picked last time");
    default: return std::nullopt;
    }
}

}  // namespace CopyTarget
