/*
 * Decides whether a missing destination folder may be made inside an existing project, makes it
 * together with its missing parents, and keeps a project's camera folder choices in the catalog.
 * state looks at the drive and returns the list of folders to make. createMissing runs state
 * again, goes on only if the answer equals what it was given, and passes the list to
 * makeInsideProject, which makes the folders one at a time. Refusals thrown here are ShootError;
 * reading remembered choices falls back on an empty map instead.
 */
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include "Common/JsonRecord.h"
#include "Common/JsonText.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"
#include "VeskarCore/Shoots/ShootJson.h"
#include "VeskarCore/Shoots/ShootsLog.h"
#include "VeskarCore/Shoots/ShootListing.h"
#include "VeskarCore/Shoots/WorkingDriveCheck.h"

namespace AddToShoot {
namespace {

const QString rememberedPrefix = QStringLiteral("shootCameras.");

// Each project on each drive has one setting of its own. The key holds the project's path, so
// choices saved under one path aren't found under another.
QString settingKey(const QString& driveUUID, const QString& shoot) {
    return rememberedPrefix + driveUUID + u'.' + shoot;
}

}  // namespace

QString MissingFolders::shootName() const { return ShootListing::lastComponent(shoot); }

QString MissingFolders::label() const {
    // The label starts below the deepest folder that exists. If "Client/Project/Day 2" is the
    // first folder to make and the destination is "Client/Project/Day 2/Cam A", the base is
    // "Client/Project" and the label reads "Day 2 › Cam A". The + 1 drops the slash after the
    // base.
    const QString base = create.isEmpty() ? shoot : ShootListing::parentPath(create.first());
    return Text::droppingFirst(destination, Text::characterCount(base) + 1)
        .split(u'/', Qt::SkipEmptyParts)
        .join(QStringLiteral(" › "));
}

bool looksLikeProject(const QString& folder, const FolderTemplate& layout, const std::map<QString, QString>& recorded,
                      const QStringList& subfolders) {
    // Only a layout that allows undated projects needs evidence. There, any folder at the right
    // depth would fit, so the folder must be recorded or hold at least one subfolder that the
    // layout puts inside a project.
    if (!layout.withoutDate.value_or(false)) return true;
    for (const auto& [path, day] : recorded)
        if (Text::sameIgnoringCase(path, folder)) return true;
    QSet<QString> inside;
    for (const auto& f : layout.inside) inside.insert(Text::lower(f.name));
    for (const QString& s : subfolders)
        if (inside.contains(Text::lower(s))) return true;
    return false;
}

bool looksLikeProjectInPaths(const QString& folder, const FolderTemplate& layout,
                             const std::map<QString, QString>& recorded, const QStringList& paths) {
    if (!layout.withoutDate.value_or(false)) return true;
    // The slash keeps "Client/Project" from matching "Client/Project 2". Only direct children are
    // kept: "client/project/Footage" gives "Footage", while "client/project/Footage/Cam A" still
    // has a slash in the rest and is ignored.
    const QString prefix = Text::lower(folder) + u'/';
    QStringList subfolders;
    for (const QString& p : paths) {
        if (!Text::lower(p).startsWith(prefix)) continue;
        const QString rest = Text::droppingFirst(p, Text::characterCount(prefix));
        if (!rest.isEmpty() && !rest.contains(u'/')) subfolders << rest;
    }
    return looksLikeProject(folder, layout, recorded, subfolders);
}

DestinationState state(const QString& destination, const QString& mountPoint, const FolderTemplate& layout,
                       const std::map<QString, QString>& recorded) {
    using Case = DestinationState::Case;
    // The order of the checks decides the answer: a folder that is there counts as existing even
    // when the layout doesn't cover it, and a missing project folder is reported as gone, never as
    // something to make.
    if (ShootListing::isDirectory(mountPoint + u'/' + destination)) return {Case::exists, {}};
    const auto shoot = shootFolder(destination, layout);
    if (!shoot) return {Case::outsideClientWork, {}};
    if (!ShootListing::isDirectory(mountPoint + u'/' + *shoot)) return {Case::shootGone, {}};
    if (layout.withoutDate.value_or(false)) {
        QStringList subfolders;
        for (const QString& n : ShootListing::names(mountPoint + u'/' + *shoot))
            if (!n.startsWith(u'.') && ShootListing::isDirectory(mountPoint + u'/' + *shoot + u'/' + n)) subfolders << n;
        if (!looksLikeProject(*shoot, layout, recorded, subfolders)) return {Case::outsideClientWork, {}};
    }
    QStringList create;
    // Climbs from the destination to the first name that exists, or to the project folder.
    // Prepending puts parents first, as makeInsideProject needs: with only "Client/Project" there,
    // "Client/Project/Day 2/Cam A" gives "Client/Project/Day 2" and then the full path. Comparing
    // lengths is enough because the project path is the start of the destination.
    if (shoot->size() < destination.size()) {
        QString t = destination;
        while (!ShootListing::exists(mountPoint + u'/' + t)) {
            create.prepend(t);
            t = ShootListing::parentPath(t);
            if (shoot->size() >= t.size()) break;
        }
    }
    return {Case::missing, {*shoot, destination, create}};
}

QStringList makeInsideProject(const QStringList& paths, const QString& mountPoint, const QString& shoot,
                              const QString& clientWork) {
    using NewShoot::ShootError;
    const QString root = ReadOnlyFile::standardizedPath(mountPoint);
    // The closing slash makes startsWith match whole folder names, so a sibling whose name merely
    // begins the same way stays outside.
    const QString within = root + u'/' + (clientWork.isEmpty() ? QString() : clientWork + u'/');
    QStringList made;
    auto soFar = [&] { return QStringLiteral(" Made so far: ") + QString::number(made.size()); };
    auto fullOf = [&](const QString& path) { return ReadOnlyFile::standardizedPath(root + u'/' + path); };
    auto outside = [&](const QString& path, const QString& full) {
        // The path is tested both as written and in its standardized full form, and ".." is
        // refused even where it would lead back inside.
        return !path.startsWith(shoot + u'/') || !full.startsWith(within) ||
               ShootListing::pieces(path).contains(QStringLiteral(".."));
    };
    // Something of any kind already has the name, letter case aside (nothing
    // can, in a folder still to be made).
    auto taken = [](const QString& path, const QString& full) {
        // The name is also compared with the parent's listing, because on a drive that tells
        // letter case apart exists() alone would miss "footage" beside "Footage".
        const QString parent = ShootListing::parentPath(full);
        return ShootListing::exists(full) ||
               (ShootListing::isDirectory(parent) &&
                ShootListing::matching(ShootListing::lastComponent(path), ShootListing::names(parent)));
    };
    auto takenError = [&](const QString& path) {
        return ShootError(ShootError::Kind::exists,
                          QStringLiteral("Stopped: ") + path + QStringLiteral(" already exists.") + soFar() +
                              QStringLiteral(" empty folder(s)."),
                          path, made.size());
    };
    // The plan takes only folders for the folders it finds, so a link or a
    // file holding the name of a folder to make shows only here: every name is
    // looked at before the first folder is made, and such a one stops the work
    // with nothing made rather than part-way through.
    for (const QString& path : paths) {
        const QString full = fullOf(path);
        // An outside path ends the look-ahead without an error. The loop below throws the refusal
        // when it reaches that path, so the error carries the number of folders made before it.
        if (outside(path, full)) break;
        if (taken(path, full)) throw takenError(path);
    }
    for (const QString& path : paths) {
        const QString full = fullOf(path);
        if (outside(path, full))
            throw ShootError(ShootError::Kind::outside,
                             QStringLiteral("Refused: ") + path + QStringLiteral(" is outside ") + shoot + u'.', path,
                             made.size());
        // Each parent must be on the drive by now, either from before or made in an earlier round,
        // so `paths` has to list parents before children. Nothing is taken back on an error; the
        // count in the exception tells how many folders stay behind.
        const QString parent = ShootListing::parentPath(full);
        if (!ShootListing::isDirectory(parent))
            throw ShootError(ShootError::Kind::missing,
                             QStringLiteral("Stopped: ") + ShootListing::parentPath(path) +
                                 QStringLiteral(" isn't there.") + soFar() + u'.',
                             ShootListing::parentPath(path), made.size());
        // Asked again because the drive can change after the look-ahead. It also catches a name
        // given twice in `paths`, which was still free in the first loop.
        if (taken(path, full)) throw takenError(path);
        if (const auto reason = ReadOnlyFile::writeFenceProblem(full, root))
            throw ShootError(ShootError::Kind::fenced,
                             QStringLiteral("Stopped: ") + reason->sentence + soFar() + QStringLiteral(" empty folder(s)."),
                             path, made.size());
        ShootFolderMaking::makeOne(full, ShootListing::lastComponent(root), made.size());
        made << path;
    }
    return made;
}

QStringList createMissing(const MissingFolders& missing, const QString& mountPoint, const QString& driveUUID,
                          Catalog& catalog, bool userConfirmed) {
    using NewShoot::ShootError;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, NewShoot::notConfirmedText());
    // The drive is checked before anything is read from it, and the layout and recorded days are
    // fetched afresh, so the comparison below uses the current setup.
    ShootDrive::requireWorking(driveUUID, mountPoint, catalog);
    const FolderTemplate layout = FolderTemplate::forDrive(driveUUID, catalog);
    const DestinationState now = state(missing.destination, mountPoint, layout, ShootDays::all(catalog, driveUUID));
    // The whole record is compared, not just the state. If one of the folders to make has appeared
    // in the meantime, `create` comes out shorter and the request is refused, although the
    // destination is still missing.
    if (now.state != DestinationState::Case::missing || now.missing != missing)
        throw ShootError(ShootError::Kind::changed,
                         QStringLiteral("Not created: the project changed. Check again and try again."), missing.shoot);
    const QStringList pieces = ShootListing::pieces(missing.shoot);
    // Client work is everything above the client level. With the levels fixed and client, c is 1
    // and "Clients/Client A/Project" gives "Clients". Without a client level c is the number of
    // levels, which leaves everything above the project folder.
    const int c = layout.clientIndex().value_or(static_cast<int>(layout.levels.size()));
    const QString clientWork = pieces.mid(0, c).join(u'/');
    // An empty client work path would let makeInsideProject accept the whole drive as its outer
    // bound, so it passes only when the layout has no levels or has its clients at the top.
    const bool offSetup = (clientWork.isEmpty() && !layout.levels.empty() && !layout.clientsAtTop()) ||
                          pieces.isEmpty() || (!layout.levels.empty() && pieces.size() < 2);
    if (offSetup)
        throw ShootError(ShootError::Kind::outside,
                         QStringLiteral("Refused: ") + missing.shoot + QStringLiteral(" isn't on this drive's folder setup."),
                         missing.shoot);
    return makeInsideProject(missing.create, mountPoint, missing.shoot, clientWork);
}

