#include "VeskarModel/ModelCore.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QtConcurrent>

// The backup settings kept in memory: the views and the backup runner read
// them here on every redraw and every pump; a change is kept at once and its
// setting written off this thread, in the order the changes were made.

const BackupChoices& ModelCore::backupChoices() const {
    onModelThread();
    return backupChoices_;
}

std::vector<DriveRecord> ModelCore::backupTargets() const {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    std::vector<DriveRecord> out;
    for (const DriveRecord& d : driveList_.all()) {
        if (d.role == DriveRole::backup && backupChoices_.isOn(d.uuid) && backupChoices_.place(d.uuid))
            out.push_back(d);
    }
    return out;
}

void ModelCore::setBackupAfterCard(bool on) {
    onModelThread();
    backupChoices_.afterCard = on;
    writeSettingsLater([on](Catalog& catalog) { BackupTo::setAfterCard(on, catalog); });
    announce(Field::backupChoices);
}

void ModelCore::setBackupKeepsAwake(bool on) {
    onModelThread();
    backupChoices_.keepsAwake = on;
    writeSettingsLater([on](Catalog& catalog) { BackupTo::setKeepsAwake(on, catalog); });
    announce(Field::backupChoices);
}

void ModelCore::setBackupOn(const QString& drive, bool on) {
    onModelThread();
    backupChoices_.drives[drive].on = on;
    writeSettingsLater([drive, on](Catalog& catalog) { BackupTo::setOn(drive, on, catalog); });
    announce(Field::backupChoices);
}

void ModelCore::setBackupPlace(const QString& drive, const std::optional<BackupTo::Place>& place) {
    onModelThread();
    // Kept as it will read back: a folder that is no plain path is not stored.
    std::optional<BackupTo::Place> kept = place;
    if (kept && kept->kind == BackupTo::Place::Case::inside && !BackupTo::isPlainPath(kept->folder)) kept.reset();
    backupChoices_.drives[drive].place = kept;
    writeSettingsLater([drive, place](Catalog& catalog) { BackupTo::setPlace(drive, place, catalog); });
    announce(Field::backupChoices);
}

ModelCore::Task ModelCore::readBackupChoices() {
    onModelThread();
    QStringList unread;
    for (const DriveRecord& d : driveList_.all()) {
        if (d.role == DriveRole::backup && !backupChoices_.knows(d.uuid)) unread << d.uuid;
    }
    if (unread.isEmpty()) return Tasks::done();
    Catalog* catalog = catalog_.get();
    // On the queue of the setting writes, so it reads what was written before it.
    const QFuture<std::map<QString, BackupChoices::Drive>> read =
        QtConcurrent::run(&settingWrites_.pool(), [catalog, unread] { return BackupChoices::readDrives(*catalog, unread); });
    const Tasks::Promise done = Tasks::startedPromise();
    Tasks::whenFinished<std::map<QString, BackupChoices::Drive>>(
        this, read, [this, done](const QFuture<std::map<QString, BackupChoices::Drive>>& f) {
            bool learnt = false;
            try {
                for (const auto& [id, choices] : f.result()) {
                    // A drive the user set meanwhile keeps what was set.
                    if (backupChoices_.knows(id)) continue;
                    backupChoices_.drives[id] = choices;
                    learnt = true;
                }
            } catch (const std::exception&) {
                ModelFailure::passedOver(QStringLiteral("reading the backup settings of new drives"));
            }
            if (learnt) announce(Field::backupChoices);
            done->finish();
        });
    return done->future();
}
