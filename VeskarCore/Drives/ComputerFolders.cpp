#include "VeskarCore/Drives/ComputerFolders.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "VeskarCore/Catalog/Records.h"
#include "Common/Log.h"
#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include "Platform/Folders.h"
#include "Platform/HomeFolders.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <system_error>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace ComputerFolders {
namespace {

// Guards the home folder, the roots and the reserve.
std::mutex stateLock;
std::optional<QString> homeFolder;  // taken from the platform on first use
std::vector<Root> rootList;
int64_t reserveBytes = defaultReserve;
// The home folder with its links resolved, worked out with each list of roots
// (read where the list is read, never where a root's place is put in words),
// and the home folder it was worked out for.
struct RealHome {
    QString home;
    QString real;
};
std::optional<RealHome> realHome;
// Why the stored list could not be read by the last load; none once one read it.
std::exception_ptr unread;

const QString kCantFind = QStringLiteral("Veskar can't find that folder.");

bool isDirectory(const std::optional<ReadOnlyFile::Info>& facts) {
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

bool startsWithFolder(const QString& path, const QString& folder) {
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

// The components of a path below a folder it starts with, empty ones dropped.
QStringList componentsBelow(const QString& path, const QString& folder) {
    const qsizetype skip = folder.endsWith(u'/') ? folder.size() : folder.size() + 1;
    return path.mid(skip).split(u'/', Qt::SkipEmptyParts);
}

QString lastComponent(const QString& path) {
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return QStringLiteral("/");
    return path.left(slash);
}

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

std::optional<ReadOnlyFile::VolumeInfo> factsOfRootAt(const QString& path) {
    if (const auto root = rootAt(path)) return volumeInfo(*root);
    return std::nullopt;
}

// Volume facts answer for a root's path from here whenever a list is in use.
// Set again with every list, so a hook replaced meanwhile (by a test) cannot
// leave the roots without their facts.
void answerVolumeFacts() { ReadOnlyFile::setFolderVolumeHook(&factsOfRootAt); }

// The home folder with its links resolved, as it is now.
RealHome realHomeNow() {
    const QString h = home();
    return {h, resolved(h).value_or(h)};
}

// The list in use from now; `failure` is why the stored one was not read, if so.
void replaceRoots(std::vector<Root> list, RealHome kept, std::exception_ptr failure = nullptr) {
    answerVolumeFacts();
    std::lock_guard lock(stateLock);
    rootList = std::move(list);
    realHome = std::move(kept);
    unread = std::move(failure);
}

void replaceRoots(std::vector<Root> list, std::exception_ptr failure = nullptr) {
    replaceRoots(std::move(list), realHomeNow(), std::move(failure));
}

std::exception_ptr unreadList() {
    std::lock_guard lock(stateLock);
    return unread;
}

// The setting keeps the name earlier versions stored it under.
const QString kSettingKey = QStringLiteral("macFolders");

// The list a stored text holds; none when nothing is stored. Throws
// nlohmann::json::exception when the text is no list of roots.
std::vector<Root> parsedList(const std::optional<QString>& text) {
    if (!text) return {};
    auto parsed = JsonKit::parse(text->toStdString());
    if (!parsed) JsonKit::fail(parsed.problem().what);
    return JsonRecord::get<std::vector<Root>>(*parsed);
}

// Keeps stored text no version of the list can be read from under a key of
// its own ("macFolders.unreadable", then ".2", ".3" and so on, never over an
// earlier text set aside) and deletes the list, inside the caller's
// transaction. Answers the key. Throws the catalog's error.
QString setAside(const QString& text, Catalog& catalog) {
    const QString base = kSettingKey + QStringLiteral(".unreadable");
    QString key = base;
    for (int n = 2;; ++n) {
        const std::optional<QString> there = catalog.setting(key);
        if (!there || *there == text) break;
        key = base + u'.' + QString::number(n);
    }
    catalog.setSetting(key, text);
    catalog.setSetting(kSettingKey, std::nullopt);
    return key;
}

// Serialises the changes of the list from their read of the roots to the
// roots they leave. Taken only inside a catalog transaction (the catalog's
// lock first, then this), and kept past its COMMIT until the roots are the
// list stored: a change that comes next reads them only then.
std::mutex changeLock;

// The list a change starts from, read inside the change's transaction.
struct Start {
    std::vector<Root> list;
    // Where stored text that was no list was set aside, and why it was no list.
    std::optional<QString> asideKey;
    std::exception_ptr asideWhy;
};

// The roots in use, or the stored list read again when the last load failed
// (text that is no list at all set aside). Throws as rootsToChange.
Start startingList(Catalog& catalog) {
    if (!unreadList()) return {roots(), std::nullopt, nullptr};
    const std::optional<QString> text = catalog.setting(kSettingKey);
    try {
        return {parsedList(text), std::nullopt, nullptr};
    } catch (const std::exception&) {
        // A list whose entries this version cannot read (a newer version's
        // place, say) is that version's: kept as stored, and the change refused.
        if (const auto parsed = JsonKit::parse(text->toStdString()); parsed && parsed->is_array()) throw;
        const std::exception_ptr why = std::current_exception();
        return {{}, setAside(*text, catalog), why};
    }
}

// Stores the list, deleting the setting when it is empty.
void store(const std::vector<Root>& list, Catalog& catalog) {
    const Json j = list;
    catalog.setSetting(kSettingKey,
                       list.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(j.dump())));
}

// One change of the list: `edit` turns the list the change starts from into
// the list to store (nothing: nothing is stored), writing what goes with it in
// the same transaction. The roots become the list once the COMMIT succeeded;
// a failure leaves them, and everything stored, as they were. Answers the roots.
template <class Edit>
std::vector<Root> change(Catalog& catalog, Edit edit) {
    const RealHome kept = realHomeNow();
    std::unique_lock changing(changeLock, std::defer_lock);
    Start done = catalog.transaction([&] {
        changing.lock();
        Start start = startingList(catalog);
        if (std::optional<std::vector<Root>> next = edit(std::as_const(start.list))) {
            store(*next, catalog);
            start.list = std::move(*next);
        }
        return start;
    });
    if (done.asideKey) {
        try {
            std::rethrow_exception(done.asideWhy);
        } catch (const std::exception&) {
            Log::passedOver(drivesLog(), QStringLiteral("reading the folders on this computer Veskar works from, a "
                                                        "stored record set aside as %1 for a new list")
                                             .arg(*done.asideKey));
        }
    }
    replaceRoots(done.list, kept);
    return std::move(done.list);
}

// The list with `root` in place of any root at its path.
std::vector<Root> entered(const std::vector<Root>& list, const Root& root) {
    std::vector<Root> next;
    for (const Root& r : list) {
        if (r.path != root.path) next.push_back(r);
    }
    next.push_back(root);
    return next;
}

std::vector<Root> without(const std::vector<Root>& list, const QString& id) {
    std::vector<Root> next;
    for (const Root& r : list) {
        if (r.id != id) next.push_back(r);
    }
    return next;
}

// The home folder as the list last read resolved it; the home as set when no
// list has been read for it. Reads nothing.
QString keptRealHome() {
    std::lock_guard lock(stateLock);
    if (!homeFolder) homeFolder = Platform::homeFolder();
    return realHome && realHome->home == *homeFolder ? realHome->real : *homeFolder;
}

struct Space {
    int64_t capacity = 0;
    int64_t free = 0;
    bool readOnly = false;
};

// The space of a root's disk, once the folder is checked to be the very one
// that was entered and still acceptable. Throws notAVolume, or the system's
// error when the disk's figures cannot be read.
Space checkedSpace(const Root& root) {
    const auto facts = ReadOnlyFile::info(root.path);
    if (!isDirectory(facts) || facts->fileID != root.fileID ||
        (root.fileBirthNs != 0 && facts->birthNs != root.fileBirthNs)) {
        throw ReadOnlyFile::ReadError::notAVolume(root.path);
    }
    if (root.place == Place::chosen) {
        const auto real = resolved(root.path);
        if (!real || *real != root.path || chosenProblem(root.path)) {
            throw ReadOnlyFile::ReadError::notAVolume(root.path);
        }
    } else if (parentOf(root.path) != folder(root.place)) {
        throw ReadOnlyFile::ReadError::notAVolume(root.path);
    }
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(root.path).constData(), &fs) != 0) {
        throw std::system_error(errno, std::generic_category(), root.path.toStdString());
    }
    // The space an ordinary user may fill, not the blocks kept for the system.
    const auto available = static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
    return {static_cast<int64_t>(fs.f_blocks) * static_cast<int64_t>(fs.f_frsize), freeSpace(available, reserve()),
            (fs.f_flag & ST_RDONLY) != 0};
}

}  // namespace

