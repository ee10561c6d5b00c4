/*
 * Makes the folders of a plan the user confirmed, and a drive's top folder on request. Creation
 * plans again from the current disk and setup, refuses if the result differs from the confirmed
 * plan, and holds every path against the layout before making the first folder. Folders then go in
 * plan order, and the project's day is recorded once they all exist. A stop partway leaves the
 * folders already made, and the error carries their number.
 */
#include "VeskarCore/Shoots/NewShootCreate.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/WorkingDriveCheck.h"

#include <algorithm>

namespace NewShoot {
namespace {

// Shared by rememberedFolder and remember; changing it would leave choices stored under the old
// prefix unfound.
const QString cameraFolderPrefix = QStringLiteral("cameraFolder.");

// Starts with a space because it is added to the end of a finished sentence.
QString madeSoFar(qsizetype n) {
    return QStringLiteral(" Made so far: ") + QString::number(n) + QStringLiteral(" empty folder(s).");
}

void checkConfirmedAndWorking(bool userConfirmed, const QString& driveUUID, const QString& mountPoint,
                              Catalog& catalog) {
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, notConfirmedText());
    ShootDrive::requireWorking(driveUUID, mountPoint, catalog);
}

// Whether the plan may make the folder at `path`, by the drive's layout.
bool outsideSetup(const Plan& p, const QString& path, const QString& root, const QString& full) {
    // Two kinds of path can pass: a missing level on the way down to the client work folder, or a
    // folder inside that folder. Both must also fit the template.
    const FolderTemplate& t = p.template_;
    const QStringList parts = ShootListing::pieces(path);
    const bool dotDot = parts.contains(QStringLiteral(".."));
    const QString cw = p.clientWork;
    // The slash keeps "2024/Workshop" from counting as inside "2024/Work". When the client work
    // folder is the top of the drive this stays empty, and every path starts with it.
    const QString cwSlash = cw.isEmpty() ? QString() : cw + u'/';
    // Covers the client work folder and the levels above it: for "2024/Work" these are "2024" and
    // "2024/Work". An unset madeAbove allows none of them; a non-empty one allows only paths below
    // it.
    const bool aboveClient = p.madeAbove && (p.madeAbove->isEmpty() || path.startsWith(*p.madeAbove + u'/')) &&
                             !cw.isEmpty() && (path == cw || cw.startsWith(path + u'/')) && !dotDot &&
                             full.startsWith(root + u'/') && t.describes(path) &&
                             (p.makesBase || parts.size() != 1 || !FolderTemplate::reservedAtTop(path));
    const QString firstClientPart = ShootListing::pieces(p.clientFolder).value(0);
    // A single-part path is allowed only when the client work folder is the top itself, and then
    // only as the project of a template without levels or as the first part of the client folder.
    const bool atTop = parts.size() >= 2 ||
                       (cw.isEmpty() && parts.size() == 1 && !FolderTemplate::reservedAtTop(path) &&
                        ((t.levels.empty() && path == p.shootFolder) || (t.clientsAtTop() && path == firstClientPart)));
    // The standardized path is tested as well as the written one, since the two can differ once
    // the path is resolved.
    if (!aboveClient && ((cw.isEmpty() && !t.levels.empty() && !t.clientsAtTop()) || !path.startsWith(cwSlash) ||
                         !full.startsWith(root + u'/' + cwSlash)))
        return true;
    if (dotDot) return true;
    if (!aboveClient && !atTop) return true;
    return !t.describes(path);
}

}  // namespace

