#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QtConcurrent>
#include <exception>
#include <optional>

// Refresh of drives and mounts, and the folders on this computer set to work.

// Reads the mount table and each volume's facts: off the model's thread
// unless a caller needs them at once.
AppModel::DrivesNow AppModel::drivesNow(std::vector<DriveRecord> all) {
    DrivesNow now;
    for (DriveRecord& record : all) {
        if (Mounts::allowsDrive(record)) now.drives.push_back(std::move(record));
    }
    for (const DriveRecord& record : now.drives) {
        if (std::optional<QString> mount = Mounts::currentMount(record)) now.mounts[record.uuid] = *mount;
    }
    return now;
}

void AppModel::refresh() {
    onModelThread();
    std::vector<DriveRecord> all;
    try {
        all = catalog_->drives();
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the drives"));
        // Read as no drives; the next refresh that reads brings them back.
    }
    refreshWith(drivesNow(std::move(all)));
}

AppModel::Task AppModel::refreshOffThread() {
    onModelThread();
    const int64_t asked = ++drivesRead_;
    Catalog* catalog = catalog_.get();
    // The mount table and the volumes' facts are read there too, with this
    // thread's settings (the volumes that count as unplugged).
    const WorkContext settings;
    const QFuture<std::optional<DrivesNow>> read =
        QtConcurrent::run(&userInitiated_, [catalog, settings]() -> std::optional<DrivesNow> {
            const WorkContext::Binding bound(settings);
            std::vector<DriveRecord> all;
            try {
                all = catalog->drives();
            } catch (const std::exception&) {
                // The drives stay as last read; the next refresh reads them again.
                ModelFailure::passedOver(QStringLiteral("reading the drives"));
                return std::nullopt;
            }
            return drivesNow(std::move(all));
        });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<std::optional<DrivesNow>>(this, read, [this, asked, done](const auto& f) {
        // A refresh since this read was asked has read them later: it stands.
        if (asked == drivesRead_ && f.resultCount() > 0 && f.result()) refreshWith(std::move(*f.result()));
        done->finish();
    });
    return done->future();
}

void AppModel::refreshWith(DrivesNow now) {
    ++drivesRead_;
    publish(drives_, std::move(now.drives), Field::drives);

    ByDrive<QString>& nowMounted = now.mounts;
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
        for (const auto& [card, result] : cards_.values(&CardSession::check1))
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
