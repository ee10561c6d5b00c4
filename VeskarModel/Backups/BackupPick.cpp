#include "VeskarModel/Backups/BackupPick.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/KnownDrive.h"
#include "VeskarCore/Checks/Check1Preview.h"

#include <algorithm>

namespace {

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

const Check2Result* checkOf(AppModel& model, const QString& drive) {
    return knownValue(model.known(drive), &KnownDrive::check2);
}

// The name by which the check's projects speak of the backup drive: that of
// the check's drive with its id, while no other drive the check read has it.
// Empty when the check did not read the drive or read another of that name:
// an empty name matches none of a project's drives (the check names none "").
QString heldName(const Check2Result& check, const DriveRecord& backup) {
    const auto& all = check.backups;
    using Backup = Check2Result::Backup;
    const auto self = std::find_if(all.begin(), all.end(), [&](const Backup& b) { return b.uuid == backup.uuid; });
    if (self == all.end()) return {};
    const auto alike = std::count_if(all.begin(), all.end(), [&](const Backup& b) { return b.name == self->name; });
    return alike == 1 ? self->name : QString();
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

// A drive no longer listed is named as a nameless drive never mounted.
QString shownName(const AppModel& model, const QString& backup) {
    return checkedName(model.drive(backup).value_or(DriveRecord{}));
}

QString shownNameOpening(const AppModel& model, const QString& backup) {
    return Check1::placeNameOpening(model.drive(backup).value_or(DriveRecord{}), DriveRole::backup);
}

std::vector<Check2Result::Project> toBackUp(AppModel& model, const QString& drive, const QString& under,
                                            const std::optional<DriveRecord>& backup) {
    const Check2Result* check = checkOf(model, drive);
    if (!check || !backup) return {};
    return check->toBackUp(under, heldName(*check, *backup));
}

std::vector<Check2Result::Project> stillChecking(AppModel& model, const QString& drive, const QString& under,
                                                 const std::optional<DriveRecord>& backup) {
    const Check2Result* check = checkOf(model, drive);
    if (!check || !backup) return {};
    return check->stillChecking(under, heldName(*check, *backup));
}

bool allOn(AppModel& model, const QString& drive, const QString& under, const DriveRecord& backup) {
    const Check2Result* check = checkOf(model, drive);
    if (!check) return false;
    const QString name = heldName(*check, backup);
    return !name.isEmpty() && check->allOn(under, name);
}

}  // namespace BackupPick
