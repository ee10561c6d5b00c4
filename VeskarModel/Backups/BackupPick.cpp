#include "VeskarModel/Backups/BackupPick.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarCore/Checks/Check1Preview.h"

namespace {

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

const Check2Result* checkOf(AppModel& model, const QString& drive) {
    return knownValue(model.known(drive), &KnownDrive::check2);
}

}  // namespace

namespace BackupPick {

QString folder(AppModel& model, const QString& drive, const std::optional<QString>& picked) {
    if (!picked || picked->isEmpty()) return {};
    if (const DriveTree* tree = knownValue(model.known(drive), &KnownDrive::tree)) {
        const BrowseNode* node = BrowseNodes::node(tree->nodes, *picked);
        if (node && node->item.isFolder) return *picked;
    }
    if (const Check2Result* check = checkOf(model, drive)) {
        for (QString up = parentOf(*picked); !up.isEmpty(); up = parentOf(up)) {
            for (const Check2Result::Project& p : check->projects) {
                if (p.path == up) return up;
            }
        }
    }
    return parentOf(*picked);
}

QString checkedName(const DriveRecord& backup) { return Check1::placeName(backup, DriveRole::backup); }

std::vector<Check2Result::Project> toBackUp(AppModel& model, const QString& drive, const QString& under,
                                            const std::optional<DriveRecord>& backup) {
    const Check2Result* check = checkOf(model, drive);
    if (!check || !backup) return {};
    return check->toBackUp(under, checkedName(*backup));
}

std::vector<Check2Result::Project> stillChecking(AppModel& model, const QString& drive, const QString& under,
                                                 const std::optional<DriveRecord>& backup) {
    const Check2Result* check = checkOf(model, drive);
    if (!check || !backup) return {};
    return check->stillChecking(under, checkedName(*backup));
}

}  // namespace BackupPick
