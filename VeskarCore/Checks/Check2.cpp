#include "VeskarCore/Checks/Check2.h"

#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Checks/CopyOnDisk.h"
#include "VeskarCore/Checks/Mounts.h"
#include "Common/Text.h"
#include "VeskarCore/Drives/DriveScanner.h"

#include <algorithm>
#include <limits>

namespace Check2 {
namespace {

using Kind = Check2Result::Project::Kind;

// What the check knows of one usable backup drive.
struct BackupIndex {
    DriveRecord drive;
    // The drive as the result and its sentences name it.
    QString name() const { return Check1::placeName(drive, DriveRole::backup); }
    std::optional<QString> mount;
    // Counted files by size, only sizes that occur among the working drive's files; path order.
    std::map<int64_t, std::vector<FileRecord>> bySize;
    QSet<QString> paths;    // every counted file
    QSet<QString> folders;  // every catalogued folder
};

// The verdict on one working file.
struct FileState {
    enum class Kind { on, missing, unconfirmed };
    Kind kind = Kind::missing;
    QSet<QString> on;  // uuids of the backup drives holding a confirmed copy
};

QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString lastComponent(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

FileRecord fromBrowseRow(const QString& drive, const Catalog::BrowseRow& row) {
    FileRecord r;
    r.drive = drive;
    r.path = row.path;
    r.size = row.size;
    r.mtimeNs = row.mtimeNs;
    r.hash = row.hash;
    if (row.born) r.born = Date::fromUnix(*row.born);
    // A copy on a plugged-in drive must still have it (CopyOnDisk).
    r.ctimeNs = row.ctimeNs;
    r.kind = MediaKind::other;
    r.counts = true;
    return r;
}

QString counted(int64_t n, const QString& word) {
    return QString::number(n) + QLatin1Char(' ') + word + (n == 1 ? QString() : QStringLiteral("s"));
}

bool isYearName(const QString& name) {
    return name.size() == 4 &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool matchesLevel(const FolderTemplate::Level& level, const QString& name) {
    switch (level.kind) {
        case FolderTemplate::Level::Kind::client: return !name.startsWith(QLatin1Char('.'));
        case FolderTemplate::Level::Kind::year: return isYearName(name);
        case FolderTemplate::Level::Kind::fixed: return Text::sameIgnoringCase(name, level.name);
    }
    return false;
}

// Why a red project is red.
QString explanation(int64_t newFiles, int64_t changedFiles, int64_t unconfirmed, bool onSomeDrive,
                    const std::vector<BackupIndex>& indexes) {
    if (!onSomeDrive && unconfirmed == 0) return QStringLiteral("Not backed up");
    QStringList parts;
    if (newFiles >= 1 || changedFiles >= 1) {
        QStringList phrases;
        if (newFiles >= 1) phrases << counted(newFiles, QStringLiteral("new file"));
        if (changedFiles >= 1) phrases << counted(changedFiles, QStringLiteral("changed file"));
        parts << phrases.join(QStringLiteral(" and ")) + QStringLiteral(" since last backup");
    }
    if (unconfirmed >= 1) {
        QString part = counted(unconfirmed, QStringLiteral("file")) + QStringLiteral(" not confirmed yet");
        QStringList progress;
        for (const BackupIndex& index : indexes) {
            const DriveRecord& d = index.drive;
            if (d.filesHashed < d.filesTotal)
                progress << index.name() + QStringLiteral(": ") + QString::number(d.filesHashed * 100 / d.filesTotal) +
                                QStringLiteral("% fingerprinted");
        }
        if (!progress.isEmpty()) part += QStringLiteral(" (") + progress.join(QStringLiteral(", ")) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace

std::vector<Unit> units(const QStringList& folders, const FolderTemplate& layout) {
    QHash<QString, QStringList> children;
    for (const QString& folder : folders) children[parentOf(folder)] << folder;
    for (QStringList& list : children) Text::sortPlain(list);

    QSet<QString> insideNames{QStringLiteral("photo"), QStringLiteral("video"), QStringLiteral("footage")};
    for (const FolderTemplate::Folder& f : layout.inside) insideNames.insert(Text::lower(f.name));

    const int projectLevel = static_cast<int>(layout.levels.size());
    std::vector<Unit> out{{QString(), Kind::other}};

    auto holdsInsideFolder = [&](const QString& folder) {
        const QStringList subs = children.value(folder);
        return std::any_of(subs.begin(), subs.end(),
                           [&](const QString& sub) { return insideNames.contains(Text::lower(lastComponent(sub))); });
    };

    // Depth-first, so that a unit's parent unit always comes before it.
    auto walk = [&](auto& self, const QString& folder, int depth) -> void {
        for (const QString& child : children.value(folder)) {
            const QString name = lastComponent(child);
            if (depth == projectLevel) {
                if (holdsInsideFolder(child)) out.push_back({child, Kind::shoot});
                else if (depth == 0) out.push_back({child, Kind::other});
                continue;
            }
            const FolderTemplate::Level& level = layout.levels[static_cast<size_t>(depth)];
            if (matchesLevel(level, name)) {
                out.push_back({child, level.kind == FolderTemplate::Level::Kind::client ? Kind::client : Kind::year});
                self(self, child, depth + 1);
            } else if (depth == 0) {
                out.push_back({child, Kind::other});
            } else {
                out.push_back({child, Text::sameIgnoringCase(name, QStringLiteral("ASSETS")) ? Kind::assets : Kind::other});
            }
        }
    };
    walk(walk, QString(), 0);
    return out;
}

namespace {

// The backup drives to check against, as the catalog records them: usable
// ones have been read, however empty; the names of the others, not yet.
struct BackupDrives {
    std::vector<DriveRecord> usable;
    QStringList unread;
};

BackupDrives backupDrives(Catalog& catalog, const std::optional<QStringList>& backups) {
    std::vector<DriveRecord> candidates;
    if (backups) {
        for (const QString& uuid : *backups) {
            if (auto record = catalog.drive(uuid)) candidates.push_back(std::move(*record));
        }
    } else {
        for (DriveRecord& record : catalog.drives()) {
            if (record.role == DriveRole::backup) candidates.push_back(std::move(record));
        }
    }
    BackupDrives drives;
    for (DriveRecord& record : candidates) {
        if (record.wasRead()) drives.usable.push_back(std::move(record));
        else drives.unread << Check1::placeName(record, DriveRole::backup);
    }
    Text::sortForBrowser(drives.unread);
    return drives;
}

// An index of every usable backup drive, keeping only the sizes in `sizes`.
std::vector<BackupIndex> indexBackups(Catalog& catalog, std::vector<DriveRecord>& usable, const QSet<int64_t>& sizes,
                                      const std::optional<std::map<QString, QString>>& mounts) {
    std::vector<BackupIndex> indexes;
    indexes.reserve(usable.size());
    for (DriveRecord& record : usable) {
        BackupIndex index;
        for (const Catalog::BrowseRow& row : catalog.browseRows(record.uuid)) {
            index.paths.insert(row.path);
            if (sizes.contains(row.size)) index.bySize[row.size].push_back(fromBrowseRow(record.uuid, row));
        }
        if (mounts) {
            if (auto it = mounts->find(record.uuid); it != mounts->end()) index.mount = it->second;
        } else {
            index.mount = Mounts::currentMount(record);
        }
        const QStringList folders = catalog.folders(record.uuid);
        index.folders = QSet<QString>(folders.begin(), folders.end());
        index.drive = std::move(record);
        indexes.push_back(std::move(index));
    }
    return indexes;
}

// Judges one working file against the backups' files of its size. Each backup
// file is fingerprinted at most once per run (`fingerprinted`, by backup uuid
// + "|" + path), however many working files share its size. A stop asked of
// `work` while a file is read ends the read between chunks with
// WorkContext::Stopped: nothing of that file is kept.
FileState judged(const FileRecord& file, const std::vector<BackupIndex>& indexes, DriveScanner* scanner,
                 const std::optional<QString>& workingMount,
                 std::map<QString, std::optional<QString>>& fingerprinted, const WorkContext& work) {
    FileState state;
    std::vector<const std::vector<FileRecord>*> perDrive(indexes.size(), nullptr);
    bool anyCandidate = false;
    for (size_t i = 0; i < indexes.size(); ++i) {
        auto it = indexes[i].bySize.find(file.size);
        if (it != indexes[i].bySize.end() && !it->second.empty()) {
            perDrive[i] = &it->second;
            anyCandidate = true;
        }
    }
    if (!anyCandidate) return state;  // nothing of that size anywhere: judged without reading it

    std::optional<QString> hash = file.hash;
    if (!hash && workingMount && scanner) hash = scanner->fingerprint(file, *workingMount, &work);
    if (!hash) {
        state.kind = FileState::Kind::unconfirmed;
        return state;
    }

    bool unresolved = false;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (!perDrive[i]) continue;
        const BackupIndex& index = indexes[i];
        for (const FileRecord& candidate : *perDrive[i]) {
            std::optional<QString> theirs = candidate.hash;
            if (!theirs) {
                const QString key = index.drive.uuid + QLatin1Char('|') + candidate.path;
                if (auto cached = fingerprinted.find(key); cached != fingerprinted.end()) {
                    theirs = cached->second;
                } else if (scanner && index.mount) {
                    theirs = scanner->fingerprint(candidate, *index.mount, &work);
                    fingerprinted[key] = theirs;
                }
            }
            if (!theirs) {
                unresolved = true;
                continue;
            }
            if (*theirs != *hash) continue;
            if (index.mount && !CopyOnDisk::asCatalogued(*index.mount, candidate)) continue;
            state.on.insert(index.drive.uuid);
            break;  // one confirmed copy per drive is enough
        }
    }
    state.kind = !state.on.isEmpty() ? FileState::Kind::on
                 : unresolved       ? FileState::Kind::unconfirmed
                                    : FileState::Kind::missing;
    return state;
}

// The drives' file counts recounted, and the backups' records read again with them.
void recount(Catalog& catalog, const QString& working, std::vector<BackupIndex>& indexes) {
    catalog.refreshCounts(working);
    for (BackupIndex& index : indexes) {
        catalog.refreshCounts(index.drive.uuid);
        if (auto fresh = catalog.drive(index.drive.uuid)) index.drive = std::move(*fresh);
    }
}

// Every file belongs to the deepest unit holding it, else the top level: the
// files' indexes, per unit.
std::vector<std::vector<size_t>> membersOfUnits(const std::vector<FileRecord>& files, const std::vector<Unit>& unitList) {
    QHash<QString, size_t> unitIndex;
    for (size_t i = 0; i < unitList.size(); ++i) unitIndex.insert(unitList[i].path, i);
    std::vector<std::vector<size_t>> members(unitList.size());
    for (size_t f = 0; f < files.size(); ++f) {
        QString folder = parentOf(files[f].path);
        size_t unit = 0;
        while (!folder.isEmpty()) {
            if (auto it = unitIndex.constFind(folder); it != unitIndex.constEnd()) {
                unit = *it;
                break;
            }
            folder = parentOf(folder);
        }
        members[unit].push_back(f);
    }
    return members;
}

// The project of one unit with files: its counts, where it is backed up, and why not.
Check2Result::Project projectOf(const Unit& unit, const std::vector<size_t>& members, const std::vector<FileRecord>& files,
                                const std::vector<FileState>& states, const std::vector<BackupIndex>& indexes) {
    Check2Result::Project p;
    p.path = unit.path;
    p.name = unit.path.isEmpty() ? QStringLiteral("(top level)") : lastComponent(unit.path);
    p.kind = unit.kind;
    std::map<QString, int64_t> tally;  // by backup drive uuid: two drives may share a name
    int64_t latestNs = std::numeric_limits<int64_t>::min();
    for (size_t f : members) {
        const FileRecord& file = files[f];
        const FileState& state = states[f];
        p.files += 1;
        p.size += file.size;
        latestNs = std::max(latestNs, file.mtimeNs);
        switch (state.kind) {
            case FileState::Kind::missing: {
                p.notBackedUp << file.path;
                const bool pathOnBackup = std::any_of(indexes.begin(), indexes.end(), [&](const BackupIndex& i) {
                    return i.paths.contains(file.path);
                });
                (pathOnBackup ? p.changedFiles : p.newFiles) += 1;
                break;
            }
            case FileState::Kind::unconfirmed:
                p.unconfirmed += 1;
                p.notBackedUp << file.path;
                p.notConfirmed << file.path;
                break;
            case FileState::Kind::on:
                for (const QString& uuid : state.on) tally[uuid] += 1;
                break;
        }
    }
    for (const BackupIndex& index : indexes) {
        const auto count = tally.find(index.drive.uuid);
        if (count == tally.end()) continue;
        // Named as the check's backups are, so a caller matching either finds the other.
        const QString name = index.name();
        if (!p.partlyOn.contains(name)) p.partlyOn << name;
        if (count->second == p.files && !p.backedUpTo.contains(name)) p.backedUpTo << name;
    }
    Text::sortPlain(p.backedUpTo);
    Text::sortPlain(p.partlyOn);
    Text::sortPlain(p.notBackedUp);
    Text::sortPlain(p.notConfirmed);
    for (const BackupIndex& index : indexes) {
        if (p.partlyOn.contains(index.name()) && index.folders.contains(unit.path))
            p.sameFolderOn[index.name()] = unit.path;
    }
    p.status = p.notBackedUp.isEmpty() ? Status::green : Status::red;
    p.lastChanged = Date::fromUnix(static_cast<double>(latestNs) / 1e9);
    if (!p.notBackedUp.isEmpty())
        p.why = explanation(p.newFiles, p.changedFiles, p.unconfirmed, !tally.empty(), indexes);
    return p;
}

}  // namespace

Check2Result run(Catalog& catalog, const QString& working, DriveScanner* scanner,
                 const std::optional<QStringList>& backups, const std::optional<std::map<QString, QString>>& mounts,
                 const WorkContext& work) {
    const WorkContext::Binding bound(work);
    // 1. The working drive.
    const std::optional<DriveRecord> workingDrive = catalog.drive(working);
    if (!workingDrive) throw Check1::CheckError::notCatalogued(working);
    const std::optional<QString> workingMount = Mounts::currentMount(*workingDrive);

    // 2. The backup drives.
    BackupDrives drives = backupDrives(catalog, backups);

    // 3. The working drive's counted files, in path order, and their sizes.
    std::vector<FileRecord> files = catalog.files(working);
    std::erase_if(files, [](const FileRecord& f) { return !f.counts; });
    QSet<int64_t> sizes;
    for (const FileRecord& f : files) sizes.insert(f.size);

    // 4. An index of every usable backup drive.
    std::vector<BackupIndex> indexes = indexBackups(catalog, drives.usable, sizes, mounts);

    // 5. Judge every working file.
    std::map<QString, std::optional<QString>> fingerprinted;  // backup uuid + "|" + path
    std::vector<FileState> states;
    states.reserve(files.size());
    int64_t bytes = 0;
    for (const FileRecord& file : files) bytes += file.size;
    work.setTotal(static_cast<int64_t>(files.size()), bytes);
    bool stopped = false;
    for (const FileRecord& file : files) {
        if (work.stopRequested()) {
            stopped = true;
            break;
        }
        work.setCurrent(file.path);
        // Counted as done once judged, whichever way the judging ends, but a
        // file whose judging was stopped part-way is not done.
        struct Counted {
            const WorkContext& work;
            int64_t size;
            bool ended = true;
            ~Counted() {
                if (ended) work.advance(1, size);
            }
        } counted{work, file.size};
        try {
            states.push_back(judged(file, indexes, scanner, workingMount, fingerprinted, work));
        } catch (const WorkContext::Stopped&) {
            // Stopped within a file: it keeps no fingerprint, and the check ends as at the next file.
            counted.ended = false;
            stopped = true;
            break;
        }
    }

    // 6. Bring the file counts up to date when fingerprints may have been stored.
    if (!fingerprinted.empty() || (scanner && workingMount)) recount(catalog, working, indexes);

    if (stopped) throw WorkContext::Stopped();

    // 7, 8. The units of the working drive, and the files of each.
    const std::vector<Unit> unitList = units(catalog.folders(working), FolderTemplate::forDrive(working, catalog));
    const std::vector<std::vector<size_t>> members = membersOfUnits(files, unitList);

    // 9, 10. One project per unit with files.
    std::vector<Check2Result::Project> projects;
    for (size_t u = 0; u < unitList.size(); ++u) {
        if (!members[u].empty()) projects.push_back(projectOf(unitList[u], members[u], files, states, indexes));
    }

    // 11. The result.
    Check2Result result;
    result.working = workingDrive->name;
    result.workingUUID = workingDrive->uuid;
    result.workingPluggedIn = workingMount.has_value();
    result.free = workingDrive->free;
    result.checkedAt = Date::now();
    for (const BackupIndex& index : indexes) {
        result.backups.push_back({index.name(), index.drive.uuid, index.mount.has_value(), index.drive.lastSeen,
                                  index.drive.filesTotal, index.drive.filesHashed});
    }
    result.unread = drives.unread;
    if (!indexes.empty()) {
        std::sort(projects.begin(), projects.end(),
                  [](const auto& a, const auto& b) { return Text::plainLess(a.path, b.path); });
        result.projects = std::move(projects);
    }
    return result;
}

}  // namespace Check2
