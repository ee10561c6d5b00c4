/*
 * Passes requests for a refresh on to refresh_ and does what follows once drives have landed.
 * drivesLanded() starts the reads that depend on the drives, makes plans again if the mounts
 * differ, and mends the selection. rescanVolumes() puts its work behind a refresh, so the volumes
 * are gone over with the mounts that refresh found.
 */
#include "VeskarModel/ModelCore.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

// What reading the drives and mounts again reaches of the model
// (Drives/DriveRefreshHost.h), the refresh the rest of the model asks for, and
// the folders on this computer set to work.

void ModelCore::refresh() {
    onModelThread();
    refresh_.now();
}

ModelCore::Task ModelCore::refreshOffThread(std::function<void()> then) {
    onModelThread();
    return refresh_.offThread(std::move(then));
}

void ModelCore::refreshSoon() {
    onModelThread();
    refresh_.soon();
}

ModelCore::Task ModelCore::refreshThen(std::function<void()> then) {
    onModelThread();
    return refresh_.then(std::move(then));
}

void ModelCore::replanForMounts() {
    // Every card's plan is made again off this thread, for the mounts of now.
    for (const auto& [card, result] : cards_.values(&CardSession::check1))
        trackJob([this, card = card] { return cards_.open(card).replan(); });
    backupRunner_->pump();
}

void ModelCore::drivesLanded(const std::map<QString, QString>& before) {
    trackJob([this] { return driveSpace_.read(); });
    trackJob([this] { return cardLooks_.read(); });
    trackJob([this] { return backupChoicesKeeping_.readNewDrives(); });

    // The caller passes the mounts from before the refresh. Equal maps skip the replanning, while
    // the reads above run either way.
    if (mounts() != before) {
        replanForMounts();
        setup_->mountsChanged();
    }

    // A selected drive that is still in the list stays selected, even unplugged. Otherwise the
    // first plugged-in card is taken, then the first plugged-in drive, then the first backup
    // drive; with none of these the selection is cleared.
    if (!drive(selection_)) {
        std::optional<QString> chosen;
        const std::vector<DriveRecord> plugged = driveList_.pluggedIn();
        for (const DriveRecord& d : plugged) {
            if (d.role == DriveRole::card) {
                chosen = d.uuid;
                break;
            }
        }
        if (!chosen && !plugged.empty()) chosen = plugged.front().uuid;
        if (!chosen) {
            const std::vector<DriveRecord> backupDrives = driveList_.backups();
            if (!backupDrives.empty()) chosen = backupDrives.front().uuid;
        }
        setSelection(chosen);
    }
    navigation_.dropUnlisted();
    gone_.drivesLanded(before);
}

void ModelCore::startComputerFolderWork() {
    onModelThread();
    if (asleep()) return;
    for (const DriveRecord& d : workingDrives()) {
        if (!d.isComputerFolder()) continue;
        const auto mount = mounts().find(d.uuid);
        // A computer folder without a mount is skipped, since the work needs a path to start on.
        if (mount != mounts().end()) roleKeeping_.startNow(d, mount->second);
    }
}

void ModelCore::rescanVolumes() {
    onModelThread();
    refreshThen([this] {
        firstPassOverVolumes();
        startComputerFolderWork();
    });
}
