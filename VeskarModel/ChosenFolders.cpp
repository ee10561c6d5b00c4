#include "VeskarModel/AppModel.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/DestinationKeys.h"

#include <exception>
#include <memory>

// The folder the user (or a shoot action) chose for some of a card's groups is
// kept per card, copy target and group, and the card's plan follows it.

namespace {

// What keeping chosen folders carries from step to step: the check its groups
// are worked on, until one lands.
struct KeepingChosen {
    std::shared_ptr<const Check1Result> from;
};

}  // namespace

bool AppModel::rememberDestination(const QString& folder, const QString& card,
                                   const std::vector<Check1Result::Group>& groups) {
    onModelThread();
    std::vector<ChosenFolder> chosen;
    for (const Check1Result::Group& group : groups) chosen.push_back(ChosenFolder{folder, group});
    return keepChosenFolders(card, std::move(chosen));
}

bool AppModel::keepChosenFolders(const QString& card, std::vector<ChosenFolder> chosen) {
    onModelThread();
    const std::optional<DriveRecord> working = target(card);
    if (!working) return false;
    KeepingChosen start;
    if (const auto found = cards_.value(card, &CardSession::check1); found)
        start.from = std::make_shared<const Check1Result>(*found);
    const auto write = [card, drive = working->uuid, chosen = std::move(chosen)](Catalog& catalog) {
        for (const ChosenFolder& c : chosen) {
            try {
                catalog.setSetting(
                    DestinationKeys::destinationKey(DestinationKeys::destination, card, drive, c.group), c.folder);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("keeping the folder chosen for a group of the card ") + card);
                // the next group is still written; the plan shows what was kept
            }
        }
    };
    // The check's groups are worked again with what is kept now; the result
    // lands only on the check it was worked from. A check that came meanwhile
    // (the card read or checked again, another choice landed) is worked once
    // more in its place, so that it shows the choice too.
    const auto worked = [](const KeepingChosen& s) { return s.from != nullptr; };
    const auto work = [this](KeepingChosen& s) { return finishGroupsOffThread(*s.from); };
    const auto land = [this, card](KeepingChosen& s, const QFuture<Check1Result>& f) {
        const auto now = cards_.value(card, &CardSession::check1);
        if (!now) {
            s.from.reset();
        } else if (*now != *s.from) {
            s.from = std::make_shared<const Check1Result>(*now);
        } else {
            s.from.reset();
            try {
                cards_.open(card).setCheck1(f.result());
                announce(Field::check1);
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("working the groups of the card ") + card + QStringLiteral(" again"));
            }
        }
    };
    trackJob([this, card, write, start, worked, work, land]() -> Task {
        return Flow<KeepingChosen>(this, userInitiated_, QStringLiteral("keeping the folders chosen for the card ") + card,
                                   start)
            .await([this, write](KeepingChosen&) { return writeSettingsLater(write); })
            .when(worked, [work, land](auto& branch) { branch.await(work, land); })
            .when(worked, [work, land](auto& branch) { branch.await(work, land); })
            .await([this, card](KeepingChosen&) { return cards_.open(card).replan(); })
            .start();
    });
    return true;
}
