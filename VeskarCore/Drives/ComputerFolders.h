#pragma once
#include "Common/Json.h"
#include "Common/Problem.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

// Folders on this computer that stand in for a working drive. Each one (a
// root) is either a folder the user chose or a folder Veskar made directly in
// Pictures or Desktop; it is catalogued as a pseudo drive with the working
// role and the file system "Mac folder", whose uuid is the root's id.
//
// The home folder and the list of roots are shared by the main thread (which
// changes them) and worker threads (copies, scans, volume facts), so every
// access goes through one lock.
class Catalog;

namespace ComputerFolders {

enum class Place { pictures, desktop, chosen };

// "Pictures", "Desktop" or "Chosen": the stored text and the name shown.
QString rawValue(Place place);
// Exactly one of the three texts, letter case included.
std::optional<Place> placeFromText(const QString& text);

struct Root {
    QString id;           // upper-case UUID text; also the pseudo drive's uuid
    QString path;         // real path, standardized
    uint64_t fileID = 0;  // inode of the folder when it was entered
    Place place = Place::chosen;
    // The folder's birth time when it was entered (nanoseconds since 1970), 0
    // where the file system keeps none. An inode number can come back for a
    // folder deleted and made again; the pair tells the two apart.
    int64_t fileBirthNs = 0;