int64_t freeSpace(int64_t available, int64_t reserveBytes) {
    return available > reserveBytes ? available - reserveBytes : 0;
}

namespace {
constexpr auto places = enumTexts<Place>("place", {
    {Place::pictures, u"Pictures"},
    {Place::desktop, u"Desktop"},
    {Place::chosen, u"Chosen"},
});
}  // namespace

QString rawValue(Place place) { return places.text(place); }
std::optional<Place> placeFromText(const QString& text) { return places.fromText(text); }

QString Root::name() const { return lastComponent(path); }

QString Root::placeWords() const {
    if (place != Place::chosen) return rawValue(place);
    const QString parent = parentOf(path);
    const QString h = keptRealHome();
    if (!startsWithFolder(parent, h)) return QStringLiteral("your home folder");
    return componentsBelow(parent, h).join(QStringLiteral(" \u203A "));
}

namespace {
using JsonRecord::field;

Json placeJson(const Place& place) { return places.toJson(place); }
Place placeFrom(const Json& j) { return places.fromJson(j); }

constexpr auto rootFields = JsonRecord::fields(field("id", &Root::id), field("path", &Root::path),
                                               field("fileID", &Root::fileID),
                                               field("place", &Root::place, &placeJson, &placeFrom));
// The birth time is left out when unknown (0), and a list stored before it was
// kept has none: it stays 0.
constexpr auto birthFields = JsonRecord::fields(field("fileBirth", &Root::fileBirthNs));
}  // namespace

