/*
 * Stores backup choices in the catalog, maps working-drive paths to their place on a backup drive,
 * and judges whether a mounted volume or folder may take backups. Per-drive settings are short
 * strings under a prefix plus the drive's uuid, and a stored place is parsed and checked again at
 * each reading. Errors take two routes: the read and write helpers log and carry on, while
 * driveSettings, storedAfterCard and files let the catalog's error through. The folder rules rest
 * on isPlainPath, which is applied before a folder is joined to a mount path.
 */
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "Common/JsonCases.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <algorithm>

namespace BackupTo {

void to_json(Json& j, const Place& p) {
    j = p.kind == Place::Case::inside ? JsonCases::write("inside", p.folder) : JsonCases::write("sameFolders");
}

void from_json(const Json& j, Place& p) {
    const JsonCases::Case c = JsonCases::read(j, {"inside", "sameFolders"});
    p = c.name == "inside" ? Place::inside(JsonCases::text(c)) : Place::sameFolders();
}

// Splitting keeps empty parts, so a leading, trailing or doubled slash fails. The dot rule also
// covers "..", so a path that passes cannot climb out of the folder it is joined to. "A/B" passes;
// "/A", "A//B" and "A/../B" do not.
bool isPlainPath(const QString& path) {
    if (path.isEmpty()) return false;
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part.startsWith(u'.')) return false;
    return true;
}

}  // namespace BackupTo

