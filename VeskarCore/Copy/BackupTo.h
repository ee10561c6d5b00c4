#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Json.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Files/VolumeHardware.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Catalog;
struct FolderTemplate;

// Where backups go on a backup drive, and the rules for backup destinations.
namespace BackupTo {

// Backups go inside one folder of the backup drive, or keep the working
// drive's own folders.
struct Place {
    enum class Case { inside, sameFolders };
    Case kind = Case::sameFolders;
    QString folder;  // for inside

    static Place inside(const QString& folder) { return {Case::inside, folder}; }
    static Place sameFolders() { return {Case::sameFolders, {}}; }
    // The folder of inside; "" for sameFolders.
    QString base() const { return kind == Case::inside ? folder : QString(); }
    bool operator==(const Place& o) const { return kind == o.kind && base() == o.base(); }
};

void to_json(Json&, const Place&);
void from_json(const Json&, Place&);

// Not empty, and no "/"-separated part empty or beginning with ".".
bool isPlainPath(const QString& path);

// Settings. Reading errors count as not stored; writing errors are ignored.
bool isOn(const QString& uuid, Catalog& catalog);
void setOn(const QString& uuid, bool on, Catalog& catalog);
std::optional<Place> place(const QString& uuid, Catalog& catalog);
void setPlace(const QString& uuid, const std::optional<Place>& place, Catalog& catalog);
// One backup drive's two settings as stored: whether backups to it are on
// and where they go. Throws the catalog's error when they cannot be read.
struct DriveSettings {
    bool on = false;
    std::optional<Place> place;
};
DriveSettings driveSettings(const QString& uuid, Catalog& catalog);
bool afterCard(Catalog& catalog);
// The same, throwing the catalog's error when the setting cannot be read.
bool storedAfterCard(Catalog& catalog);
void setAfterCard(bool on, Catalog& catalog);
bool keepsAwake(Catalog& catalog);
void setKeepsAwake(bool on, Catalog& catalog);

// The folder ("" for the top) is a real folder of the volume, reached without
// a symbolic link.
bool folderExists(const QString& folder, const QString& mount);

// A working-drive path without the layout's year and fixed levels above its client or project.
QString projectPath(const QString& path, const FolderTemplate& layout);
// Where a working-drive path goes on the backup drive.
QString destination(const QString& path, const Place& place);
QString destination(const QString& path, const Place& place, const FolderTemplate& layout);

// The drive mounted there is a backup drive (not a folder on this computer, not
// a camera card, not mounted read-only) with that uuid. The hardware facts used
// to tell a card are looked up unless given.
bool isWritable(const QString& uuid, const QString& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware = std::nullopt);
// The backup drive with that uuid is mounted there read-only: why nothing can
// be backed up to it. Nothing when it isn't (then it isn't plugged in as a
// backup drive, or can be written to).
std::optional<WorkingDrive::Refusal> readOnlyRefusal(const QString& uuid, const QString& name, const QString& mount,
                                                     Catalog& catalog);
// A destination folder inside the base (the base itself is not one); with no
// base, any plain folder that is not inside a camera card's top folder.
bool isBackupFolder(const QString& folder, const QString& base);
// The same, or the folder is one of the roots the backup follows (or inside one).
bool isBackupFolder(const QString& folder, const QString& base, const QStringList& roots);
// The folders offered inside the base ("" for the top), in file-browser order.
QStringList subfolders(const QString& base, const QString& mount);
// The same, or nothing when the base is there but its listing failed (logged):
// a folder that cannot be read is not an empty one.
std::optional<QStringList> readableSubfolders(const QString& base, const QString& mount);

// Backup drives with backups on and a place chosen, plugged in or not, in name order.
std::vector<DriveRecord> targets(Catalog& catalog);

// The counted files of the working drive under the folder ("" for all), in path order.
// Throws the catalog's error when they cannot be read: an unreadable catalogue
// is not a drive with nothing to back up.
QStringList files(const QString& under, const QString& working, Catalog& catalog);

}  // namespace BackupTo