void to_json(Json& j, const Root& root) {
    j = JsonRecord::write(root, rootFields);
    if (root.fileBirthNs != 0) j.update(JsonRecord::write(root, birthFields));
}

void from_json(const Json& j, Root& root) {
    root = JsonRecord::readOver(JsonRecord::read<Root>(j, rootFields), j, birthFields);
}

QString home() {
    std::lock_guard lock(stateLock);
    if (!homeFolder) homeFolder = Platform::homeFolder();
    return *homeFolder;
}

void setHome(const QString& path) {
    std::lock_guard lock(stateLock);
    homeFolder = path;
}

std::vector<Root> roots() {
    std::lock_guard lock(stateLock);
    return rootList;
}

int64_t reserve() {
    std::lock_guard lock(stateLock);
    return reserveBytes;
}

void setReserve(int64_t bytes) {
    std::lock_guard lock(stateLock);
    reserveBytes = bytes;
}

std::optional<Root> rootId(const QString& id) {
    for (const Root& r : roots()) {
        if (r.id == id) return r;
    }
    return std::nullopt;
}

std::optional<Root> rootAt(const QString& path) {
    const QString p = ReadOnlyFile::standardizedPath(path);
    for (const Root& r : roots()) {
        if (r.path == p) return r;
    }
    return std::nullopt;
}

bool isComputerFolder(const QString& uuid) { return rootId(uuid).has_value(); }

QString folder(Place place) {
    const QString h = home();
    switch (place) {
    case Place::pictures: return ReadOnlyFile::standardizedPath(Platform::userFolder(Platform::UserFolder::pictures, h));
    case Place::desktop: return ReadOnlyFile::standardizedPath(Platform::userFolder(Platform::UserFolder::desktop, h));
    case Place::chosen: break;
    }
    return ReadOnlyFile::standardizedPath(h + u'/' + rawValue(place));
}

std::optional<QString> resolved(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(ReadOnlyFile::standardizedPath(path)).constData(), buffer)) return std::nullopt;
    return ReadOnlyFile::standardizedPath(QFile::decodeName(buffer));
}