namespace BackupTo {

namespace {

// These keys and the words stored under them form the storage format: after a rename, choices
// stored earlier would no longer be found.
const QString toKey = QStringLiteral("backup.to.");
const QString whereKey = QStringLiteral("backup.where.");
const QString afterCardKey = QStringLiteral("backup.afterCard");
const QString awakeKey = QStringLiteral("backup.awake");

// A failed read looks like an absent setting, so each caller falls back to its default: backups
// off, no place, keeping awake on.
std::optional<QString> read(Catalog& catalog, const QString& key) {
    try {
        return catalog.setting(key);
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the setting", key, e);
        return std::nullopt;
    }
}

void write(Catalog& catalog, const QString& key, const std::optional<QString>& value) {
    try {
        catalog.setSetting(key, value);
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("storing the setting", key, e);
    }
}

// "in:Film/2025" gives the folder "Film/2025". "in:" alone, "in:../x" or any other text gives no
// place, which targets treats as not set up.
std::optional<Place> placeFrom(const std::optional<QString>& stored) {
    if (!stored) return std::nullopt;
    if (*stored == QStringLiteral("same")) return Place::sameFolders();
    if (stored->startsWith(QStringLiteral("in:"))) {
        const QString folder = stored->mid(3);
        if (isPlainPath(folder)) return Place::inside(folder);
    }
    return std::nullopt;
}

}  // namespace

bool isOn(const QString& uuid, Catalog& catalog) { return read(catalog, toKey + uuid) == QStringLiteral("on"); }
void setOn(const QString& uuid, bool on, Catalog& catalog) {
    // Off is written as no value, so a drive switched off and one never set up read alike.
    write(catalog, toKey + uuid, on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
}

std::optional<Place> place(const QString& uuid, Catalog& catalog) { return placeFrom(read(catalog, whereKey + uuid)); }

void setPlace(const QString& uuid, const std::optional<Place>& p, Catalog& catalog) {
    std::optional<QString> value;
    if (p && p->kind == Place::Case::sameFolders) value = QStringLiteral("same");
    else if (p && isPlainPath(p->folder)) value = QStringLiteral("in:") + p->folder;
    write(catalog, whereKey + uuid, value);
}

DriveSettings driveSettings(const QString& uuid, Catalog& catalog) {
    return {catalog.setting(toKey + uuid) == QStringLiteral("on"), placeFrom(catalog.setting(whereKey + uuid))};
}

bool afterCard(Catalog& catalog) { return read(catalog, afterCardKey) == QStringLiteral("on"); }
bool storedAfterCard(Catalog& catalog) { return catalog.setting(afterCardKey) == QStringLiteral("on"); }
void setAfterCard(bool on, Catalog& catalog) {
    write(catalog, afterCardKey, on ? std::optional<QString>(QStringLiteral("on")) : std::nullopt);
}

// The default is on: only a stored "off" turns it off, the reverse of the two settings that need
// "on".
bool keepsAwake(Catalog& catalog) { return read(catalog, awakeKey) != QStringLiteral("off"); }
void setKeepsAwake(bool on, Catalog& catalog) {
    write(catalog, awakeKey, on ? std::nullopt : std::optional<QString>(QStringLiteral("off")));
}

// Walks down from the mount one part at a time. Testing just the full path would miss a symbolic
// link or another mounted volume halfway along.
bool folderExists(const QString& folder, const QString& mount) {
    if (!folder.isEmpty() && !isPlainPath(folder)) return false;
    const auto top = ReadOnlyFile::info(mount);
    if (!top || top->kind != ReadOnlyFile::Info::Kind::directory) return false;
    if (folder.isEmpty()) return true;
    QString path = mount;
    for (const QString& part : folder.split(u'/')) {
        path += u'/' + part;
        const auto step = ReadOnlyFile::info(path);
        // A volume mounted there is another drive, not a folder of this one.
        if (!step || step->kind != ReadOnlyFile::Info::Kind::directory || step->mountRoot) return false;
    }
    return true;
}

// Drops leading parts as long as they match the layout's levels in order. With the levels year,
// fixed "Projects", client, the path "2025/projects/Acme/Film/a.mov" becomes "Acme/Film/a.mov".
QString projectPath(const QString& path, const FolderTemplate& layout) {
    const QStringList parts = path.split(u'/');
    const qsizetype n = parts.size();
    qsizetype i = 0;
    for (const FolderTemplate::Level& level : layout.levels) {
        // Leaves at least the last two parts of a longer path, so a file keeps its parent folder:
        // "2025/a.mov" stays whole even though "2025" fits a year level.
        if (i >= n - 2) break;
        if (level.kind == FolderTemplate::Level::Kind::client) break;
        const QString& part = parts[i];
        bool accepted = false;
        if (level.kind == FolderTemplate::Level::Kind::year) {
            accepted = part.size() == 4 && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        } else {
            accepted = part.compare(level.name, Qt::CaseInsensitive) == 0;
        }
        // The first mismatch ends the walk. Trying later levels could strip a project folder that
        // happens to share a fixed level's name.
        if (!accepted) break;
        ++i;
    }
    return parts.mid(i).join(u'/');
}

QString destination(const QString& path, const Place& p) {
    return p.base().isEmpty() ? path : p.base() + u'/' + path;
}

QString destination(const QString& path, const Place& p, const FolderTemplate& layout) {
    // Levels are dropped only under a base: with "Backups" the example above lands in
    // "Backups/Acme/Film/a.mov", while the same-folders choice keeps the path unchanged.
    return p.base().isEmpty() ? path : p.base() + u'/' + projectPath(path, layout);
}

std::vector<DriveRecord> targets(Catalog& catalog) {
    std::vector<DriveRecord> out;
    std::vector<DriveRecord> all;
    try {
        all = catalog.drives();
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("listing the drives", QString(), e);
        return out;
    }
    for (const DriveRecord& d : all) {
        if (d.role != DriveRole::backup) continue;
        // Caught per drive, so one drive with unreadable settings is passed over and the others
        // are still listed.
        try {
            if (catalog.setting(toKey + d.uuid) != QStringLiteral("on")) continue;
            if (!placeFrom(catalog.setting(whereKey + d.uuid))) continue;
        } catch (const std::exception& e) {
            VerifiedCopy::passedOver("reading the backup settings of", d.uuid, e);
            continue;
        }
        out.push_back(d);
    }
    return out;
}

QStringList files(const QString& under, const QString& working, Catalog& catalog) {
    QStringList out;
    for (const FileRecord& f : under.isEmpty() ? catalog.files(working) : catalog.filesUnder(working, under))
        if (f.counts) out << f.path;
    return out;
}

}  // namespace BackupTo

namespace BackupTo {

namespace {
const QString computerFolderMarker = QStringLiteral("Mac folder");
QString firstPart(const QString& path) { return path.section(u'/', 0, 0); }
}  // namespace

namespace {

// The volume mounted there, when it is the backup drive with that uuid (not a
// folder on this computer); nothing otherwise, or when either cannot be read.
std::optional<ReadOnlyFile::VolumeInfo> backupVolume(const QString& uuid, const QString& mount, Catalog& catalog) {
    if (uuid.isEmpty()) return std::nullopt;
    std::optional<DriveRecord> record;
    try {
        record = catalog.drive(uuid);
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the drive record", uuid, e);
        return std::nullopt;
    }
    if (!record || record->role != DriveRole::backup || record->fileSystem == computerFolderMarker) return std::nullopt;
    try {
        ReadOnlyFile::VolumeInfo volume = ReadOnlyFile::volumeInfo(mount);
        // The record only says which drive is wanted. Another volume may now sit at that mount
        // path, so the live uuid has to match too.
        if (volume.uuid != uuid || volume.fileSystem == computerFolderMarker) return std::nullopt;
        return volume;
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the volume facts of", mount, e);
        return std::nullopt;
    }
}

}  // namespace

bool isWritable(const QString& uuid, const QString& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware) {
    const std::optional<ReadOnlyFile::VolumeInfo> volume = backupVolume(uuid, mount, catalog);
    if (!volume || volume->isReadOnly) return false;
    // A reason means the volume looks like a camera card, which is refused even when its record
    // says backup drive.
    return !VolumeClassifier::cardReason(mount, std::nullopt, hardware);
}

std::optional<WorkingDrive::Refusal> readOnlyRefusal(const QString& uuid, const QString& name, const QString& mount,
                                                     Catalog& catalog) {
    const std::optional<ReadOnlyFile::VolumeInfo> volume = backupVolume(uuid, mount, catalog);
    if (!volume || !volume->isReadOnly) return std::nullopt;
    return WorkingDrive::readOnlyRefusal(name);
}

bool isBackupFolder(const QString& folder, const QString& base) {
    if (!isPlainPath(folder)) return false;
    // The slash in the prefix matters: with the base "Backups", "Backups/Acme" passes, but
    // "Backups" itself and "Backups2/Acme" do not.
    if (!base.isEmpty()) return isPlainPath(base) && folder.startsWith(base + u'/');
    return !VolumeClassifier::matchesCameraLayout(firstPart(folder));
}

bool isBackupFolder(const QString& folder, const QString& base, const QStringList& roots) {
    if (isBackupFolder(folder, base)) return true;
    if (!isPlainPath(folder)) return false;
    for (const QString& root : roots) {
        // A followed root must meet the same rules as a folder without a base; one that fails is
        // skipped and the remaining roots still count.
        if (!isPlainPath(root) || VolumeClassifier::matchesCameraLayout(firstPart(root))) continue;
        if (folder == root || folder.startsWith(root + u'/')) return true;
    }
    return false;
}

QStringList subfolders(const QString& base, const QString& mount) {
    // Merges a failed listing with an empty one; call readableSubfolders where the difference
    // matters.
    return readableSubfolders(base, mount).value_or(QStringList());
}

std::optional<QStringList> readableSubfolders(const QString& base, const QString& mount) {
    // A base that is not there gives an empty list, not an absent one: absence is kept for a
    // listing that failed.
    if (!folderExists(base, mount)) return QStringList();
    const QString path = base.isEmpty() ? mount : mount + u'/' + base;
    QStringList names;
    try {
        for (const QString& name : ReadOnlyFile::list(path)) {
            if (name.startsWith(u'.')) continue;
            const auto facts = ReadOnlyFile::info(path + u'/' + name);
            // The same conditions as in folderExists, so links and mounted volumes are not offered
            // as destinations.
            if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory || facts->mountRoot) continue;
            // Tested at the top level only, as isBackupFolder without a base looks at the first
            // part alone.
            if (base.isEmpty() && VolumeClassifier::matchesCameraLayout(name)) continue;
            names << name;
        }
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("listing the folders of", path, e);
        return std::nullopt;
    }
    Text::sortForBrowser(names);
    return names;
}

}  // namespace BackupTo
