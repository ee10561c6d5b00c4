/*
 * Runs the candidate drives through a fixed ladder of tests and stops at the first one that
 * settles the choice. The order of the tests is their priority, so moving one changes which drive
 * wins. decide packs the outcome with a Reason, and because later turns that Reason's count or
 * name into text. Neither keeps anything between calls.
 */
#include "VeskarCore/Copy/CopyTarget.h"

#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <algorithm>

namespace CopyTarget {

std::optional<Decision> decide(std::vector<Candidate> candidates, int64_t needs, const std::optional<QString>& picked,
                               const std::optional<QString>& lastPick) {
    using C = Reason::Case;
    if (candidates.empty()) return std::nullopt;
    // The candidates in title order, as pointers: the records themselves stay
    // where they are (moving them about while sorting made the optimiser read
    // their optional fields as possibly uninitialised).
    std::vector<const Candidate*> byTitle;
    byTitle.reserve(candidates.size());
    for (const Candidate& c : candidates) byTitle.push_back(&c);
    // Equal titles keep the caller's order, so the same input leads to the same choice.
    std::stable_sort(byTitle.begin(), byTitle.end(),
                     [](const Candidate* a, const Candidate* b) { return a->title < b->title; });
    // A lone candidate is used without looking at its free space.
    if (byTitle.size() == 1) return Decision::use(byTitle.front()->uuid, Reason::of(C::only));
    auto has = [](const std::vector<const Candidate*>& list, const QString& uuid) {
        return std::any_of(list.begin(), list.end(), [&](const Candidate* c) { return c->uuid == uuid; });
    };
    // A pick that is not among the candidates is passed over, and the later tests decide.
    if (picked && has(byTitle, *picked)) return Decision::use(*picked, Reason::of(C::picked));

    int most = 0;
    for (const Candidate* c : byTitle) most = std::max(most, c->onDrive);
    // A tie settles nothing: counts of 5, 3 and 0 choose the first drive, while 5, 5 and 0 go on
    // to the next test.
    if (most > 0 && std::count_if(byTitle.begin(), byTitle.end(), [&](const Candidate* c) { return c->onDrive == most; }) == 1)
        for (const Candidate* c : byTitle)
            if (c->onDrive == most) return Decision::use(c->uuid, Reason::footage(most));

    std::vector<const Candidate*> withShoot;
    for (const Candidate* c : byTitle)
        if (c->shootThatDay) withShoot.push_back(c);
    if (withShoot.size() == 1) return Decision::use(withShoot.front()->uuid, Reason::shoot(*withShoot.front()->shootThatDay));

    std::vector<const Candidate*> roomy;
    for (const Candidate* c : byTitle)
        if (c->free >= needs + VerifiedCopy::spare) roomy.push_back(c);
    // With nothing to copy, room is no reason to choose, though roomy still narrows the pool
    // below.
    if (needs > 0 && roomy.size() == 1) return Decision::use(roomy.front()->uuid, Reason::of(C::room));

    // If no drive has room, all of them stay in play, so a full set still gets an answer.
    const std::vector<const Candidate*>& pool = roomy.empty() ? byTitle : roomy;
    // This comes before the last pick, so drives laid out differently lead to a question even when
    // one was picked last time.
    if (pool.size() > 1 && std::any_of(pool.begin(), pool.end(),
                                       [&](const Candidate* c) { return !c->templ.sameStructure(pool.front()->templ); }))
        return Decision::askUser();
    if (lastPick && has(pool, *lastPick)) return Decision::use(*lastPick, Reason::of(C::lastPick));
    return Decision::use(pool.front()->uuid, Reason::of(C::firstByName));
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
