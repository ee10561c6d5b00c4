#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QtConcurrent>
#include <exception>
#include <optional>

// Refresh of drives and mounts, and the folders on this computer set to work.

void AppModel::refresh() {
    onModelThread();
    std::vector<DriveRecord> all;
    try {
        all = catalog_->drives();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the drives"));
        // Read as no drives; the next refresh that reads brings them back.
    }
    refreshWith(std::move(all));
}

AppModel::Task AppModel::refreshOffThread() {
    onModelThread();
    const int64_t asked = ++drivesRead_;
    Catalog* catalog = catalog_.get();
    const QFuture<std::optional<std::vector<DriveRecord>>> read =
        QtConcurrent::run(&userInitiated_, [catalog]() -> std::optional<std::vector<DriveRecord>> {
            try {
                return catalog->drives();
            } catch (const std::exception&) {
                // The drives stay as last read; the next refresh reads them again.
                ModelFailure::passedOver(QStringLiteral("reading the drives"));
                return std::nullopt;
            }
        });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<std::optional<std::vector<DriveRecord>>>(this, read, [this, asked, done](const auto& f) {
        // A refresh since this read was asked has read them later: it stands.
        if (asked == drivesRead_ && f.resultCount() > 0 && f.result()) refreshWith(std::move(*f.result()));
        done->finish();
    });
    return done->future();
}

void AppModel::refreshWith(std::vector<DriveRecord> all) {
    ++drivesRead_;
    std::vector<DriveRecord> seen;
    for (DriveRecord& record : all) {
        if (Mounts::allowsDrive(record)) seen.push_back(std::move(record));
    }
    publish(drives_, std::move(seen), Field::drives);

    ByDrive<QString> nowMounted;
    for (const DriveRecord& record : drives_) {
        if (std::optional<QString> mount = Mounts::currentMount(record)) nowMounted[record.uuid] = *mount;
    }
    const bool mountsChanged = nowMounted != mounts_;
    // A volume that has come (back) at a mount point is readable there, even
    // while the follow-up of an eject of what was mounted there before waits.
    for (const auto& [id, mount] : nowMounted) {
        const auto before = mounts_.find(id);
        if (before == mounts_.end() || before->second != mount) ReadOnlyFile::volumeReleased(mount);
    }
    publish(mounts_, std::move(nowMounted), Field::mounts);
    trackJob([this] { return readDriveSpace(); });
    trackJob([this] { return readBackupChoices(); });

    if (mountsChanged) {
        // Every card's plan is made again off this thread, for the mounts of now.
        for (const auto& [card, result] : check1_)
            trackJob([this, card = card] { return refreshCopyPlanInBackground(card); });
        backupRunner_->pump();
    }

    if (drive(selection_)) return;
    std::optional<QString> chosen;
    const std::vector<DriveRecord> plugged = pluggedIn();
    for (const DriveRecord& d : plugged) {
        if (d.role == DriveRole::card) {
            chosen = d.uuid;
            break;
        }
    }
    if (!chosen && !plugged.empty()) chosen = plugged.front().uuid;
    if (!chosen) {
        const std::vector<DriveRecord> backupDrives = backups();
        if (!backupDrives.empty()) chosen = backupDrives.front().uuid;
    }
    setSelection(chosen);
}

void AppModel::startComputerFolderWork() {
    onModelThread();
    if (asleep()) return;
    for (const DriveRecord& d : workingDrives()) {
        if (!d.isComputerFolder()) continue;
        const auto mount = mounts_.find(d.uuid);
        if (mount != mounts_.end()) startDriveWork(d, mount->second);
    }
}
