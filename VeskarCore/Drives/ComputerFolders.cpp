#include "VeskarCore/Drives/ComputerFolders.h"

#include "Common/EnumText.h"
#include "Common/JsonRecord.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/Private/ComputerFolderShared.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include "Platform/Folders.h"
#include "Platform/HomeFolders.h"

#include <QFile>
#include <cerrno>
#include <sys/statvfs.h>
#include <system_error>
#include <climits>
#include <cstdlib>
#include <mutex>

// The roots in use and the home folder they are measured against, what a
// root is and how it is stored, and the volume facts of a root.
namespace ComputerFolders {

using namespace Shared;

namespace {

// Guards the home folder, the roots and the reserve.
std::mutex stateLock;
std::optional<QString> homeFolder;  // taken from the platform on first use
std::vector<Root> rootList;
int64_t reserveBytes = defaultReserve;
// The home folder with its links resolved, worked out with each list of roots
// (read where the list is read, never where a root's place is put in words).
std::optional<RealHome> realHome;
// Why the stored list could not be read by the last load; none once one read it.
std::exception_ptr unread;

std::optional<ReadOnlyFile::VolumeInfo> factsOfRootAt(const QString& path) {
    if (const auto root = rootAt(path)) return volumeInfo(*root);
    return std::nullopt;
}

// Volume facts answer for a root's path from here whenever a list is in use.
// Set again with every list, so a hook replaced meanwhile (by a test) cannot
// leave the roots without their facts.
void answerVolumeFacts() { ReadOnlyFile::setFolderVolumeHook(&factsOfRootAt); }

// The home folder as the list last read resolved it; the home as set when no
// list has been read for it. Reads nothing.
QString keptRealHome() {
    std::lock_guard lock(stateLock);
    if (!homeFolder) homeFolder = Platform::homeFolder();
    return realHome && realHome->home == *homeFolder ? realHome->real : *homeFolder;
}

}  // namespace

namespace Shared {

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

// The home folder with its links resolved, as it is now.
RealHome realHomeNow() {
    const QString h = home();
    return {h, resolved(h).value_or(h)};
}

// The list in use from now; `failure` is why the stored one was not read, if so.
void replaceRoots(std::vector<Root> list, RealHome kept, std::exception_ptr failure) {
    answerVolumeFacts();
    std::lock_guard lock(stateLock);
    rootList = std::move(list);
    realHome = std::move(kept);
    unread = std::move(failure);
}

void replaceRoots(std::vector<Root> list, std::exception_ptr failure) {
    replaceRoots(std::move(list), realHomeNow(), std::move(failure));
}

std::exception_ptr unreadList() {
    std::lock_guard lock(stateLock);
    return unread;
}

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

}  // namespace Shared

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

}  // namespace ComputerFolders

bool DriveRecord::isComputerFolder() const { return fileSystem == ComputerFolders::fileSystem; }
