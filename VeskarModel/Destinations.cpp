#include "VeskarModel/AppModel.h"

#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

// Where a card's groups go: the plan with its unusable suggestions, and filing
// the groups under the folders a shoot form chose.

AppModel::SuggestedPlan AppModel::planWithSuggestions(const Check1Result& result, const QString& cardMount,
                                                      const QString& workingMount, Catalog& catalog) {
    const FolderTemplate layout = FolderTemplate::forDrive(result.targetUUID, catalog);
    const ShootDays::Record recorded = ShootDays::all(catalog, result.targetUUID);
    IdSet looked;
    IdSet unusable;
    for (const Check1Result::Group& group : result.groups) {
        // Only what still needs copying and carries a suggestion is looked at.
        if (group.status != Status::red || !group.suggest) continue;
        const QString& folder = *group.suggest;
        if (looked.contains(folder)) continue;
        looked.insert(folder);
        if (!VerifiedCopy::canCopy(folder, result.targetUUID, catalog)) {
            unusable.insert(folder);
            continue;
        }
        using Case = AddToShoot::DestinationState::Case;
        const Case state = AddToShoot::state(folder, workingMount, layout, recorded).state;
        if (state == Case::shootGone || state == Case::outsideClientWork) unusable.insert(folder);
    }
    return {VerifiedCopy::plan(result, cardMount, workingMount, catalog), unusable};
}

void AppModel::rememberDestinations(const std::optional<QString>& card, const std::map<QString, QString>& chosen) {
    onModelThread();
    if (card) {
        std::vector<ChosenFolder> kept;
        const CardSession* session = cards_.session(*card);
        for (const Check1Result::Group& group : session ? session->homelessGroups() : std::vector<Check1Result::Group>{}) {
            // The first of the group's files, in its order, that a folder was chosen for.
            for (const QString& file : group.files) {
                const auto folder = chosen.find(file);
                if (folder == chosen.end()) continue;
                kept.push_back(ChosenFolder{folder->second, group});
                break;
            }
        }
        cards_.open(*card).setSameDayShoots({});
        edited(Field::sameDayShoots);
        // Keeping the folders plans the card again once its groups are worked again.
        if (kept.empty() || !keepChosenFolders(*card, std::move(kept))) cards_.open(*card).refreshCopyPlan();
    }
    const std::optional<DriveRecord> working = target(card);
    if (!working) return;
    const auto mount = mounts().find(working->uuid);
    if (mount == mounts().end()) return;
    addToChain([this, drive = working->uuid, path = mount->second] {
        return scanVolume(drive, path, DriveRole::working, true);
    });
}
