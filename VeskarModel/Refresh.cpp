#include "VeskarModel/AppModel.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QtConcurrent>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

// Refresh of drives and mounts, and the folders on this computer set to work.

// Reads the mount table and each volume's facts: off the model's thread
// unless a caller needs them at once.
DrivesNow AppModel::drivesNow(std::vector<DriveRecord> all) {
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

AppModel::Task AppModel::refreshOffThread(std::function<void()> then) {
    onModelThread();
    const Tasks::Promise done = Tasks::startedPromise();
    refreshAsked_.push_back(RefreshAsk{done, std::move(then)});
    // While a read runs, the asks wait for one more read after it.
    if (!drivesReading_) readDrivesOffThread();
    return done->future();
}

void AppModel::refreshSoon() {
    onModelThread();
    trackJob([this] { return refreshOffThread(); });
}

AppModel::Task AppModel::refreshThen(std::function<void()> then) {
    onModelThread();
    const Tasks::Promise done = Tasks::startedPromise();
    trackJob([this, then = std::move(then), done] {
        return refreshOffThread([then, done] {
            then();
            done->finish();
        });
    });
    return done->future();
}

void AppModel::readDrivesOffThread() {
    drivesReading_ = true;
    std::vector<RefreshAsk> covered = std::exchange(refreshAsked_, {});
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
    Tasks::whenFinished<std::optional<DrivesNow>>(this, read, [this, asked, covered](const auto& f) {
        drivesReading_ = false;
        // Drives read after this one was asked and landed already stand.
        if (asked > drivesLandedAt_ && f.resultCount() > 0 && f.result()) refreshWith(std::move(*f.result()));
        for (const RefreshAsk& ask : covered) {
            if (ask.then) ask.then();
            ask.done->finish();
        }
        if (!refreshAsked_.empty()) readDrivesOffThread();
    });
}

void AppModel::refreshWith(DrivesNow now) {
    drivesLandedAt_ = ++drivesRead_;
    // A last-seen stamp still being written shows over what was read before it.
    for (DriveRecord& d : now.drives) {
        if (const Date* stamp = knownDrives_.value(d.uuid, &KnownDrive::shownLastSeen)) d.lastSeen = *stamp;
    }
    const ByDrive<QString> before = mounts().snapshot();
    driveList_.set(std::move(now.drives));
    announce(Field::drives);

    const ByDrive<QString>& nowMounted = now.mounts;
    const bool mountsChanged = nowMounted != before;
    // A volume that has come (back) at a mount point is readable there, even
    // while the follow-up of an eject of what was mounted there before waits.
    for (const auto& [id, mount] : nowMounted) {
        const auto was = before.find(id);
        if (was == before.end() || was->second != mount) ReadOnlyFile::volumeReleased(mount);
    }
    // Each drive's session keeps where it is mounted now.
    for (const auto& [id, session] : driveSessions_) {
        if (!nowMounted.contains(id)) session->setMount(std::nullopt);
    }
    for (const auto& [id, mount] : nowMounted) driveSession(id).setMount(mount);
    announce(Field::mounts);
    trackJob([this] { return driveSpace_.read(); });
    trackJob([this] { return cardLooks_.read(); });
    trackJob([this] { return readBackupChoices(); });

    if (mountsChanged) {
        // Every card's plan is made again off this thread, for the mounts of now.
        for (const auto& [card, result] : cards_.values(&CardSession::check1))
            trackJob([this, card = card] { return cards_.open(card).replan(); });
        backupRunner_->pump();
    }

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

    // While a clean-up after an unmount is asked for, drives no longer mounted
    // take their sessions and checks with them in this same landing, whichever
    // refresh saw them go first.
    if (goneAsks_.empty()) return;
    QStringList went;
    for (const auto& [id, mount] : before) {
        if (!mounts().contains(id)) went << id;
    }
    if (went.isEmpty()) return;
    // The clean-ups asked for leave these to this landing.
    for (const std::shared_ptr<GoneAsk>& ask : goneAsks_) {
        for (const QString& id : went) ask->mounted.removeAll(id);
    }
    drivesGoneSince(went);
}

void AppModel::startComputerFolderWork() {
    onModelThread();
    if (asleep()) return;
    for (const DriveRecord& d : workingDrives()) {
        if (!d.isComputerFolder()) continue;
        const auto mount = mounts().find(d.uuid);
        if (mount != mounts().end()) startDriveWorkNow(d, mount->second);
    }
}
