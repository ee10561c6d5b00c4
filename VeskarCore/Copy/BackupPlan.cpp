#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Private/BackupPlanner.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/CopyOnDisk.h"
#include "VeskarCore/Checks/Mounts.h"
#include "Common/ByteCount.h"
#include "Common/Text.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace BackupTo {

namespace {

constexpr int progressEvery = 25;
// Looking for where a project already sits on the backup drive.
constexpr int lookAtMost = 40;
constexpr int fingerprintWhileBelow = 8;
constexpr int enoughVotes = 4;

QString folded(const QString& name) { return name.toCaseFolded(); }

int componentCount(const QString& path) { return static_cast<int>(path.split(u'/', Qt::SkipEmptyParts).size()); }

// Fewer components first, then plain order: every folder after its parent.
void sortParentsFirst(QStringList& folders) {
    std::stable_sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        const int ca = componentCount(a), cb = componentCount(b);
        return ca != cb ? ca < cb : a < b;
    });
}

std::optional<DriveRecord> record(Catalog& catalog, const QString& uuid) {
    try {
        return catalog.drive(uuid);
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the drive record", uuid, e);
        return std::nullopt;
    }
}

std::optional<ReadOnlyFile::VolumeInfo> volumeAt(const std::optional<QString>& mount) {
    if (!mount) return std::nullopt;
    try {
        return ReadOnlyFile::volumeInfo(*mount);
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the volume facts of", *mount, e);
        return std::nullopt;
    }
}

// A copy on the backup drive is still what its record says: a regular file of
// that size and time, not changed since (its status-change time, where kept).
bool untouched(const QString& mount, const FileRecord& rec) { return CopyOnDisk::asCatalogued(mount, rec); }

struct Pending {
    QString path;
    FileRecord rec;
};

}  // namespace

namespace {

// Candidate n of a kept-both name: the date (and from 2 on, the number) in
// brackets between the stem and the extension.
QString datedCandidate(const QString& name, Date now, int n) {
    QString date = QLocale::c().toString(now.toQDateTime().toLocalTime(), QStringLiteral("d MMM yyyy"));
    if (n > 1) date += u' ' + QString::number(n);
    const QString extension = MediaRules::pathExtension(name);
    return MediaRules::stemOfName(name) + QStringLiteral(" (") + date + u')' +
           (extension.isEmpty() ? QString() : u'.' + extension);
}

}  // namespace

QString datedName(const QString& name, Date now) { return datedCandidate(name, now, 1); }

