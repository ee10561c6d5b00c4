/*
 * Records each card's finished check in the shared map and queues the catalog write, skipping
 * checks that add nothing new.
 */
#include "VeskarModel/Cards/LastChecks.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CardSessions.h"

void LastChecks::keep() {
    const Date at = services_.now();
    for (const auto& [card, session] : services_.cardSessions()) {
        if (!session->check1()) continue;
        const std::optional<LastCheck> next = LastCheck::of(*session->check1(), at);
        if (!next) continue;
        const auto kept = kept_.find(card);
        // A skipped check leaves the earlier time in place: 12 files to copy at 9:00 and again at
        // 15:00 keeps 9:00, while 11 files, or another date, replaces the entry.
        if (kept != kept_.end() && kept->second.verdict == next->verdict && kept->second.toCopy == next->toCopy &&
            Summary::shortDate(kept->second.at) == Summary::shortDate(at))
            continue;
        kept_[card] = *next;
        // The write runs later, so it carries its own copies of the id and check.
        services_.writeSettingsLater([card = card, check = *next](Catalog& c) { LastCheck::write(c, card, check); });
    }
}

std::optional<LastCheck> LastChecks::of(const QString& card) const {
    const auto kept = kept_.find(card);
    if (kept == kept_.end()) return std::nullopt;
    return kept->second;
}