    // The folder's name: the last component of the path.
    QString name() const;
    // Where the folder is, in words: "Pictures", "Desktop", the folders below
    // home joined by " › ", or "your home folder". Home is taken as the last
    // list of roots read or stored resolved it, so this reads nothing and may
    // be asked on the GUI thread.
    QString placeWords() const;
    bool operator==(const Root&) const = default;
};

void to_json(Json& j, const Root& root);
// Requires "id", "path", "fileID" (unsigned) and "place" (one of the three
// texts); "fileBirth" (an integer) is written when the birth time is known and
// may be missing, as in lists stored before it was kept; other keys are
// ignored. Throws nlohmann::json::exception.
void from_json(const Json& j, Root& root);

// The file-system text of every pseudo drive of a root: a marker kept in the catalog
// and compared, never shown (a view calls such a drive a folder on this computer).
// Stored as earlier versions wrote it.
inline const QString fileSystem = QStringLiteral("Mac folder");
inline constexpr int64_t defaultReserve = 20'000'000'000;

// The home folder every rule measures against: the user's home until the
// application sets the test home.
QString home();
void setHome(const QString& path);
// The roots in use, in the order they were entered.
std::vector<Root> roots();
// Bytes kept free on the disk that holds a root.
int64_t reserve();
void setReserve(int64_t bytes);

// Replaces the roots with the list stored in the catalog (none when nothing is
// stored) and answers nothing. When the list cannot be read (the catalog
// fails, or the stored text is no list of roots) the roots are none and the
// error is answered, for the caller to log with its kind; the stored text is
// left as it is, and nothing is saved over it until a load has read it or a
// change has set it aside (registerRoot).
std::exception_ptr load(Catalog& catalog);
// The roots are the list as stored: false since a load failed, until one succeeds.
bool listRead();
// Each change below (rootsToChange included, when it reads the stored list)
// reads the roots it starts from, stores the list and writes what goes with it
// in one catalog transaction, and makes the list the roots once that
// committed, before another change reads them: changes made from several
// threads at once are all kept. A change that fails leaves the roots and the
// catalog as it found them (text set aside by the rootsToChange that use and
// create begin with stays set aside when they then refuse the folder). None is
// called inside a catalog transaction.
//
// The roots a change starts from: those in use, or the stored list read again
// when the last load failed. Stored text that is no list of roots is then kept
// under "macFolders.unreadable" (".2", ".3" and so on when that key already
// holds other text), logged, and a new list started. Throws the catalog's
// error, the list left as stored.
std::vector<Root> rootsToChange(Catalog& catalog);
// Stores the list (deleting the setting when it is empty) and, once stored,
// makes it the roots. Throws the catalog's error, or the failed load's while
// the stored list has not been read.
void save(const std::vector<Root>& list, Catalog& catalog);
// Enters a root in place of any with the same path and writes its pseudo
// drive, starting from rootsToChange. Throws the catalog's error, or
// nlohmann::json::exception when the stored list is another version's (kept
// as stored, the change refused).
void registerRoot(const Root& root, Catalog& catalog);
// Makes a folder the user picked a root. Throws NewShoot::ShootError with the
// reason it cannot be used, or as registerRoot.
Root use(const QString& existing, Catalog& catalog, bool userConfirmed);
// Drops every root with that id; its pseudo drive stays. Throws as registerRoot.
void forget(const QString& id, Catalog& catalog);
// Removes the drive's catalog record and drops every root with its id: both,
// or (thrown as registerRoot) neither.
void forgetDrive(const QString& id, Catalog& catalog);

// The volume facts of a root: its disk's capacity and free space (less the
// reserve), under the root's id and name, file system "Mac folder". Throws
// ReadOnlyFile::ReadError::notAVolume when the folder is gone, is another
// folder than the one entered (another inode, or another birth time where the
// root knows one) or no longer passes the rules,
// and the system's error when the disk's figures cannot be read.
// ReadOnlyFile::volumeInfo answers with this for a root's path.
ReadOnlyFile::VolumeInfo volumeInfo(const Root& root);

// The free space shown for a root: what is available less the reserve, never below 0.
int64_t freeSpace(int64_t available, int64_t reserveBytes);

// The first root with that id.
std::optional<Root> rootId(const QString& id);
// The first root whose path equals the path, standardized.
std::optional<Root> rootAt(const QString& path);
// A root with that id exists.
bool isComputerFolder(const QString& uuid);
// Home joined with the place's text, standardized ("Chosen" gives home/Chosen);
// Pictures and Desktop are the user's own folders of those kinds.
QString folder(Place place);

// Why a folder cannot serve as a root, or a new folder cannot take a name.
// The subject is the folder's path, or the name the kind speaks of.
enum class ProblemKind {
    cantFind,        // the folder isn't there (or isn't a folder); subject: the path as given
    homeItself,      // the home folder itself; subject: the home folder
    onDrive,         // a folder on a drive; subject: the path
    outsideHome,     // elsewhere outside the home folder; subject: the path
    downloads,       // inside Downloads; subject: the path
    systemFolder,    // inside Applications; subject: that folder's name
    bin,             // in the Bin; subject: the path
    standardFolder,  // Documents, Movies and the like themselves; subject: that folder's name
    hidden,          // hidden on the way down; subject: the path
    cloud,           // in a folder kept in sync online; subject: that folder's name
    library,         // inside a photo library; subject: the library's name
    otherDisk,       // on another disk than the home folder; subject: the path
    alreadyUsed,     // already a root; subject: the root's name
    insideRoot,      // inside a root; subject: the root's name
    holdsRoot,       // holds a root; subject: the root's name
    readOnly,        // on a disk mounted read-only; subject: the path
    notWritable,     // a folder Veskar may not write in; subject: the path
    noName,          // an empty name; subject: the name as typed
    badCharacters,   // "/" or ":" in the name; subject: the trimmed name
    dotName,         // a name starting with a dot; subject: the trimmed name
    tooLong,         // over 100 characters; subject: the trimmed name
    reservedName,    // a camera's or the computer's own folder name; subject: the trimmed name
    nameTaken,       // something of that name is already there; subject: the trimmed name
};
using FolderProblem = Problem<ProblemKind>;

// Why a folder cannot serve as a root, or nothing when it can.
std::optional<FolderProblem> chosenProblem(const QString& path);
// chosenProblem, why the folder clashes with a root already in use, and why
// nothing could be written in it.
std::optional<FolderProblem> useProblem(const QString& path);
// Why a new folder in that place cannot take the name, or nothing.
std::optional<FolderProblem> nameProblem(const QString& name, Place place);
// The same, with whether something of that name is already there answered
// from `there`, the names in the place as read (namesIn): reads nothing.
std::optional<FolderProblem> nameProblem(const QString& name, Place place, const QStringList& there);
// The names of everything in the place's folder; none when it cannot be listed.
QStringList namesIn(Place place);

// The real path (links resolved), standardized (ReadOnlyFile::standardizedPath);
// nothing when it does not exist.
std::optional<QString> resolved(const QString& path);

}  // namespace ComputerFolders