namespace {

// What the plan knows of the two drives as it starts: their records, names and mounts.
struct Drives {
    std::optional<DriveRecord> workingRecord;
    std::optional<DriveRecord> backupRecord;
    QString workingName;
    QString backupName;
    std::optional<QString> workingAt;
    std::optional<QString> backupAt;
    std::optional<ReadOnlyFile::VolumeInfo> workingVolume;
    std::optional<ReadOnlyFile::VolumeInfo> backupVolume;
};

Drives drivesOf(Catalog& catalog, const QString& working, const QString& backup) {
    Drives d;
    d.workingRecord = record(catalog, working);
    d.backupRecord = record(catalog, backup);
    // Named as everywhere else: a nameless drive by the folder it was mounted at.
    d.workingName = d.workingRecord ? Check1::placeName(*d.workingRecord, DriveRole::working)
                                    : QStringLiteral("The working drive");
    d.backupName = Check1::placeName(d.backupRecord.value_or(DriveRecord{}), DriveRole::backup);
    d.workingAt = d.workingRecord ? Mounts::currentMount(*d.workingRecord) : std::nullopt;
    d.backupAt = d.backupRecord ? Mounts::currentMount(*d.backupRecord) : std::nullopt;
    d.workingVolume = volumeAt(d.workingAt);
    d.backupVolume = volumeAt(d.backupAt);
    return d;
}

// The working drive plugged in as itself, the backup drive as a writable
// backup drive, and the folder chosen for backups still there.
void checkDrives(VerifiedCopy::Plan& copy, const Drives& d, const QString& working, const QString& backup,
                 const Place& where, Catalog& catalog) {
    if (!d.workingRecord || d.workingRecord->role != DriveRole::working || !d.workingVolume ||
        d.workingVolume->uuid != working)
        copy.problems.push_back(
            {VerifiedCopy::PlanProblem::Kind::sourceNotThere, {.drive = d.workingName},
             (d.workingRecord ? Check1::placeNameOpening(*d.workingRecord, DriveRole::working) : d.workingName) +
                 QStringLiteral(" isn't plugged in.")});
    if (!d.backupAt || !isWritable(backup, *d.backupAt, catalog)) {
        const auto readOnly = d.backupAt ? readOnlyRefusal(backup, d.backupName, *d.backupAt, catalog) : std::nullopt;
        const QString opening = Check1::placeNameOpening(d.backupRecord.value_or(DriveRecord{}), DriveRole::backup);
        copy.problems.push_back({VerifiedCopy::PlanProblem::Kind::targetNotThere, {.drive = d.backupName},
                                 readOnly ? readOnly->sentence
                                          : opening + QStringLiteral(" isn't plugged in as a backup drive.")});
    }
    if (where.kind == Place::Case::inside && d.backupAt && !folderExists(where.folder, *d.backupAt)) {
        copy.problems.push_back({VerifiedCopy::PlanProblem::Kind::backupFolderGone, {.path = where.folder, .drive = d.backupName},
                                 QStringLiteral("The folder chosen for backups on %1, %2, isn't there any more. Choose "
                                                "where backups go again.")
                                     .arg(d.backupName, MediaRules::lastComponent(where.folder))});
    }
}

// The judging of each path given: on the backup already, unsure, at the top,
// not settled yet, or to be copied (`pending`). Copies found vote for where
// their project sits on the backup drive.
struct PathJudge {
    Catalog& catalog;
    const QString& working;
    BackupPlanner& planner;
    DriveScanner* scanner;
    Date now;
    const std::map<QString, QString>& expected;
    Plan& result;
    QSet<QString> seen;
    std::vector<Pending> pending;

    // A file that has not changed for a while is copied; one still being written waits.
    void settle(const QString& path, const FileRecord& rec) {
        const auto facts = ReadOnlyFile::info(planner.workingMount + u'/' + path);
        const bool same = facts && facts->kind == ReadOnlyFile::Info::Kind::file && facts->size == rec.size &&
                          facts->mtimeNs == rec.mtimeNs;
        // A microsecond of slack for the floating-point form of dates. A time
        // well ahead of the clock was given to the file (as a card's copy keeps
        // a camera clock set ahead), never left by a write going on now: such a
        // file would otherwise wait until the clock caught up.
        const double age = same ? now.secondsSince(facts->mtime()) : 0;
        if (same && (age >= settleSeconds - 1e-6 || age < -settleSeconds)) pending.push_back({path, rec});
        else result.notNow << path;
    }

