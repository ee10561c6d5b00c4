#include "VeskarModel/AppModel.h"

#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

// Where a card's groups go: the plan with its unusable suggestions, and filing
// the groups under the folders a shoot form chose.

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
        if (kept.empty() || !cards_.open(*card).keepChosenFolders(std::move(kept))) cards_.open(*card).refreshCopyPlan();
    }
    const std::optional<DriveRecord> working = target(card);
    if (!working) return;
    const auto mount = mounts().find(working->uuid);
    if (mount == mounts().end()) return;
    addToChain([this, drive = working->uuid, path = mount->second] {
        return scanVolume(drive, path, DriveRole::working, true);
    });
}
