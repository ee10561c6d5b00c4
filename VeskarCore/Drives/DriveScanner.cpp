#include "VeskarCore/Drives/DriveScanner.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/Private/CardWork.h"
#include "VeskarCore/Drives/Private/FileTimes.h"
#include "VeskarCore/Drives/Private/MountCheck.h"
#include "VeskarCore/Drives/Private/VolumeWalk.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Files/CopyLeftovers.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"

#include <algorithm>
#include <map>
#include <vector>

// MARK: role guesses

DriveRole DriveScanner::guessRole(const QString& mountPoint, bool /*removable*/) {
    return looksLikeCameraMedia(mountPoint, false) ? DriveRole::card : DriveRole::unassigned;
}

bool DriveScanner::looksLikeCameraMedia(const QString& mountPoint, bool /*removable*/) {
    return VolumeClassifier::classify(mountPoint, VolumeHardware::lookup(mountPoint), true, std::nullopt).kind ==
           VolumeKind::card;
}

// MARK: the scan

namespace {

using Rows = std::map<QString, FileRecord>;

// The catalog's rows of the drive as the scan begins, by path.
Rows rowsAtStart(Catalog& catalog, const QString& uuid) {
    Rows atStart;
    for (FileRecord& row : catalog.files(uuid)) {
        QString path = row.path;
        atStart.emplace(std::move(path), std::move(row));
    }
    return atStart;
}

// The report as the walk leaves it: the drive's row as found, the entries passed over.
DriveScanner::Report walkedReport(const ReadOnlyFile::VolumeInfo& volume, DriveRole role,
                                  const std::optional<DriveRecord>& startRow, const DriveScanning::VolumeWalk& walk,
                                  const QStringList& leftoversRemoved) {
    DriveScanner::Report report;
    report.drive.uuid = volume.uuid;
    report.drive.name = volume.name;
    report.drive.role = role;
    report.drive.fileSystem = volume.fileSystem;
    // Space that could not be read keeps what the catalog knew.
    report.drive.capacity = volume.capacity.value_or(startRow ? startRow->capacity : 0);
    report.drive.free = volume.free.value_or(startRow ? startRow->free : 0);
    report.drive.lastSeen = Date::now();
    report.drive.lastMount = volume.mountPoint;
    report.drive.medium = MediumType::unknown;
    report.skipped = static_cast<int>(walk.skipped.size());
    report.leftoversRemoved = leftoversRemoved;
    return report;
}

// Rows under what could not be read are kept as they were; on a working or
// backup drive without their fingerprints: a copy whose facts the drive no
// longer gives (refused as damaged, or gone since its folder was listed) is no
// copy a card can rest on. A card's keep theirs: the entry itself is marked
// unreadable, which holds the card unsafe.
Rows keptUnderSkipped(const QStringList& skippedPaths, const Rows& atStart, bool card) {
    Rows rows;
    const auto keep = [&](const FileRecord& row) {
        FileRecord& kept = rows[row.path] = row;
        if (card) return;
        kept.hash.reset();
        kept.hashedAt.reset();
    };
    for (const QString& skipped : skippedPaths) {
        if (const auto same = atStart.find(skipped); same != atStart.end()) keep(same->second);
        const QString prefix = skipped + QLatin1Char('/');
        for (auto it = atStart.lower_bound(prefix); it != atStart.end() && it->first.startsWith(prefix); ++it) {
            keep(it->second);
        }
    }
    return rows;
}

// The entries whose rows are kept as they were. On a card a name that is not
// text stands for a file still to be copied, and what the catalog holds under
// its text is kept to be marked. On a working or backup drive it is no copy
// that any path reaches: nothing is kept for it (the path reaches only the
// file named with that very text, compared as any other, or nothing), so no
// row keeps a fingerprint of bytes no longer under its name.
QStringList keptAsTheyWere(const DriveScanning::VolumeWalk& walk) {
    if (walk.card) return walk.skipped;
    QStringList kept = walk.skipped;
    kept.removeIf([&](const QString& path) { return walk.namesNotText.contains(path); });
    return kept;
}

// On a working drive, an entry the walk passed over that no row stands for (a
// name that is not text, a file whose facts the drive refuses) is still there
// and on no backup: it gets a row that counts, without a fingerprint, so its
// folder and project never read as backed up or as also on another drive. A
// file found under the same text takes its path.
void holdPassedOver(const DriveScanning::VolumeWalk& walk, Rows& rows) {
    for (const QString& path : walk.skipped) {
        if (rows.count(path)) continue;
        const QString prefix = path + QLatin1Char('/');
        if (const auto under = rows.lower_bound(prefix); under != rows.end() && under->first.startsWith(prefix))
            continue;
        FileRecord row;
        row.drive = walk.uuid;
        row.path = path;
        row.kind = MediaRules::kind(path);
        row.counts = true;
        rows[path] = row;
    }
}

// Each file the walk found becomes a row: the catalog's own when the file is
// unchanged, else a new one that counts until judged.
void takeFound(const DriveScanning::VolumeWalk& walk, const Rows& atStart, Rows& rows,
               DriveScanner::Report& report) {
    for (const auto& [path, facts] : walk.files) {
        // On a card, a name that is not text read as this one: the path stands
        // for both files, and its row stays the unreadable one, with no fingerprint.
        if (walk.card && walk.namesNotText.contains(path)) continue;
        const std::optional<Date> birth = DriveScanning::birthDate(facts.birthNs);
        const std::optional<int64_t> changed = DriveScanning::changeTime(facts.ctimeNs);
        const auto old = atStart.find(path);
        const bool sameBirth = old != atStart.end() &&
                               (!old->second.born || (birth && DriveScanning::sameInstant(*old->second.born, *birth)));
        // A file whose bytes were changed in place and its times put back still
        // has a new change time: it is changed, and loses its fingerprint.
        if (old != atStart.end() && old->second.size == facts.size && old->second.mtimeNs == facts.mtimeNs &&
            sameBirth && DriveScanning::sameChangeTime(old->second.ctimeNs, changed)) {
            FileRecord row = old->second;
            row.kind = MediaRules::kind(path);
            if (!row.born) row.born = birth;
            if (!changed) row.ctimeNs.reset();
            else if (!row.ctimeNs) row.ctimeNs = changed;
            rows[path] = row;
            ++report.unchanged;
            continue;
        }
        (old == atStart.end() ? report.added : report.changed) += 1;
        FileRecord row;
        row.drive = walk.uuid;
        row.path = path;
        row.size = facts.size;
        row.mtimeNs = facts.mtimeNs;
        row.kind = MediaRules::kind(path);
        row.counts = true;
        row.born = birth;
        row.ctimeNs = changed;
        rows[path] = row;
    }
}

// The catalogued paths the walk no longer found.
QStringList removedPaths(const Rows& atStart, const Rows& rows, const QSet<QString>& known) {
    QStringList removed;
    for (const auto& [path, row] : atStart) {
        if (!rows.count(path) && known.contains(path)) removed << path;
    }
    return removed;
}

// The folder list to keep: the walk's, with those another writer added since the scan began.
QStringList foldersToKeep(const QStringList& walked, const QStringList& current, const QSet<QString>& foldersAtStart) {
    QSet<QString> folderSet(walked.begin(), walked.end());
    for (const QString& f : current) {
        if (!foldersAtStart.contains(f)) folderSet.insert(f);
    }
    QStringList folderList(folderSet.begin(), folderSet.end());
    std::sort(folderList.begin(), folderList.end());
    return folderList;
}

// What the scan found, as it is written.
struct Found {
    const QString& volumeName;
    // The drive's row as the scan knew it: the catalog's at the start, or the
    // one a new card was given before it was judged.
    const std::optional<DriveRecord>& startRow;
    const Rows& atStart;
    const Rows& rows;
    const QStringList& removed;
    const QStringList& folders;
    const QSet<QString>& foldersAtStart;
};

// Writes what the scan found in one transaction.
void writeFound(Catalog& catalog, const Found& found, DriveRecord& drive) {
    const QString& uuid = drive.uuid;
    catalog.transaction([&] {
        const std::optional<DriveRecord> nowRow = catalog.drive(uuid);
        if (found.startRow && !nowRow) throw DriveScanner::Cancelled(found.volumeName);
        if (found.startRow && nowRow && nowRow->role != found.startRow->role) drive.role = nowRow->role;
        catalog.upsertDrive(drive);
        for (const QString& path : found.removed) catalog.deleteFile(uuid, path);
        for (const auto& [path, row] : found.rows) {
            const auto old = found.atStart.find(path);
            if (old == found.atStart.end() || !(old->second == row)) catalog.upsertFile(row);
        }
        const QStringList current = catalog.folders(uuid);
        const QStringList folderList = foldersToKeep(found.folders, current, found.foldersAtStart);
        if (folderList != current) catalog.replaceFolders(uuid, folderList);
        catalog.refreshCounts(uuid);
    });
}

// A written row whose file gives its facts but not its bytes: it keeps
// counting, with the reason the walk gives a file it cannot read, so the card
// never reads as copied while it is there. Left alone when another writer
// changed the row meanwhile.
void markUnreadableRow(Catalog& catalog, const FileRecord& row) {
    catalog.transaction([&] {
        std::optional<FileRecord> now = catalog.file(row.drive, row.path);
        if (!now || !now->counts || now->hash || now->size != row.size || now->mtimeNs != row.mtimeNs) return;
        now->reason = MediaRules::unreadableReason;
        catalog.upsertFile(*now);
    });
}

// A card's files judged, then their capture times read. A card new to the
// catalog gets its row first, so that it is known while it is judged: from
// then on a role the user gives it, or its removal, wins over the scan.
void judgeCard(Catalog& catalog, DriveScanning::CardWork& work, const DriveRecord& drive,
               std::optional<DriveRecord>& knownRow, const DriveScanner::Options& options, int found,
               const WorkContext& context) {
    if (!knownRow) {
        catalog.upsertDrive(drive);
        knownRow = drive;
    }
    // A scan stopped by now writes no listing: it tells none (its drive's
    // row stays, so the card is known when it is read again).
    context.throwIfStopped();
    if (options.listed) options.listed(found);
    DriveScanning::judge(work, catalog, context);
    DriveScanning::readCaptureTimes(work, options.parallelReads, context);
}

// Fingerprints the counted rows without one, until a stop request; how many
// were stored. A file that cannot be read is passed over (a card's marked
// unreadable) and the rest goes on; the drive gone meanwhile ends the scan.
int fingerprintCounted(DriveScanner& scanner, const Rows& rows, const QString& mountPoint,
                       const ReadOnlyFile::VolumeInfo& volume, bool card, const WorkContext& context) {
    std::vector<const FileRecord*> candidates;
    int64_t bytes = 0;
    for (const auto& [path, row] : rows) {
        if (row.counts && !row.hash && row.reason != MediaRules::nameNotTextReason) {
            candidates.push_back(&row);
            bytes += row.size;
        }
    }
    int hashed = 0;
    const int n = static_cast<int>(candidates.size());
    context.setTotal(n, bytes);
    for (int k = 0; k < n && !context.stopRequested(); ++k) {
        context.setCurrent(candidates[k]->path);
        if (k % 25 == 0) {
            context.setStatus(QStringLiteral("Fingerprinting ") + QString::number(k + 1) + QStringLiteral(" of ") +
                              QString::number(n) + QStringLiteral("\u2026"));
        }
        // Before the first file and every 20th: another volume put in the
        // drive's place is never read for it, its files could pass for the
        // rows' (the same path, size and time, where no change time is kept).
        if (k % 20 == 0 && !DriveScanning::stillMounted(mountPoint, volume.uuid))
            throw DriveScanner::ScanError::driveGoneAfterWrites(volume.name);
        try {
            if (scanner.fingerprint(*candidates[k], mountPoint, &context)) ++hashed;
        } catch (const WorkContext::Stopped&) {
            break;  // stopped within the file: it keeps no fingerprint
        } catch (const ReadOnlyFile::ReadError&) {
            if (!DriveScanning::stillMounted(mountPoint, volume.uuid))
                throw DriveScanner::ScanError::driveGoneAfterWrites(volume.name);
            Log::passedOver(drivesLog(), QStringLiteral("fingerprinting ") + candidates[k]->path);
            if (card) markUnreadableRow(scanner.catalog, *candidates[k]);
        }
        context.advance(1, candidates[k]->size);
    }
    return hashed;
}

}  // namespace

