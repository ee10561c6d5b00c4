/*
 * Turns the live state of drives and cards into colours, progress and page rows, worked out anew
 * at each call. status() is the one source of colour: the tray state, the red flag and the
 * popover's choice all ask it. cardFraction() decides whether a card is in progress, and
 * menuBarState() counts such a card by its fraction instead of its colour.
 */
#include "VeskarModel/CardSummary.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrives.h"

#include <algorithm>
#include <utility>

// The four stores are held by reference and must outlive this object; the two functions are kept
// and asked when a colour is needed.
CardSummary::CardSummary(const DriveList& drives, const CardSessions& cards, const DriveSessions& plugged,
                         const KnownDrives& known, std::function<bool()> showBackups, LastCheckOf lastCheck)
    : drives_(drives), cards_(cards), plugged_(plugged), known_(known), showBackups_(std::move(showBackups)),
      lastCheck_(std::move(lastCheck)) {}

const DriveSession* CardSummary::pluggedSession(const QString& id) const {
    const auto at = plugged_.find(id);
    return at == plugged_.end() ? nullptr : at->second.get();
}

std::optional<Status> CardSummary::status(const DriveRecord& d) const {
    if (d.role == DriveRole::working) {
        if (!showBackups_()) return std::nullopt;
        const Check2Result* found = known_.value(d.uuid, &KnownDrive::check2);
        // A check that is absent or not ready gives no colour, so an unfinished one never shows as
        // green.
        if (!found || !found->ready()) return std::nullopt;
        if (found->missingCount() > 0) return Status::red;
        // Reached with nothing missing: 0 missing and 2 red gives no colour, 0 and 0 gives green,
        // and 1 missing is red whatever the red count.
        if (found->redCount() > 0) return std::nullopt;
        return Status::green;
    }
    if (d.role == DriveRole::card) {
        const std::optional<CardVerdict> verdict = askCard(cards_.session(d.uuid), &CardSession::verdict);
        if (!verdict) {
            // A card that is out shows what its last check told it.
            const std::optional<LastCheck> last = drives_.isMounted(d) ? std::nullopt : lastCheck_(d.uuid);
            return last ? last->light() : std::nullopt;
        }
        return CardVerdicts::light(*verdict);
    }
    return std::nullopt;
}

bool CardSummary::menuBarRed() const {
    const std::vector<DriveRecord> cards = drives_.connectedCards();
    return std::any_of(cards.begin(), cards.end(), [this](const DriveRecord& c) { return status(c) == Status::red; });
}

MenuBarState CardSummary::menuBarState() const {
    std::vector<double> fractions;
    // Tells "no idle card" from "all idle cards green": allGreen starts true and would otherwise
    // report backed with no card at all.
    bool any = false;
    bool allGreen = true;
    bool red = false;
    for (const DriveRecord& card : drives_.connectedCards()) {
        // A card in progress leaves the loop here, so its colour neither turns the state red nor
        // stops it from being green.
        if (const std::optional<double> f = cardFraction(card)) {
            fractions.push_back(*f);
            continue;
        }
        const std::optional<Status> s = status(card);
        any = true;
        if (s == Status::red) red = true;
        if (s != Status::green) allGreen = false;
    }
    if (red) return MenuBarState::missing();
    if (!fractions.empty()) {
        double sum = 0;
        for (const double f : fractions) sum += f;
        // Idle cards stay out of the mean: two cards at 0.5 and 1.0 beside a green one give 0.75.
        return MenuBarState::progress(sum / double(fractions.size()));
    }
    if (any && allGreen) return MenuBarState::backed();
    return MenuBarState::plain();
}

std::optional<double> CardSummary::cardFraction(const DriveRecord& card) const {
    const QString& id = card.uuid;
    if (const auto copy = cards_.value(id, &CardSession::copying); copy) {
        const VerifiedCopy::Progress& p = *copy;
        // A copy whose total is still 0 counts as in progress at 0.0, which also avoids dividing
        // by zero.
        return p.bytesTotal > 0 ? double(p.bytesDone) / double(p.bytesTotal) : 0.0;
    }
    if (cards_.has(id, &CardSession::check1)) {
        // In progress while the card is read or its copies are fingerprint-checked.
        const std::optional<CardVerdict> verdict = askCard(cards_.session(id), &CardSession::verdict);
        // An empty verdict differs from both values, so it ends here as well. A card without a
        // check is judged by its drive's busy state instead.
        if (verdict != CardVerdict::reading && verdict != CardVerdict::checking) return std::nullopt;
    } else if (!pluggedValue(pluggedSession(id), &DriveSession::busy)) {
        return std::nullopt;
    }
    // A reading with a total of 0 says nothing yet, so the busy line's count is used.
    if (const auto read = cards_.value(id, &CardSession::reading); read && read->total > 0)
        return double(read->done) / double(read->total);
    const DriveSession* plugged = pluggedSession(id);
    return busyFraction(plugged ? plugged->busyCount() : std::nullopt);
}

double CardSummary::busyFraction(const std::optional<ModelRecords::FileCount>& count) {
    if (!count || count->total <= 0 || count->done <= 0) return 0;
    // A count that overshoots, such as 12 of 10, gives 1.0.
    return std::min(double(count->done) / double(count->total), 1.0);
}

std::vector<CardOnPage> CardSummary::cardsOnPage(const DriveRecord& d) const {
    std::vector<DriveRecord> cards = drives_.connectedCards();
    // Stable, so cards that shownBefore ranks equal keep the drive list's order.
    std::stable_sort(cards.begin(), cards.end(), DriveList::shownBefore);
    std::vector<CardOnPage> page;
    for (const DriveRecord& card : cards) {
        std::optional<Check1Result> result;
        if (const auto found = cards_.value(card.uuid, &CardSession::check1); found) result = *found;
        std::optional<Summary::Reading> progress;
        if (const auto found = cards_.value(card.uuid, &CardSession::reading); found)
            progress = Summary::Reading{found->done, found->total};
        page.push_back(CardOnPage{card.uuid, DriveList::shownName(card), DriveList::shownNameOpening(card),
                                  Summary::cardCameras(result),
                                  Summary::cardRow(askCard(cards_.session(card.uuid), &CardSession::verdict), result,
                                                   progress, DriveList::shownName(d))});
    }
    return page;
}

std::optional<DriveRecord> CardSummary::popoverCard(const std::optional<QString>& focus,
                                                    const std::optional<QString>& lastCard) const {
    const std::vector<DriveRecord> cards = drives_.connectedCards();
    auto first = [&](auto keep) -> std::optional<DriveRecord> {
        for (const DriveRecord& c : cards) {
            if (keep(c)) return c;
        }
        return std::nullopt;
    };
    // A focus on a card that is not plugged in falls through to the choices below.
    if (focus) {
        if (auto c = first([&](const DriveRecord& c) { return c.uuid == *focus; })) return c;
    }
    // An empty lastCard equals no uuid. With A and B red and B last, B is taken; with only A red,
    // the next line takes A.
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard && status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return status(c) == Status::red; })) return c;
    if (auto c = first([&](const DriveRecord& c) { return c.uuid == lastCard; })) return c;
    if (!cards.empty()) return cards.front();
    return std::nullopt;
}