namespace {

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
    const auto homeDisk = Platform::fileSystemOf(h);
    QString step = h;
    for (const QString& part : parts) {
        step += u'/' + part;
        const qsizetype dot = part.lastIndexOf(u'.');
        if (dot > 0 && part.mid(dot + 1).toLower() == u"photoslibrary") {
            return FolderProblem{
                library, part,
                QStringLiteral("That's inside %1, an app or library file. Pick an ordinary folder.").arg(part)};
        }
        const auto disk = Platform::fileSystemOf(step);
        if (homeDisk && disk && *homeDisk != *disk) {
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

namespace {

// Why a folder (its real path) clashes with a root of the list, or nothing.
std::optional<FolderProblem> clashProblem(const QString& real, const std::vector<Root>& list) {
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

}  // namespace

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

ReadOnlyFile::VolumeInfo volumeInfo(const Root& root) {
    const Space space = checkedSpace(root);
    ReadOnlyFile::VolumeInfo info;
    info.mountPoint = root.path;
    info.uuid = root.id;
    info.name = root.name();
    info.capacity = space.capacity;
    info.free = space.free;
    info.fileSystem = fileSystem;
    info.isRemovable = false;
    info.isInternal = true;
    info.isLocal = true;
    info.isReadOnly = space.readOnly;
    return info;
}

std::exception_ptr load(Catalog& catalog) {
    std::vector<Root> loaded;
    try {
        loaded = parsedList(catalog.setting(kSettingKey));
    } catch (...) {
        // The roots it may hold are unknown: none are used, and none are
        // stored over it (save refuses) until a load reads it.
        const std::exception_ptr failure = std::current_exception();
        replaceRoots({}, failure);
        return failure;
    }
    replaceRoots(std::move(loaded));
    return nullptr;
}

bool listRead() { return !unreadList(); }

std::vector<Root> rootsToChange(Catalog& catalog) {
    if (!unreadList()) return roots();
    return change(catalog, [](const std::vector<Root>&) { return std::optional<std::vector<Root>>(); });
}

void save(const std::vector<Root>& list, Catalog& catalog) {
    const RealHome kept = realHomeNow();
    std::unique_lock changing(changeLock, std::defer_lock);
    catalog.transaction([&] {
        changing.lock();
        if (const std::exception_ptr failure = unreadList()) std::rethrow_exception(failure);
        store(list, catalog);
    });
    replaceRoots(list, kept);
}

namespace {

// The pseudo drive of a root as it is entered: its disk's space read now.
DriveRecord pseudoDrive(const Root& root) {
    std::optional<Space> space;
    try {
        space = checkedSpace(root);
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the space around ") + root.path);
    }
    const Date now = Date::now();
    return DriveRecord{
        .uuid = root.id,
        .name = root.name(),
        .role = DriveRole::working,
        .fileSystem = fileSystem,
        .capacity = space ? space->capacity : 0,
        .free = space ? space->free : 0,
        .lastSeen = now,
        .lastMount = root.path,
        .filesTotal = 0,
        .filesHashed = 0,
        .medium = MediumType::ssd,
        .added = now,
    };
}

// Enters the root in place of any with the same path and writes its pseudo
// drive, in one change; `check` first weighs the list the change starts from
// and throws to refuse it.
template <class Check>
void enter(const Root& root, Catalog& catalog, Check check) {
    const DriveRecord drive = pseudoDrive(root);
    change(catalog, [&](const std::vector<Root>& list) {
        check(list);
        catalog.upsertDrive(drive);
        return std::optional(entered(list, root));
    });
}

}  // namespace

void registerRoot(const Root& root, Catalog& catalog) {
    enter(root, catalog, [](const std::vector<Root>&) {});
}

Root use(const QString& existing, Catalog& catalog, bool userConfirmed) {
    using NewShoot::ShootError;
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, QStringLiteral("Not used: the user hasn't confirmed."));
    // Weighed against the roots as stored, read again when the last load failed.
    rootsToChange(catalog);
    if (auto problem = useProblem(existing)) {
        const bool gone = problem->kind == ProblemKind::cantFind;
        throw ShootError(gone ? ShootError::Kind::missing : ShootError::Kind::unusable, problem->sentence, existing);
    }
    const auto real = resolved(existing);
    const auto facts = real ? ReadOnlyFile::info(*real) : std::nullopt;
    if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory) {
        throw ShootError(ShootError::Kind::missing, QStringLiteral("Veskar can't find that folder."), existing);
    }
    const Root root{
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        .path = *real,
        .fileID = facts->fileID,
        .place = Place::chosen,
        .fileBirthNs = facts->birthNs,
    };
    // Weighed again against the list the change starts from: another change
    // may have come in meanwhile.
    enter(root, catalog, [&](const std::vector<Root>& list) {
        if (auto problem = clashProblem(root.path, list))
            throw ShootError(ShootError::Kind::unusable, problem->sentence, existing);
    });
    return root;
}

void forget(const QString& id, Catalog& catalog) {
    change(catalog, [&](const std::vector<Root>& list) { return std::optional(without(list, id)); });
}

void forgetDrive(const QString& id, Catalog& catalog) {
    change(catalog, [&](const std::vector<Root>& list) {
        catalog.removeDrive(id);
        return std::optional(without(list, id));
    });
}

}  // namespace ComputerFolders

bool DriveRecord::isComputerFolder() const { return fileSystem == ComputerFolders::fileSystem; }
