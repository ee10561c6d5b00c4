#include "VeskarModel/AppModel.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/Catalog.h"

// Each card's last finished check, kept in the catalog so a card that is out,
// or the program started again, shows its verdict; the write goes off the GUI
// thread, and a check that says the same as the kept one on the same day is
// not written again.

void AppModel::keepLastChecks() {
    const Date at = now();
    for (const auto& [card, session] : cards_) {
        if (!session->check1()) continue;
        const std::optional<LastCheck> next = LastCheck::of(*session->check1(), at);
        if (!next) continue;
        const auto kept = kept_.lastChecks.find(card);
        if (kept != kept_.lastChecks.end() && kept->second.verdict == next->verdict &&
            kept->second.toCopy == next->toCopy && Summary::shortDate(kept->second.at) == Summary::shortDate(at))
            continue;
        kept_.lastChecks[card] = *next;
        writeSettingsLater([card = card, check = *next](Catalog& c) { LastCheck::write(c, card, check); });
    }
}

std::optional<LastCheck> AppModel::lastCheck(const QString& card) const {
    onModelThread();
    const auto kept = kept_.lastChecks.find(card);
    if (kept == kept_.lastChecks.end()) return std::nullopt;
    return kept->second;
}
