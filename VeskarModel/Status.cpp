/*
 * Turns check results into a light for a drive or card, or into no light when nothing can be said.
 * The menu bar asks the same question for each connected card, while a working drive's page builds
 * its rows from the checks held per card. These calls belong on the model's thread.
 */
#include "VeskarModel/AppModel.h"

#include "Common/Text.h"
#include "VeskarCore/Status/CardVerdict.h"

#include <algorithm>

// The traffic-light colour of each drive and card, and the cards a working
// drive's page lists.

std::optional<Status> AppModel::status(const DriveRecord& d) {
    onModelThread();
    if (d.role == DriveRole::working) {
        if (!showBackups()) return std::nullopt;
        const Check2Result* found = knownDrives_.value(d.uuid, &KnownDrive::check2);
        if (!found || !found->ready()) return std::nullopt;
        // Missing files are judged before red ones: 2 missing and 3 red gives red, 0 missing and 3
        // red gives no light, and green needs both counts at zero.
        if (found->missingCount() > 0) return Status::red;
        if (found->redCount() > 0) return std::nullopt;
        return Status::green;
    }
    if (d.role == DriveRole::card) {
        const std::optional<CardVerdict> verdict = askCard(cards_.session(d.uuid), &CardSession::verdict);
        if (!verdict) {
            // A card that is out shows what its last check told it.
            const std::optional<LastCheck> last = driveList_.isMounted(d) ? std::nullopt : lastCheck(d.uuid);
            return last ? last->light() : std::nullopt;
        }
        return CardVerdicts::light(*verdict);
    }
    return std::nullopt;
}

bool AppModel::menuBarRed() {
    onModelThread();
    const std::vector<DriveRecord> cards = driveList_.connectedCards();
    // Working drives are not asked, so a red one leaves this false, as does an empty list.
    return std::any_of(cards.begin(), cards.end(), [this](const DriveRecord& c) { return status(c) == Status::red; });
}

std::vector<CardOnPage> AppModel::cardsOnPage(const DriveRecord& d) const {
    onModelThread();
    std::vector<DriveRecord> cards = driveList_.connectedCards();
    // Cards with equal names keep the order in which they were listed.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const DriveRecord& a, const DriveRecord& b) { return Text::plainLess(a.name, b.name); });
    std::vector<CardOnPage> page;
    for (const DriveRecord& card : cards) {
        std::optional<Check1Result> result;
        if (const auto found = cards_.value(card.uuid, &CardSession::check1); found) result = *found;
        std::optional<Summary::Reading> progress;
        if (const auto found = cards_.value(card.uuid, &CardSession::reading); found)
            progress = Summary::Reading{found->done, found->total};
        // The page's drive lends only its name here; it does not filter the cards.
        page.push_back(CardOnPage{card.uuid, card.name, Summary::cardCameras(result),
                                  Summary::cardRow(askCard(cards_.session(card.uuid), &CardSession::verdict), result, progress, d.name)});
    }
    return page;
}