std::map<QString, QString> remembered(Catalog& catalog, const QString& driveUUID, const QString& shoot) {
    try {
        const auto text = catalog.setting(settingKey(driveUUID, shoot));
        if (!text) return {};
        return ShootJson::readTextMap(JsonKit::parsed(text->toStdString()));
    } catch (const std::exception&) {
        // Remembered folders are a convenience, so a setting that can't be read is logged and
        // treated as no choices at all.
        Log::passedOver(shootsLog(), QStringLiteral("reading the remembered camera folders of ") + shoot);
        return {};
    }
}

void remember(const std::map<QString, QString>& choices, Catalog& catalog, const QString& driveUUID,
              const QString& shoot) {
    // Merges into what is stored: a key in `choices` replaces its old value, and the others keep
    // theirs.
    auto all = remembered(catalog, driveUUID, shoot);
    for (const auto& [k, v] : choices) all[k] = v;
    catalog.setSetting(settingKey(driveUUID, shoot), QString::fromStdString(ShootJson::textMap(all).dump()));
}

namespace {
constexpr auto missingFields = JsonRecord::fields(JsonRecord::field("shoot", &MissingFolders::shoot),
                                                  JsonRecord::field("destination", &MissingFolders::destination),
                                                  JsonRecord::field("create", &MissingFolders::create));
}  // namespace

void to_json(Json& j, const MissingFolders& m) { JsonRecord::write(j, m, missingFields); }
void from_json(const Json& j, MissingFolders& m) { m = JsonRecord::read<MissingFolders>(j, missingFields); }

}  // namespace AddToShoot
