/*
 * Turns a backup plan's list of missing folders into real folders on the backup drive. Both
 * confirmations and the drive itself are checked first, so a refusal there leaves the disk
 * untouched. Each folder is then checked and made in turn, and a refusal midway reports how many
 * were already made.
 */
#include "VeskarCore/Copy/BackupFolders.h"

#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"

namespace BackupFolders {

QStringList make(const BackupTo::Plan& plan, Catalog& catalog, bool userConfirmed, bool aboveConfirmed) {
    using NewShoot::ShootError;
    const VerifiedCopy::Plan& copy = plan.copy;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, QStringLiteral("Not made: you haven't clicked Back up."));
    if (!plan.missingAbove.isEmpty() && !aboveConfirmed) {
        throw ShootError(ShootError::Kind::notConfirmed,
                         NewShoot::notMadeStart() + plan.missingAbove.join(QStringLiteral(", ")) +
                             QStringLiteral(" isn't on ") + copy.target.name +
                             QStringLiteral(" yet, and you haven't said to make it."),
                         plan.missingAbove.join(QStringLiteral(", ")));
    }
    // The base and roots that bound every folder below come from the BackupSource, so a plan with
    // another kind of source is refused like a missing drive.
    const auto* backup = copy.from<VerifiedCopy::BackupSource>();
    if (!backup || !BackupTo::isWritable(copy.target.uuid, copy.target.mount, catalog))
        throw ShootError(ShootError::Kind::wrongDrive,
                         NewShoot::notMadeStart() + copy.target.name + QStringLiteral(" isn't plugged in as a backup drive."),
                         copy.target.name);

    QStringList made;
    // The planner sorts by depth: with A and A/B both missing, A is made before A/B needs it.
    for (const QString& path : plan.missing) {
        if (!BackupTo::isBackupFolder(path, backup->base, backup->roots)) {
            throw ShootError(ShootError::Kind::outside,
                             NewShoot::notMadeStart() + path + QStringLiteral(" isn't where backups go on ") +
                                 copy.target.name + u'.' + ShootFolderMaking::madeSoFar(made.size()),
                             path, made.size());
        }
        const QString full = copy.target.mount + u'/' + path;
        // The disk may have changed since the plan: a folder that has appeared is skipped and
        // stays out of the result, while anything else under that name stops the work.
        if (const auto facts = ReadOnlyFile::info(full)) {
            if (facts->kind == ReadOnlyFile::Info::Kind::directory) continue;
            throw ShootError(ShootError::Kind::notAFolder,
                             NewShoot::notMadeStart() + path + QStringLiteral(" on ") + copy.target.name +
                                 QStringLiteral(" isn't a folder.") + ShootFolderMaking::madeSoFar(made.size()),
                             path, made.size());
        }
        // Asked for each folder right before it is made, so the answer takes in the parents made
        // by earlier rounds.
        if (const auto problem = ReadOnlyFile::writeFenceProblem(full, copy.target.mount))
            throw ShootError(ShootError::Kind::fenced, NewShoot::notMadeStart() + problem->sentence +
                                                            ShootFolderMaking::madeSoFar(made.size()),
                             path, made.size());
        ShootFolderMaking::makeOne(full, copy.target.name, made.size());
        // Added only after makeOne returns, so the count in a later error covers finished folders
        // only.
        made << path;
    }
    return made;
}

}  // namespace BackupFolders
