/*
 * Reads the backup settings out of the catalog into a plain value and answers questions from it
 * without the catalog. A setting that fails to read is marked as unknown instead of ending the
 * whole read, so a caller can try that part again.
 */
#include "VeskarModel/Backups/BackupChoices.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/ModelFailure.h"

#include <exception>

bool BackupChoices::isOn(const QString& drive) const {
    const auto found = drives.find(drive);
    return found != drives.end() && found->second.on;
}

std::optional<BackupTo::Place> BackupChoices::place(const QString& drive) const {
    const auto found = drives.find(drive);
    // None has two meanings here, no place stored or drive not read; `knows` tells them apart.
    return found == drives.end() ? std::nullopt : found->second.place;
}

bool BackupChoices::knows(const QString& drive) const { return drives.contains(drive); }

BackupChoices BackupChoices::read(Catalog& catalog) {
    BackupChoices choices;
    try {
        choices.afterCard = BackupTo::storedAfterCard(catalog);
    } catch (const std::exception&) {
        // Not taken for off: a card copied meanwhile is told its backup didn't start.
        ModelFailure::passedOver(QStringLiteral("reading whether cards are backed up after their copy"));
        choices.afterCardUnread = true;
    }
    choices.keepsAwake = BackupTo::keepsAwake(catalog);
    QStringList ids;
    try {
        for (const DriveRecord& d : catalog.drives()) {
            if (d.role == DriveRole::backup) ids << d.uuid;
        }
    } catch (const std::exception&) {
        // No drive's choices are known; each is read again when the drive is met.
        ModelFailure::passedOver(QStringLiteral("reading the drives for their backup settings"));
        // `unread` stays empty here, as no ids were learnt; the drives are found later because
        // `knows` is false for them.
        return choices;
    }
    choices.drives = readDrives(catalog, ids, choices.unread);
    return choices;
}

std::map<QString, BackupChoices::Drive> BackupChoices::readDrives(Catalog& catalog, const QStringList& drives,
                                                                  std::set<QString>& unread) {
    std::map<QString, Drive> out;
    for (const QString& id : drives) {
        try {
            const BackupTo::DriveSettings stored = BackupTo::driveSettings(id, catalog);
            // A drive that reads as off and without a place gets an entry too, which is what makes
            // it known.
            out[id] = Drive{stored.on, stored.place};
        } catch (const std::exception&) {
            // Not taken for backups switched off: the drive stays unknown.
            ModelFailure::passedOver(QStringLiteral("reading the backup settings of the drive ") + id);
            // Left out of `out`, the drive counts as off without being known.
            unread.insert(id);
        }
    }
    return out;
}
