/*
 * Supplies the checks a copy run makes against the catalog and the mounted drives. rules() bundles
 * four callbacks over one catalog: for the source, the target, a destination folder and the
 * clearing of a fingerprint. The kind of source in the plan, a folder, a backup or a card, decides
 * which tests apply. Each callback looks at the state at the moment it is called, so a drive
 * unplugged after planning is noticed.
 */
#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Log.h"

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
    } catch (const std::exception& e) {
        qCWarning(lcCopy) << "reading the catalog's drive" << uuid << "failed:" << e.what();
        return false;
    }
}

bool mountedThere(const QString& mount, const QString& uuid) {
    const auto volume = Volumes::at(mount);
    // An empty uuid never matches, even against a volume that reports none itself.
    return volume && !uuid.isEmpty() && volume->uuid == uuid;
}

bool isFolder(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

// Returns nothing when the source may be used, otherwise the refusal for the whole run.
std::optional<CopyError> sourceProblem(const Plan& plan, Catalog& catalog) {
    using K = CopyError::Kind;
    if (const auto* source = plan.from<FolderSource>()) {
        // The folder must still exist and must not lie on a drive.
        bool ok = isFolder(source->folder) && !liesOnDrive(source->folder);
        for (const Item& item : plan.items)
            ok = ok && isAssetsFolder(item.folder, plan.target.uuid, catalog);
        // One item with a wrong destination is enough to refuse the whole run.
        if (!ok)
            return CopyError(K::sourceRefused,
                             QStringLiteral("%1 or the Assets folder isn't where it was. Nothing was copied.").arg(source->name),
                             std::nullopt, {.path = source->folder, .drive = source->name});
        return std::nullopt;
    }
    if (const auto* source = plan.from<BackupSource>()) {
        const Drive& working = source->working;
        bool ok = hasRole(catalog, working.uuid, DriveRole::working) && mountedThere(working.mount, working.uuid);
        for (const Item& item : plan.items)
            ok = ok && BackupTo::isBackupFolder(item.folder, source->base, source->roots);
        if (!ok)
            return CopyError(K::sourceRefused,
                             QStringLiteral("%1 isn't plugged in as a working drive. Nothing was backed up.").arg(working.name),
                             std::nullopt, {.path = working.mount, .drive = working.name});
        // The target is judged here as well, after the source, so a missing working drive is
        // reported first.
        if (!BackupTo::isWritable(plan.target.uuid, plan.target.mount, catalog)) {
            const auto readOnly =
                BackupTo::readOnlyRefusal(plan.target.uuid, plan.target.name, plan.target.mount, catalog);
            // A read-only drive gets its own sentence; the general one covers the other cases.
            return CopyError(K::targetRefused,
                             readOnly ? readOnly->sentence
                                      : QStringLiteral("%1 isn't plugged in as a backup drive. Nothing was backed up.")
                                            .arg(plan.target.name),
                             std::nullopt, {.path = plan.target.mount, .drive = plan.target.name});
        }
        return std::nullopt;
    }
    // Only a card is left at this point. A new kind of source needs its own branch above, or
    // std::get throws.
    const Drive& card = std::get<CardSource>(plan.source).card;
    if (!hasRole(catalog, card.uuid, DriveRole::card) || !mountedThere(card.mount, card.uuid))
        return CopyError(K::sourceRefused, cardNotPluggedIn(card.name),
                         std::nullopt, {.path = card.mount, .drive = card.name});
    return std::nullopt;
}

}  // namespace

// The callbacks hold the catalog by reference, so it must outlive the returned Rules.
Rules rules(Catalog& catalog) {
    Rules r;
    r.source = [&catalog](const Plan& plan) { return sourceProblem(plan, catalog); };
    // A backup's target was judged with its source: it has its own sentence.
    r.target = [&catalog](const Plan& plan) {
        // True for every backup without a look at the drive, so the source rule has to be asked as
        // well.
        return plan.from<BackupSource>() || WorkingDrive::isWritable(plan.target.uuid, plan.target.mount, catalog);
    };
    r.destination = [&catalog](const Plan& plan, const QString& folder) {
        if (const auto* backup = plan.from<BackupSource>())
            return BackupTo::isBackupFolder(folder, backup->base, backup->roots);
        if (plan.from<FolderSource>()) return isAssetsFolder(folder, plan.target.uuid, catalog);
        // The same test that plan() applies to a group's folder, repeated for the run.
        return canCopy(folder, plan.target.uuid, catalog);
    };
    r.clearHash = [&catalog](const QString& drive, const QString& path) {
        try {
            catalog.clearHash(drive, path);
        } catch (const std::exception& e) {
            // A failure is logged and goes no further; the caller is not told.
            qCWarning(lcCopy) << "clearing the fingerprint of" << path << "on" << drive << "failed:" << e.what();
        }
    };
    return r;
}

}  // namespace VerifiedCopy
