#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/DestinationKeys.h"

#include <exception>

// The folder the user (or a shoot action) chose for some of a card's groups is
// kept per card, copy target and group, and the card's plan follows it.

void AppModel::refreshCopyPlan(const QString& card) {
    onModelThread();
    // Planned off this thread; a plan still being made for the card is stale now.
    const Task planned = refreshCopyPlanInBackground(card);
    trackJob([planned] { return planned; });
}

void AppModel::rememberDestination(const QString& folder, const QString& card,
                                   const std::vector<Check1Result::Group>& groups) {
    onModelThread();
    const std::optional<DriveRecord> working = target(card);
    if (!working) return;
    for (const Check1Result::Group& group : groups) {
        try {
            catalog_->setSetting(
                DestinationKeys::destinationKey(DestinationKeys::destination, card, working->uuid, group), folder);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("keeping the folder chosen for a group of the card ") + card);
            // the next group is still written; the plan shows what was kept
        }
    }
    if (const auto found = cards_.value(card, &CardSession::check1); found) {
        Check1Result result = *found;
        applyRememberedDestinations(result);
        fillComputerFolderFacts(result);
        cards_.open(card).check1 = result;
        announce(Field::check1);
    }
    QPointer<AppModel> self(this);
    trackJob([self, card]() -> Task {
        if (!self) return Tasks::done();
        return self->refreshCopyPlanInBackground(card);
    });
}
