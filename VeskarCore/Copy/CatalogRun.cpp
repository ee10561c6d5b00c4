#include "VeskarCore/Copy/VerifiedCopy.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/WorkingDrive.h"

namespace VerifiedCopy {

namespace {

// The catalog knows the drive in that role; a catalog error counts as not.
bool hasRole(Catalog& catalog, const QString& uuid, DriveRole role) {
    try {
        const auto record = catalog.drive(uuid);
        return record && record->role == role;
    } catch (const std::exception&) {
        return false;
    }
}

bool mountedThere(const QString& mount, const QString& uuid) {
    const auto volume = Volumes::at(mount);
    return volume && !uuid.isEmpty() && volume->uuid == uuid;
}

bool isFolder(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

std::optional<QString> sourceProblem(const Plan& plan, Catalog& catalog) {
    if (plan.fromMac) {
        const QString& folder = *plan.fromMac;
        bool ok = folder == plan.cardMount && plan.cardUUID.isEmpty() && isFolder(folder) && !liesOnDrive(folder);
        for (const Item& item : plan.items)
            ok = ok && isAssetsFolder(item.folder, plan.workingUUID, catalog);
        if (!ok) return QStringLiteral("%1 or the Assets folder isn't where it was. Nothing was copied.").arg(plan.card);
        return std::nullopt;
    }
    if (plan.toBackup) {
        bool ok = hasRole(catalog, plan.cardUUID, DriveRole::working) && mountedThere(plan.cardMount, plan.cardUUID);
        for (const Item& item : plan.items)
            ok = ok && BackupTo::isBackupFolder(item.folder, *plan.toBackup, plan.toBackupRoots);
        if (!ok) return QStringLiteral("%1 isn't plugged in as a working drive. Nothing was backed up.").arg(plan.card);
        if (!BackupTo::isWritable(plan.workingUUID, plan.workingMount, catalog))
            return QStringLiteral("%1 isn't plugged in as a backup drive. Nothing was backed up.").arg(plan.working);
        return std::nullopt;
    }
    if (!hasRole(catalog, plan.cardUUID, DriveRole::card) || !mountedThere(plan.cardMount, plan.cardUUID))
        return QStringLiteral("%1 isn't plugged in. Nothing was copied.").arg(plan.card);
    return std::nullopt;
}

}  // namespace

Rules rules(Catalog& catalog) {
    Rules r;
    r.source = [&catalog](const Plan& plan) { return sourceProblem(plan, catalog); };
    // A backup's target was judged with its source: it has its own sentence.
    r.target = [&catalog](const Plan& plan) {
        return plan.toBackup.has_value() || WorkingDrive::isWritable(plan.workingUUID, plan.workingMount, catalog);
    };
    r.destination = [&catalog](const Plan& plan, const QString& folder) {
        if (plan.toBackup) return BackupTo::isBackupFolder(folder, *plan.toBackup, plan.toBackupRoots);
        if (plan.fromMac) return isAssetsFolder(folder, plan.workingUUID, catalog);
        return canCopy(folder, plan.workingUUID, catalog);
    };
    r.clearHash = [&catalog](const QString& drive, const QString& path) {
        try {
            catalog.clearHash(drive, path);
        } catch (const std::exception&) {
        }
    };
    return r;
}

Report run(const Plan& plan, bool userConfirmed, bool skipClashes, Catalog& catalog, const ProgressFn& progress) {
    const ProgressFn keepGoing = progress ? progress : ProgressFn([](const Progress&) { return true; });
    return runWith(plan, userConfirmed, skipClashes, rules(catalog), keepGoing);
}

}  // namespace VerifiedCopy
