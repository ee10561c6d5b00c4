/*
 * Finds or makes the downloads folder of one project. The order of checks matters: the user's
 * click, the working drive, the project path against the drive's folder template, then the project
 * on disk. Making the folder is the last step, so a refusal leaves no new folder behind. A folder
 * that already carries the name is returned as found, so a repeated call gives its path again.
 */
#include "VeskarCore/Shoots/AssetsFolder.h"

#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/ShootsLog.h"
#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include <algorithm>

namespace AssetsFolder {

namespace {
bool isFolder(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}
}  // namespace

QString make(const QString& shoot, const QString& mountPoint, const QString& driveUUID, Catalog& catalog,
             bool userConfirmed) {
    using NewShoot::ShootError;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, QStringLiteral("Not made: the user hasn't clicked."));
    ShootDrive::requireWorking(driveUUID, mountPoint, catalog,
                               QStringLiteral("Not made: Assets folders only go on your working drive."));

    const FolderTemplate layout = FolderTemplate::forDrive(driveUUID, catalog);
    // Empty parts are kept by the split, so a doubled, leading or trailing slash is refused below
    // along with "." and "..".
    const QStringList parts = shoot.split(u'/');
    const bool oddPart = std::any_of(parts.begin(), parts.end(), [](const QString& p) {
        return p.isEmpty() || p == QStringLiteral(".") || p == QStringLiteral("..");
    });
    // One part per level plus the project itself: with two levels "a/b/c" passes the count, while
    // "a/b" is refused.
    if (parts.size() != static_cast<qsizetype>(layout.levels.size()) + 1 || oddPart || !layout.describes(shoot)) {
        throw ShootError(ShootError::Kind::outside,
                         QStringLiteral("Refused: ") + shoot + QStringLiteral(" isn't a project on ") +
                             mountPoint.section(u'/', -1) + QStringLiteral("'s folder setup."),
                         shoot);
    }

    const QString root = ReadOnlyFile::standardizedPath(mountPoint);
    const QString project = ReadOnlyFile::standardizedPath(root + u'/' + shoot);
    // The slash in the prefix matters: without it "/x/AB" would count as inside "/x/A".
    if (!project.startsWith(root + u'/') || !isFolder(project))
        throw ShootError(ShootError::Kind::missing,
                         QStringLiteral("Stopped: the project folder ") + shoot + QStringLiteral(" isn't there."), shoot);

    const QString name = layout.downloadsFolder();
    QStringList entries;
    try {
        entries = ReadOnlyFile::list(project);
    } catch (const std::exception&) {
        // A failed listing is only logged; with no entries to compare, the code goes on to make
        // the folder.
        Log::passedOver(shootsLog(), QStringLiteral("listing the project folder ") + project);
    }
    for (const QString& entry : entries) {
        if (!Text::sameIgnoringCase(entry, name)) continue;
        const QString found = project + u'/' + entry;
        // The spelling on disk wins over the template's, and the write fence is not asked since
        // nothing is made.
        if (isFolder(found)) return found;
        throw ShootError(ShootError::Kind::notAFolder,
                         QStringLiteral("Stopped: ") + shoot + u'/' + entry + QStringLiteral(" is there but isn't a folder."),
                         shoot + u'/' + entry);
    }

    const QString target = project + u'/' + name;
    if (const auto problem = ReadOnlyFile::writeFenceProblem(target, root))
        throw ShootError(ShootError::Kind::fenced, NewShoot::notMadeStart() + problem->sentence, target);
    ShootFolderMaking::makeOne(target, ShootListing::lastComponent(root));
    return target;
}

}  // namespace AssetsFolder
