#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <QTimer>
#include <exception>

// Suggested folders the user turns down, and whether a card's working drive
// needs a folder set-up before anything can be copied to it.

namespace {

void writeSetting(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
    try {
        catalog.setSetting(key, value);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("keeping the setting ") + key);
        // The published result is updated all the same; the next check reads the catalog again.
    }
}

}  // namespace

void AppModel::setAsideSuggestions(const QString& card, const std::optional<QString>& day) {
    onModelThread();
    const auto found = cards_.value(card, &CardSession::check1);
    if (!found) return;
    Check1Result copy = *found;
    if (day)
        cards_.open(card).formDay = *day;
    else
        cards_.drop(card, &CardSession::formDay);
    const QString& drive = copy.targetUUID;
    std::optional<QString> legacy;
    try {
        legacy = WorkingDrive::legacyChoice(*catalog_);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
    }
    const bool oldKeysCount = legacy == drive || workingDrives().size() == 1;
    for (Check1Result::Group& group : copy.groups) {
        if (group.status != Status::red || !group.suggest || (day && group.day != *day)) continue;
        const QString suggested = *group.suggest;
        const bool guess = group.isGuess();
        group.suggest.reset();
        group.suggestWhy.reset();
        writeSetting(*catalog_, DestinationKeys::destinationKey(DestinationKeys::destination, card, drive, group),
                     std::nullopt);
        if (oldKeysCount) writeSetting(*catalog_, DestinationKeys::legacyDestinationKey(card, group), std::nullopt);
        writeSetting(*catalog_, DestinationKeys::destinationKey(DestinationKeys::setAside, card, drive, group),
                     guess ? QStringLiteral("1") : suggested);
    }
    if (addFolders_ && addFolders_->card == card) setAddFolders(std::nullopt);
    applyRememberedDestinations(copy);
    fillComputerFolderFacts(copy);
    cards_.open(card).check1 = std::move(copy);
    edited(Field::check1);
    trackJob([this, card] { return refreshCopyPlanInBackground(card); });
    // Not awaited: the same-day search publishes its own result.
    QTimer::singleShot(0, this, [this, card] { findSameDayShoots(card); });
}

std::optional<DriveRecord> AppModel::needsFolderSetup(const QString& card) const {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    const CardFacts* facts = factsNow(card);
    if (!facts || !facts->needsSetup) return std::nullopt;
    return target(card);
}
