/*
 * Finishes a card's check result in place, in two passes over the drives and mounts held here. The
 * first settles each group's suggestion from the saved settings and may clear a setting whose
 * project is gone. The second names the computer folders among the card's drives and, for a card
 * copied and checked, looks for a second copy on the plugged-in backup drives. Catalog errors are
 * caught where they arise, so one failed read does not end the pass.
 */
#include "VeskarModel/Cards/CardGroupFacts.h"

#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <exception>
#include <optional>

namespace {

// A failed read looks the same as a setting never saved: a set-aside guess stays offered, and a
// destination is looked for under its old key where old keys count.
std::optional<QString> groupSetting(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

}  // namespace

void CardGroupFacts::finish(Check1Result& result, Catalog& catalog) const {
    applyRemembered(result, catalog);
    fillComputerFolders(result, catalog);
}

void CardGroupFacts::applyRemembered(Check1Result& result, Catalog& catalog) const {
    const auto mount = mounts.find(result.targetUUID);
    const bool isKnown = known.contains(result.targetUUID);
    std::optional<QString> legacy;
    try {
        legacy = WorkingDrive::legacyChoice(catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
    }
    // Old keys are made without a drive, so they count only when the target is the old choice or
    // the sole working drive. With two working drives and no old choice they are passed over.
    const bool oldKeysCount = legacy == result.targetUUID || working.size() == 1;
    std::optional<FolderTemplate> layout;
    bool layoutUnread = false;
    for (Check1Result::Group& group : result.groups) {
        // Any saved value sets the guess aside, even an empty one. A destination the user chose
        // can still fill the group further down.
        if (group.suggest &&
            groupSetting(catalog, DestinationKeys::destinationKey(DestinationKeys::setAside, result.cardUUID,
                                                                  result.targetUUID, group))) {
            group.suggest.reset();
            group.suggestWhy.reset();
        }
        QString key = DestinationKeys::destinationKey(DestinationKeys::destination, result.cardUUID,
                                                      result.targetUUID, group);
        std::optional<QString> value = groupSetting(catalog, key);
        if (!value) {
            if (!oldKeysCount) continue;
            // The key is replaced along with the value, so that forgetting the folder below clears
            // the setting it was read from.
            key = DestinationKeys::legacyDestinationKey(result.cardUUID, group);
            value = groupSetting(catalog, key);
        }
        if (!value) continue;
        // Whether the project is gone can be told only on a mounted, listed drive; otherwise the
        // remembered folder is taken as it is. The layout is read at most once, for the first
        // group that needs it, and a failed read is not tried again for the rest.
        if (mount != mounts.end() && isKnown && !layoutUnread) {
            if (!layout) {
                try {
                    layout = FolderTemplate::forDrive(result.targetUUID, catalog);
                } catch (const std::exception&) {
                    // Without the layout no project can be told gone: the folders stay remembered.
                    ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + result.targetUUID);
                    layoutUnread = true;
                }
            }
            if (layout && AddToShoot::state(*value, mount->second, *layout, {}).state ==
                              AddToShoot::DestinationState::Case::shootGone) {
                try {
                    catalog.setSetting(key, std::nullopt);
                } catch (const std::exception&) {
                    ModelFailure::passedOver(QStringLiteral("forgetting the destination ") + key);
                }
                // The group keeps what the check suggested, or nothing if that was set aside, even
                // when clearing the setting failed.
                continue;
            }
        }
        group.suggest = *value;
        group.suggestWhy = QStringLiteral("the folder you chose");
    }
}

void CardGroupFacts::fillComputerFolders(Check1Result& result, Catalog& catalog) const {
    QSet<QString> computerNames;
    bool targetIsComputer = false;
    for (const DriveRecord& d : working) {
        if (!d.isComputerFolder()) continue;
        computerNames.insert(d.name);
        if (d.uuid == result.targetUUID) targetIsComputer = true;
    }
    // Both answers are reset first, so finishing a result again does not add names twice or keep
    // an old yes through the early returns.
    result.computerNames.clear();
    // The result holds its drives by name, so they are matched by name, target first: target
    // Laptop with others Raid and Desk, where Laptop and Desk are computer folders, gives Laptop,
    // Desk.
    for (const QString& name : QStringList{result.target} + result.others) {
        if (computerNames.contains(name)) result.computerNames << name;
    }
    result.onlyOnComputer = false;
    if (result.computerNames.isEmpty() || !result.copiedAndChecked()) return;
    const QStringList paths = result.onlyInComputerFolders(computerNames, targetIsComputer);
    if (paths.isEmpty()) return;
    // Only a copy seen now lifts it: a backup drive that is not plugged in is
    // the catalog's memory of a copy, and a card is safe to format only once
    // its second copy is seen.
    QStringList plugged;
    for (const QString& uuid : backups)
        if (backupMounts.contains(uuid)) plugged << uuid;
    try {
        result.onlyOnComputer = !Check2::cardOnBackup(result.cardUUID, paths, catalog, plugged, backupMounts);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("looking for the card ") + result.cardUUID +
                                 QStringLiteral(" on the backup drives"));
        // An unanswered search counts as no second copy, so a failed read cannot pass for a
        // backup.
        result.onlyOnComputer = true;
    }
}
