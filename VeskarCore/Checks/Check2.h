#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class DriveScanner;

// The backup check: is every counted file of every project folder of a working
// drive on at least one backup drive? Everything is judged from the catalog
// (sizes, modification times, fingerprints); a copy on a plugged-in backup drive
// must also still be on its disk unchanged. Synchronous, on the caller's thread;
// nothing is kept between calls.
namespace Check2 {

// A folder of the working drive that gets its own verdict (a project of the result).
struct Unit {
    QString path;  // relative to the drive's root; empty for the top level
    Check2Result::Project::Kind kind = Check2Result::Project::Kind::other;
    bool operator==(const Unit&) const = default;
};

// Checks the working drive `working` (a uuid) against the backup drives:
// `backups` in that order (uuids unknown to the catalog skipped), else every
// catalogued drive with the backup role, by name. `mounts` gives the backup
// drives' mount paths (a drive missing from it counts as unplugged); without it
// each is looked up. With a scanner, files still lacking a fingerprint are
// fingerprinted on their mounted drive (each backup file at most once) and the
// drives' file counts are brought up to date afterwards.
// Throws Check1::CheckError when the catalog does not know the working drive,
// and passes catalog and scanner errors on.
// `work`: progress counts the working drive's counted files and their bytes,
// naming each as it is judged; a stop request ends the judging at the next
// file, or within the file being fingerprinted (between its chunks, keeping
// nothing of it), brings the file counts up to date like a finished check,
// and throws WorkContext::Stopped (fingerprints stored so far stay).
Check2Result run(Catalog& catalog, const QString& working, DriveScanner* scanner = nullptr,
                 const std::optional<QStringList>& backups = std::nullopt,
                 const std::optional<std::map<QString, QString>>& mounts = std::nullopt,
                 const WorkContext& work = {});

// The units of a working drive from its catalogued folders and its folder
// layout: the top level first, then the folders found walking the layout's
// levels down to the project folders, each parent before its children.
std::vector<Unit> units(const QStringList& folders, const FolderTemplate& layout);

// The files whose missing fingerprint keeps the backup check from deciding.
struct Settle {
    // Working-drive paths without a fingerprint that share a size with a counted backup file.
    QSet<QString> working;
    // Backup drive uuid to its paths without a fingerprint that share a size with a
    // counted working file; drives without such a file have no entry.
    std::map<QString, QSet<QString>> backups;
    bool operator==(const Settle&) const = default;
};

// What to fingerprint, on the working drive and on each backup drive, so that
// the next backup check can settle it. Only reads the catalog; its errors are
// passed on.
Settle toSettle(Catalog& catalog, const QString& working);

// Whether every given file of the card has a confirmed copy on one of the
// backup drives (uuids, tried in order). `mounts` gives the backup drives'
// mount paths; without it each is looked up. A copy on a plugged-in drive must
// still be on its disk unchanged; on an unplugged drive the catalog's word
// counts. False when a path is unknown or not fingerprinted, and when there is
// nothing to ask or nothing to look on. Catalog errors are passed on.
bool cardOnBackup(const QString& card, const QStringList& paths, Catalog& catalog, const QStringList& backups,
                  const std::optional<std::map<QString, QString>>& mounts = std::nullopt);

}  // namespace Check2