    void judge(const QString& path) {
        if (seen.contains(path)) return;
        seen.insert(path);
        // A row that cannot be read is the catalog's failure, thrown to the
        // plan's caller: passed over as unknown, a card's files left out
        // would end its backup with nothing copied and nothing told.
        const std::optional<FileRecord> found = catalog.file(working, path);
        if (!found) {
            result.unknown << path;
            return;
        }
        FileRecord rec = *found;
        if (!path.contains(u'/')) {
            result.atTop << path;
            return;
        }
        // The bytes the path must hold, whatever its row says now (a copy
        // replaced since, its times put back, reads as a new row or as none).
        if (const auto bytes = expected.find(path); bytes != expected.end()) rec.hash = bytes->second;
        if (!rec.hash) {
            const bool sameSizeThere = !planner.sameSize(rec.size).empty();
            if (sameSizeThere && scanner) rec.hash = planner.fingerprint(rec, planner.workingMount);
            if (!rec.hash) {
                if (sameSizeThere) result.unsure << path;
                else settle(path, rec);
                return;
            }
        }
        std::vector<FileRecord> candidates = planner.withHash(*rec.hash, rec.size);
        if (candidates.empty() && scanner) candidates = planner.fingerprintBackups(*rec.hash, rec.size);
        const bool anyCandidate = !candidates.empty();
        std::vector<FileRecord> kept;
        for (const FileRecord& c : candidates)
            if (untouched(planner.backupMount, c)) kept.push_back(c);
        if (!kept.empty()) {
            ++result.already;
            for (const FileRecord& c : kept) planner.vote(path, c);
            return;
        }
        if (!anyCandidate && planner.sameSizeWithoutFingerprint(rec.size)) {
            result.unsure << path;
            return;
        }
        settle(path, rec);
    }
};

// 7. Where do projects with files to copy but no votes yet live? Their other
// files, a few of them, vote.
void voteForUnplaced(BackupPlanner& planner, Catalog& catalog, const QString& working, DriveScanner* scanner,
                     const std::vector<Pending>& pending, const QSet<QString>& given) {
    QStringList unplaced;
    for (const Pending& p : pending) {
        const auto project = planner.projectOf(p.path);
        if (project && !unplaced.contains(*project) && planner.voteTotal(*project) == 0) unplaced << *project;
    }
    for (const QString& project : unplaced) {
        std::vector<FileRecord> records;
        try {
            records = catalog.filesUnder(working, project);
        } catch (const std::exception& e) {
            VerifiedCopy::passedOver("listing the files under", project, e);
        }
        int looked = 0;
        for (FileRecord& rec : records) {
            if (!rec.counts || given.contains(rec.path)) continue;
            if (looked > lookAtMost - 1 || planner.voteTotal(project) > enoughVotes) break;
            if (!rec.hash && scanner && looked < fingerprintWhileBelow)
                rec.hash = planner.fingerprint(rec, planner.workingMount);
            if (!rec.hash) continue;
            for (const FileRecord& c : planner.untouchedCopies(*rec.hash, rec.size)) planner.vote(rec.path, c);
            ++looked;
        }
    }
}

// 8. Follow each project to the folder most of its copies are in; the folders followed, in order.
QStringList followProjects(Plan& result, const BackupPlanner& planner, const Place& where, const FolderTemplate& layout) {
    for (const auto& [project, folders] : planner.votes) {
        const QString fallback = ShootListing::parentPath(destination(project + QStringLiteral("/x"), where, layout));
        std::optional<QString> choice;
        int best = 0;
        for (const auto& [folder, count] : folders) {  // plain order
            if (!isPlainPath(folder) || VolumeClassifier::matchesCameraLayout(folder.section(u'/', 0, 0)) ||
                !folderExists(folder, planner.backupMount))
                continue;
            if (!choice || count > best || (count == best && folder == fallback && *choice != fallback)) {
                choice = folder;
                best = count;
            }
        }
        if (choice) result.followed[project] = *choice;
    }
    QStringList roots;
    for (const auto& [project, folder] : result.followed)
        if (!roots.contains(folder)) roots << folder;
    std::sort(roots.begin(), roots.end());
    return roots;
}

// The name is taken by a copy of the working file's bytes that the judging
// could not see, since the catalog had no row for it (the backup drive pulled
// and put back before its read ended). The read may have landed since, while
// the plan judged: its rows carry the listing's facts and no fingerprint yet,
// so the bytes are read unless the row's fingerprint tells them. A copy
// changed since it was catalogued counts no more than in the judging.
bool sameBytesThere(BackupPlanner& planner, const Pending& p, const QString& there) {
    if (!planner.readsBytes()) return false;
    std::optional<FileRecord> row;
    if (!planner.backupRow(there, row)) return false;
    if (row && (row->size != p.rec.size || !untouched(planner.backupMount, *row))) return false;
    std::optional<QString> hash = p.rec.hash;
    if (!hash) hash = planner.fingerprint(p.rec, planner.workingMount);
    if (!hash) return false;
    if (row && row->hash) return row->hash == hash;
    return CopyOnDisk::holds(planner.backupMount, there, p.rec.size, *hash, planner.work());
}

// 9. Place the files to copy: a name taken in its folder is a clash, or with
// `keepBoth` a copy under the first dated name free there (10); one taken by
// an uncatalogued file of the same bytes is a copy already there.
void placeFiles(Plan& result, BackupPlanner& planner, const std::vector<Pending>& pending, const Place& where,
                const FolderTemplate& layout, const QStringList& roots, bool keepBoth, Date now,
                const std::function<void(Progress::Step, int, int)>& report) {
    VerifiedCopy::Plan& copy = result.copy;
    const int toPlace = static_cast<int>(pending.size());
    report(Progress::Step::placing, 0, toPlace);
    // Each folder's folded names: listed there (with the name each stands for) or planned here.
    struct Names {
        QSet<QString> taken;
        std::map<QString, QString> listed;
    };
    std::map<QString, Names> known;
    auto namesIn = [&](const QString& folder) -> Names& {
        auto it = known.find(folder);
        if (it == known.end()) {
            Names names;
            try {
                for (const QString& n : ReadOnlyFile::list(planner.backupMount + u'/' + folder)) {
                    names.taken.insert(folded(n));
                    names.listed.emplace(folded(n), n);
                }
            } catch (const std::exception& e) {
                VerifiedCopy::passedOver("listing the folder", folder, e);
            }
            it = known.emplace(folder, std::move(names)).first;
        }
        return it->second;
    };
    for (int i = 0; i < toPlace; ++i) {
        const Pending& p = pending[i];
        const auto project = planner.projectOf(p.path);
        const auto followed = project ? result.followed.find(*project) : result.followed.end();
        const QString dest = followed != result.followed.end() ? followed->second + p.path.mid(project->size())
                                                               : destination(p.path, where, layout);
        const QString folder = ShootListing::parentPath(dest);
        const QString name = MediaRules::lastComponent(dest);
        if (!isBackupFolder(folder, where.base(), roots)) {
            result.atTop << p.path;
        } else {
            Names& inFolder = namesIn(folder);
            QSet<QString>& names = inFolder.taken;
            const auto listed = inFolder.listed.find(folded(name));
            VerifiedCopy::Item item{.source = p.path, .name = name, .size = p.rec.size, .hash = p.rec.hash,
                                    .mtimeNs = p.rec.mtimeNs, .folder = folder};
            if (!names.contains(folded(name))) {
                names.insert(folded(name));
                copy.items.push_back(item);
            } else if (listed != inFolder.listed.end() && sameBytesThere(planner, p, folder + u'/' + listed->second)) {
                ++result.already;
            } else {
                result.changed.push_back(item);
                if (keepBoth) {
                    // 10. A dated name that is free in the folder.
                    QString dated;
                    for (int n = 1;; ++n) {
                        dated = datedCandidate(name, now, n);
                        if (!names.contains(folded(dated))) break;
                    }
                    names.insert(folded(dated));
                    item.name = dated;
                    copy.items.push_back(item);
                } else {
                    copy.clashes.push_back(item);
                }
            }
        }
        const int position = i + 1;
        if (position % progressEvery == 0 || position == toPlace) report(Progress::Step::placing, position, toPlace);
    }
}

// 11. Space.
void checkSpace(VerifiedCopy::Plan& copy, const Drives& d) {
    for (const VerifiedCopy::Item& item : copy.items) copy.bytes += item.size;
    if (!copy.items.empty() && VerifiedCopy::Volumes::tooLittleRoom(d.backupVolume ? d.backupVolume->free : std::nullopt, copy.bytes)) {
        copy.problems.push_back({VerifiedCopy::PlanProblem::Kind::notEnoughSpace,
                                 {.drive = d.backupName, .bytes = copy.bytes, .free = copy.free},
                                 QStringLiteral("Not enough space on %1: these files need %2 plus %3 to spare, and it "
                                                "has %4 free. Nothing was backed up.")
                                     .arg(d.backupName, ByteCount::fileStyle(copy.bytes),
                                          ByteCount::fileStyle(VerifiedCopy::spare), ByteCount::fileStyle(copy.free))});
    }
}

// 12. Folders the copies need: those missing on the backup drive, and of them
// those at or above the client level outside the folders followed.
void findMissingFolders(Plan& result, const Place& where, const FolderTemplate& layout, const QStringList& roots,
                        const QString& backupMount) {
    const int baseDepth = componentCount(where.base());
    int clientLevel = 0;
    if (where.kind == Place::Case::sameFolders) {
        clientLevel = static_cast<int>(layout.levels.size());
        for (size_t i = 0; i < layout.levels.size(); ++i) {
            if (layout.levels[i].kind == FolderTemplate::Level::Kind::client) {
                clientLevel = static_cast<int>(i);
                break;
            }
        }
    }
    QSet<QString> met;
    for (const QString& folder : result.copy.folders()) {
        const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
        int start = baseDepth;
        bool insideFollowed = false;
        int longest = -1;
        for (const QString& root : roots) {
            if (folder == root || folder.startsWith(root + u'/')) {
                insideFollowed = true;
                longest = std::max(longest, componentCount(root));
            }
        }
        if (insideFollowed) start = longest;
        for (int n = start + 1; n <= parts.size(); ++n) {
            const QString prefix = parts.mid(0, n).join(u'/');
            if (met.contains(prefix)) continue;
            met.insert(prefix);
            if (ReadOnlyFile::info(backupMount + u'/' + prefix)) continue;
            result.missing << prefix;
            if (!insideFollowed && n - baseDepth <= clientLevel) result.missingAbove << prefix;
        }
    }
    sortParentsFirst(result.missing);
    sortParentsFirst(result.missingAbove);
}

}  // namespace