DriveScanner::Report DriveScanner::scan(const QString& mountPoint) { return scan(mountPoint, Options()); }

DriveScanner::Report DriveScanner::scan(const QString& givenMountPoint, const Options& options,
                                        const WorkContext& context) {
    const WorkContext::Binding bound(context);
    const ReadOnlyFile::VolumeInfo volume = ReadOnlyFile::volumeInfo(givenMountPoint);
    const QString& mountPoint = volume.mountPoint;
    const QString& uuid = volume.uuid;
    if (options.drive && *options.drive != uuid) {
        const std::optional<DriveRecord> meant = catalog.drive(*options.drive);
        throw ScanError::driveGone(meant ? meant->name : volume.name);
    }

    const std::optional<DriveRecord> startRow = catalog.drive(uuid);
    if (options.onlyRecorded && !startRow) throw Cancelled(volume.name);
    const DriveRole role = options.role ? *options.role
                           : startRow   ? startRow->role
                                        : guessRole(mountPoint, false);
    const bool card = role == DriveRole::card;
    // Indexing carries no count: the total goes before the line that names the stage.
    context.setTotal(0);
    context.setStatus(QStringLiteral("Indexing ") + volume.name + QStringLiteral("\u2026"));

    const QStringList knownList = catalog.filePaths(uuid);
    const QSet<QString> known(knownList.begin(), knownList.end());
    const QStringList foldersAtStartList = catalog.folders(uuid);
    const QSet<QString> foldersAtStart(foldersAtStartList.begin(), foldersAtStartList.end());

    DriveScanning::VolumeWalk walk{mountPoint, uuid, volume.name, card, {}, {}, {}, {}, context};
    walk.findLeftovers = role == DriveRole::working || role == DriveRole::backup;
    walk.fileSystem = volume.fileSystem;
    walk.folderRead = options.folderRead;
    walk.opener = options.folderOpener;
    walk.folder(QString());
    if (options.walked) options.walked();
    if (!DriveScanning::stillMounted(mountPoint, uuid)) throw ScanError::driveGone(volume.name);
    // A scan stopped once its walk has ended (its volume being let go) touches
    // the volume no more.
    context.throwIfStopped();
    // What killed or failed copies left behind, that no live copy holds, goes.
    const QStringList leftoversRemoved = CopyLeftovers::sweep(walk.leftovers, mountPoint, volume.name).removed;

    const Rows atStart = rowsAtStart(catalog, uuid);
    Report report = walkedReport(volume, role, startRow, walk, leftoversRemoved);
    Rows rows = keptUnderSkipped(keptAsTheyWere(walk), atStart, card);

    // The drive's row as the scan knows it: a new card's is written as it is judged.
    std::optional<DriveRecord> knownRow = startRow;
    QSet<QString> marks;
    DriveScanning::CardWork work{mountPoint, rows, walk.unreadableFolders, walk.namesNotText, marks};
    if (card) DriveScanning::markUnreadable(walk.skipped, uuid, work);
    if (role == DriveRole::working) holdPassedOver(walk, rows);
    takeFound(walk, atStart, rows, report);
    const QStringList removed = removedPaths(atStart, rows, known);
    report.removed = static_cast<int>(removed.size());

    if (!card) {
        for (auto& [path, row] : rows) {
            row.counts = true;
            row.reason.reset();
        }
    } else {
        judgeCard(catalog, work, report.drive, knownRow, options, static_cast<int>(walk.files.size()), context);
    }

    for (const auto& [path, row] : rows) (row.counts ? report.originals : report.notCounted) += 1;
    report.folders = static_cast<int>(walk.folders.size());

    // The card must still be there, and no other volume at its mount point.
    if (card && !DriveScanning::stillMounted(mountPoint, uuid)) throw ScanError::driveGone(volume.name);
    context.throwIfStopped();

    // Read whole, however empty: from now on the drive counts as read.
    report.drive.readAt = Date::now();
    writeFound(catalog, {volume.name, knownRow, atStart, rows, removed, walk.folders, foldersAtStart}, report.drive);

    if ((card && (options.fingerprintCard || options.fingerprintAll)) || (!card && options.fingerprintAll))
        report.hashed = fingerprintCounted(*this, rows, mountPoint, volume, card, context);

    catalog.refreshCounts(uuid);
    if (auto stored = catalog.drive(uuid)) report.drive = *stored;
    return report;
}