QStringList create(const Plan& confirmed, const Request& request, Catalog& catalog, bool userConfirmed) {
    checkConfirmedAndWorking(userConfirmed, confirmed.driveUUID, confirmed.mountPoint, catalog);
    const QString driveName = ShootListing::lastComponent(confirmed.mountPoint);
    const auto saved = FolderTemplate::saved(confirmed.driveUUID, catalog);
    // Without a saved setup, the template inside the confirmed plan is used for planning again.
    if (saved && *saved != confirmed.template_)
        throw ShootError(ShootError::Kind::changed,
                         QStringLiteral("Not created: ") + driveName +
                             QStringLiteral("'s folder setup changed. Check the preview and try again."),
                         driveName);
    const Plan fresh = plan(confirmed.mountPoint, request, saved ? *saved : confirmed.template_);
    // Comes before the comparison so the user reads the actual problem and not just that the plan
    // changed.
    if (!fresh.problems.empty()) throw ShootError(ShootError::Kind::problems, sentences(fresh.problems).join(u' '));
    // The whole plan must be the one the user saw: every folder to make and
    // every folder that must already be there, the client and project paths
    // and where the media would go. A client folder renamed, a level removed or
    // a folder made on the way since the preview all refuse here.
    if (fresh != confirmed)
        throw ShootError(ShootError::Kind::changed,
                         QStringLiteral("Not created: the plan changed. Check the preview and try again."),
                         fresh.shootFolder);

    const QString root = ReadOnlyFile::standardizedPath(fresh.mountPoint);
    const auto fullPath = [&root](const QString& path) { return ReadOnlyFile::standardizedPath(root + u'/' + path); };
    // Every folder is held against the layout before the first is made: a
    // camera named as a day folder, say, refuses with nothing made instead of
    // leaving the project's first folders behind.
    for (const Plan::Folder& folder : fresh.folders)
        if (outsideSetup(fresh, folder.path, root, fullPath(folder.path)))
            throw ShootError(ShootError::Kind::outside,
                             QStringLiteral("Refused: ") + folder.path + QStringLiteral(" isn't on ") +
                                 ShootListing::lastComponent(fresh.mountPoint) + QStringLiteral("'s folder setup."),
                             folder.path, 0);
    // Holds only folders made by this call, not those found in place; its size is the count given
    // in each refusal below.
    QStringList made;
    for (const Plan::Folder& folder : fresh.folders) {
        const QString& path = folder.path;
        const QString full = fullPath(path);
        // Looked up again right before each folder, so one that appeared after the new plan is
        // noticed.
        const auto info = ReadOnlyFile::info(full);
        const auto fence = [&] {
            if (const auto reason = ReadOnlyFile::writeFenceProblem(full, root))
                throw ShootError(ShootError::Kind::fenced,
                                 QStringLiteral("Stopped: ") + reason->sentence + madeSoFar(made.size()), path,
                                 made.size());
        };
        if (!info) {
            fence();
            ShootFolderMaking::makeOne(full, ShootListing::lastComponent(fresh.mountPoint), made.size());
            made << path;
            continue;
        }
        // A symlink gets the fence's reason if there is one; otherwise it still stops below, since
        // it isn't a directory.
        if (info->kind == ReadOnlyFile::Info::Kind::symlink) fence();
        // With client folder "2024/Work/Ann", an existing "2024" or "2024/Work" is stepped over,
        // while an existing project folder stops the run.
        const bool levelOrClient =
            info->kind == ReadOnlyFile::Info::Kind::directory && fresh.clientFolder.startsWith(path);
        if (!levelOrClient)
            throw ShootError(ShootError::Kind::exists,
                             QStringLiteral("Stopped: ") + path + QStringLiteral(" already exists.") +
                                 madeSoFar(made.size()),
                             path, made.size());
    }

    const QString day = Metadata::dayKey(request.date);
    // Reached only when the loop ended without a refusal, so a half-made project gets no recorded
    // day. A project of several days also has its first day stored as number 1.
    ShootDays::record(fresh.shootFolder, day, catalog, fresh.driveUUID);
    if (request.multiDay) ProjectDays::record(fresh.shootFolder, day, 1, catalog, fresh.driveUUID);
    return made;
}

std::optional<QString> rememberedFolder(const QString& key, Catalog& catalog) {
    return catalog.setting(cameraFolderPrefix + key);
}

// The folder comes first and the key second; both are QString, so swapped arguments would still
// compile.
void remember(const QString& folder, const QString& key, Catalog& catalog) {
    catalog.setSetting(cameraFolderPrefix + key, folder);
}

QString createTopFolder(const FolderTemplate& layout, const QString& mountPoint, const QString& driveUUID,
                        Catalog& catalog, bool userConfirmed) {
    checkConfirmedAndWorking(userConfirmed, driveUUID, mountPoint, catalog);
    const auto top = layout.topFolder();
    if (!top || nameProblem(*top))
        throw ShootError(ShootError::Kind::noTopFolder, QStringLiteral("Not created: this setup has no top folder to make."),
                         top.value_or(QString()));
    const QString& name = *top;
    const QString root = ReadOnlyFile::standardizedPath(mountPoint);
    // An existing folder is refused here, not returned, so a second call after a success throws.
    if (ShootListing::matching(name, ShootListing::names(root)))
        throw ShootError(ShootError::Kind::exists, ShootListing::quoted(name) + QStringLiteral(" is already on the drive."),
                         name);
    const QString target = root + u'/' + name;
    // Holds the new folder directly under the root: a name such as "a/b" would have "a" as its
    // parent and is refused.
    if (ShootListing::parentPath(target) != root)
        throw ShootError(ShootError::Kind::outside, QStringLiteral("Refused: ") + name + u'.', name);
    if (const auto reason = ReadOnlyFile::writeFenceProblem(target, root))
        throw ShootError(ShootError::Kind::fenced, notMadeStart() + reason->sentence, name);
    ShootFolderMaking::makeOne(target, ShootListing::lastComponent(root));
    // Returns the name relative to the drive, not the full path.
    return name;
}

}  // namespace NewShoot
