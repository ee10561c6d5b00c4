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
    if (card) cards_.open(*card).fileUnder(chosen);
    const std::optional<DriveRecord> working = target(card);
    if (!working) return;
    const auto mount = mounts().find(working->uuid);
    if (mount == mounts().end()) return;
    addToChain([this, drive = working->uuid, path = mount->second] {
        return scanVolume(drive, path, DriveRole::working, true);
    });
}
