#include "VeskarModel/AppModel.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <exception>

// Before a copy: the folders a card's suggested destination needs that are not
// on its working drive (any more), offered to the user and made once confirmed.

std::optional<AppModel::AddFolders> AppModel::missingDestination(
    const QString& card, const std::optional<Check1Result::Group>& group) const {
    onModelThread();
    const auto result = check1_.find(card);
    if (result == check1_.end() || result->second.waiting) return std::nullopt;
    const std::optional<DriveRecord> working = target(card);
    if (!working) return std::nullopt;
    const auto mount = mounts_.find(working->uuid);
    if (mount == mounts_.end()) return std::nullopt;
    const ShootDays::Record recorded = ShootDays::all(*catalog_, working->uuid);
    const FolderTemplate layout = FolderTemplate::forDrive(working->uuid, *catalog_);
    const std::vector<Check1Result::Group>& groups = result->second.groups;
    for (const Check1Result::Group& g : groups) {
        if (g.status != Status::red || !g.suggest) continue;
        if (group && g.files != group->files) continue;
        const AddToShoot::DestinationState state = AddToShoot::state(*g.suggest, mount->second, layout, recorded);
        if (state.state != AddToShoot::DestinationState::Case::missing) continue;
        int64_t files = 0;
        for (const Check1Result::Group& other : groups) {
            if (other.status == Status::red && other.suggest == g.suggest) files += other.red;
        }
        return AddFolders{card, state.missing, files};
    }
    return std::nullopt;
}

void AppModel::confirmAddFolders() {
    onModelThread();
    if (asleep() || !addFolders_) return;
    const AddFolders request = *addFolders_;
    setAddFolders(std::nullopt);
    if (popoverForm_ && popoverForm_->kind == PopoverForm::Kind::addFolders) setPopoverForm(std::nullopt);
    const std::optional<DriveRecord> working = target(request.card);
    const auto mount = working ? mounts_.find(working->uuid) : mounts_.end();
    if (mount == mounts_.end()) {
        setMessage(QStringLiteral("Plug in your working drive first."));
        return;
    }
    try {
        AddToShoot::createMissing(request.missing, mount->second, working->uuid, *catalog_, true);
    } catch (const std::exception& e) {
        setMessage(QString::fromUtf8(e.what()));
        return;
    }
    addToChain([this, drive = working->uuid, path = mount->second] {
        return scanVolume(drive, path, DriveRole::working, true);
    });
    refreshCopyPlan(request.card);
}
