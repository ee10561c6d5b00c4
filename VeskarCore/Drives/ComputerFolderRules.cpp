#include "VeskarCore/Drives/ComputerFolders.h"

#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "VeskarCore/Drives/Private/ComputerFolderShared.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include "Platform/Folders.h"
#include "Platform/HomeFolders.h"
#include "Platform/MountPlace.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

// Why a folder cannot serve as a root, or a new folder cannot take a name.
namespace ComputerFolders {

using namespace Shared;

namespace {

QString resolvedHome() {
    const QString h = home();
    return resolved(h).value_or(h);
}

// The lower-cased names of the user's standard folders directly in home: the
// English names, and the names the XDG user directories give them here.
QStringList standardFolderNames(const QString& homePath) {
    QStringList names{"desktop", "documents", "downloads", "pictures", "movies", "music", "public", "sites"};
    for (auto kind : {Platform::UserFolder::documents, Platform::UserFolder::desktop,
                      Platform::UserFolder::pictures, Platform::UserFolder::downloads}) {
        const QString folder = Platform::userFolder(kind, homePath);
        if (parentOf(folder) == homePath) names << lastComponent(folder).toLower();
    }
    return names;
}

bool isDownloadsName(const QString& lowerName, const QString& homePath) {
    if (lowerName == u"downloads") return true;
    const QString folder = Platform::userFolder(Platform::UserFolder::downloads, homePath);
    return parentOf(folder) == homePath && lastComponent(folder).toLower() == lowerName;
}

// A folder outside the home folder: on a drive, or elsewhere on this computer.
FolderProblem outsideHomeProblem(const QString& path, const QString& h) {
    using enum ProblemKind;
    if (Platform::isOnDrive(path, h)) {
        return FolderProblem{
            onDrive, path,
            QStringLiteral(
                "That folder is on a drive. To work from a drive, plug it in and choose it as your working drive.")};
    }
    return FolderProblem{outsideHome, path,
                         QStringLiteral("Pick a folder in your home folder on this ") + PlatformWords::computer +
                             QStringLiteral(", in Documents or Movies for example.")};
}

// The folders below home that refuse what is inside them, by name: Downloads,
// Applications, the Bin, a standard folder itself, a hidden folder, a cloud folder.
std::optional<FolderProblem> namedProblem(const QString& path, const QString& h, const QStringList& parts) {
    using enum ProblemKind;
    const QString first = parts.first();
    const QString firstLower = first.toLower();
    if (isDownloadsName(firstLower, h)) {
        return FolderProblem{downloads, path,
                             QStringLiteral("Veskar can't work from inside Downloads: Sort downloads tidies that "
                                            "folder. Pick a folder somewhere else.")};
    }
    // A folder called Library in the home folder is the user's own here: the system and
    // its programs keep their files in hidden folders, which the rule below refuses.
    if (firstLower == u"applications")
        return FolderProblem{systemFolder, first,
                             QStringLiteral("That's inside Applications. Pick an ordinary folder.")};
    if (firstLower == u".trash") return FolderProblem{bin, path, QStringLiteral("That folder is in the Bin.")};
    if (parts.size() == 1 && standardFolderNames(h).contains(firstLower)) {
        return FolderProblem{
            standardFolder, first,
            QStringLiteral("Pick a folder inside %1, not %1 itself. You can make one in your %2 first.")
                .arg(first, PlatformWords::fileManager)};
    }
    for (const QString& part : parts) {
        if (part.startsWith(u'.'))
            return FolderProblem{hidden, path,
                                 QStringLiteral("That folder is hidden. Pick one you can see in your ") +
                                     PlatformWords::fileManager + u'.'};
    }
    static const QStringList cloudFolders{"dropbox", "google drive", "onedrive", "box", "box sync", "icloud drive",
                                          "creative cloud files"};
    for (const QString& name : cloudFolders) {
        if (firstLower == name || firstLower.startsWith(name + u' ')) {
            return FolderProblem{
                cloud, first,
                QStringLiteral(
                    "That's in %1. Files there can be kept online only, so Veskar couldn't check them. Pick a "
                    "folder that stays on this %2.")
                    .arg(first, PlatformWords::computer)};
        }
    }
    return std::nullopt;
}

// Walk down from home: a photo library or a folder on another disk on the
// way refuses the folder. (There are no packages here but photo libraries
// by name; an unreadable step passes.)
std::optional<FolderProblem> onTheWayProblem(const QString& path, const QString& h, const QStringList& parts) {
    using enum ProblemKind;
    // Another disk is told by its mount: a folder in a btrfs subvolume of the
    // home's volume has a device number of its own but is on the home's mount.
    // Links are followed: a step swapped for a link to another disk since the
    // path was resolved is told by where it leads.
    const std::optional<MountPlace> homePlace = MountPlace::of(h, MountPlace::Last::followed);
    QString step = h;
    for (const QString& part : parts) {
        step += u'/' + part;
        const qsizetype dot = part.lastIndexOf(u'.');
        if (dot > 0 && part.mid(dot + 1).toLower() == u"photoslibrary") {
            return FolderProblem{
                library, part,
                QStringLiteral("That's inside %1, an app or library file. Pick an ordinary folder.").arg(part)};
        }
        const std::optional<MountPlace> place = MountPlace::of(step, MountPlace::Last::followed);
        if (homePlace && place && !place->sameVolume(*homePlace)) {
            return FolderProblem{otherDisk, path,
                                 QStringLiteral("That folder is on another disk. Pick a folder on this ") +
                                     PlatformWords::computer + QStringLiteral("'s own disk.")};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FolderProblem> chosenProblem(const QString& given) {
    using enum ProblemKind;
    const auto real = resolved(given);
    if (!real) return FolderProblem{cantFind, given, kCantFind};
    if (!isDirectory(ReadOnlyFile::info(*real))) return FolderProblem{cantFind, given, kCantFind};
    const QString& path = *real;

    const QString h = resolvedHome();
    const QString notHomeItself = QStringLiteral("Pick a folder inside your home folder, not the home folder itself.");
    if (path == h) return FolderProblem{homeItself, h, notHomeItself};
    if (!startsWithFolder(path, h)) return outsideHomeProblem(path, h);

    const QStringList parts = componentsBelow(path, h);
    if (parts.isEmpty()) return FolderProblem{homeItself, h, notHomeItself};
    if (auto problem = namedProblem(path, h, parts)) return problem;
    return onTheWayProblem(path, h, parts);
}

// Why a folder (its real path) clashes with a root of the list, or nothing.
std::optional<FolderProblem> Shared::clashProblem(const QString& real, const std::vector<Root>& list) {
    using enum ProblemKind;
    // No folder here is kept online only, so the cloud-sync test always passes.
    for (const Root& r : list) {
        const QString name = r.name();
        if (real == r.path)
            return FolderProblem{alreadyUsed, name, QStringLiteral("Veskar already works from %1.").arg(name)};
        if (startsWithFolder(real, r.path)) {
            return FolderProblem{insideRoot, name,
                                 QStringLiteral("That's inside %1, which Veskar already works from.").arg(name)};
        }
        if (startsWithFolder(r.path, real)) {
            return FolderProblem{
                holdsRoot, name,
                QStringLiteral("%1, which Veskar already works from, is inside that folder. Pick one or the other.")
                    .arg(name)};
        }
    }
    return std::nullopt;
}

std::optional<FolderProblem> useProblem(const QString& given) {
    using enum ProblemKind;
    if (auto problem = chosenProblem(given)) return problem;
    const auto real = resolved(given);
    if (!real) return FolderProblem{cantFind, given, kCantFind};
    if (auto problem = clashProblem(*real, roots())) return problem;
    // Cards are copied into the folder: one Veskar cannot write in would take
    // nothing, and say so only once a copy failed.
    if (::faccessat(AT_FDCWD, QFile::encodeName(*real).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == EROFS) {
            return FolderProblem{readOnly, *real,
                                 QStringLiteral("Veskar can't write to that folder: its disk is mounted read-only, so "
                                                "nothing can be copied there. Pick another folder.")};
        }
        return FolderProblem{notWritable, *real,
                             QStringLiteral("Veskar can't write to that folder, so nothing can be copied there. Pick a "
                                            "folder you can change.")};
    }
    return std::nullopt;
}

namespace {

// Why the name cannot be a new folder's in any place, or nothing: all but whether it is taken.
std::optional<FolderProblem> namingProblem(const QString& proposed) {
    using enum ProblemKind;
    const QString name = Text::trimmed(proposed);
    if (name.isEmpty()) return FolderProblem{noName, proposed, QStringLiteral("Give your folder a name.")};
    if (name.contains(u'/') || name.contains(u':'))
        return FolderProblem{badCharacters, name, QStringLiteral("A folder name can't have \"/\" or \":\" in it.")};
    if (name.startsWith(u'.'))
        return FolderProblem{dotName, name,
                             QStringLiteral("A name starting with a dot would be hidden in your ") +
                                 PlatformWords::fileManager + u'.'};
    // A folder's name holds at most NAME_MAX bytes on the disk, whatever its characters.
    if (Text::characterCount(name) > 100 || QFile::encodeName(name).size() > NAME_MAX) return FolderProblem{tooLong, name, QStringLiteral("That name is too long.")};
    if (FolderTemplate::reservedAtTop(name)) {
        return FolderProblem{
            reservedName, name,
            QStringLiteral("\u201C%1\u201D is a camera's or the %2's own folder name. Pick another.")
                .arg(name, PlatformWords::computer)};
    }
    return std::nullopt;
}

FolderProblem nameTakenProblem(const QString& name, Place place) {
    return FolderProblem{ProblemKind::nameTaken, name,
                         QStringLiteral("There's already a folder called \u201C%1\u201D in %2. Pick another name.")
                             .arg(name, rawValue(place))};
}

}  // namespace

std::optional<FolderProblem> nameProblem(const QString& proposed, Place place) {
    if (std::optional<FolderProblem> problem = namingProblem(proposed)) return problem;
    const QString name = Text::trimmed(proposed);
    if (ReadOnlyFile::info(folder(place) + u'/' + name)) return nameTakenProblem(name, place);
    return std::nullopt;
}

std::optional<FolderProblem> nameProblem(const QString& proposed, Place place, const QStringList& there) {
    if (std::optional<FolderProblem> problem = namingProblem(proposed)) return problem;
    const QString name = Text::trimmed(proposed);
    if (there.contains(name)) return nameTakenProblem(name, place);
    return std::nullopt;
}

QStringList namesIn(Place place) {
    return QDir(folder(place)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

}  // namespace ComputerFolders