Plan plan(const QString& working, const QString& backup, const QStringList& paths, Catalog& catalog, bool keepBoth,
          const std::optional<Place>& placeArg, DriveScanner* scanner, Date now, const QStringList& projectList,
          const std::function<void(const Progress&)>& progress, const WorkContext& work,
          const std::map<QString, QString>& expected) {
    const WorkContext::Binding bound(work);
    const std::function<void(Progress::Step, int, int)> report = [&](Progress::Step step, int done, int total) {
        if (progress) progress(Progress(step, done, total));
    };

    // 1. Records and mounts.
    const Drives d = drivesOf(catalog, working, backup);
    // Taken for the classic layout, a layout that cannot be read would put
    // projects into folders named after levels the drive doesn't have.
    const FolderTemplate layout = FolderTemplate::storedForDrive(working, catalog);
    Plan result;
    // A stored place that cannot be read is thrown: taken for no place, the
    // backup would go into the working drive's own folders, outside the
    // folder chosen for backups.
    result.place = placeArg ? *placeArg : driveSettings(backup, catalog).place.value_or(Place::sameFolders());
    const Place& where = result.place;

    VerifiedCopy::Plan& copy = result.copy;
    copy.source = VerifiedCopy::BackupSource{
        VerifiedCopy::Drive{d.workingName, working,
                            d.workingVolume ? d.workingVolume->mountPoint : d.workingAt.value_or(QString())},
        where.base(), {}};
    auto& source = std::get<VerifiedCopy::BackupSource>(copy.source);
    copy.target = VerifiedCopy::Drive{d.backupName, backup,
                                      d.backupVolume ? d.backupVolume->mountPoint : d.backupAt.value_or(QString())};
    copy.free = d.backupVolume ? d.backupVolume->free.value_or(0) : 0;

    // 2. Drive checks.
    checkDrives(copy, d, working, backup, where, catalog);
    // 4. Any drive problem: nothing is judged.
    if (!copy.problems.empty()) return result;

    // 3. Projects, longest first.
    BackupPlanner planner(catalog, scanner, working, backup, work);
    planner.workingMount = source.working.mount;
    planner.backupMount = copy.target.mount;
    for (const QString& p : projectList)
        if (!p.isEmpty()) planner.projects << p;
    std::stable_sort(planner.projects.begin(), planner.projects.end(), [](const QString& a, const QString& b) {
        return Text::characterCount(a) > Text::characterCount(b);
    });

    // 5. Judge each path.
    const int total = static_cast<int>(paths.size());
    report(Progress::Step::checking, 0, total);
    PathJudge judging{catalog, working, planner, scanner, now, expected, result, {}, {}};
    const QSet<QString> given(paths.begin(), paths.end());
    work.setTotal(total);
    for (int i = 0; i < total; ++i) {
        work.throwIfStopped();
        work.setCurrent(paths[i]);
        judging.judge(paths[i]);
        work.advance(1);
        const int position = i + 1;
        if (position % progressEvery == 0 || position == total) report(Progress::Step::checking, position, total);
    }

    voteForUnplaced(planner, catalog, working, scanner, judging.pending, given);
    const QStringList roots = followProjects(result, planner, where, layout);
    source.roots = roots;
    placeFiles(result, planner, judging.pending, where, layout, roots, keepBoth, now, report);
    checkSpace(copy, d);
    findMissingFolders(result, where, layout, roots, planner.backupMount);
    return result;
}

}  // namespace BackupTo
