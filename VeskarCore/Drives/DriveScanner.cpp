#include "VeskarCore/Drives/DriveScanner.h"

#include "Common/Log.h"
#include "VeskarCore/Files/CopyLeftovers.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Media/SonyMediaPro.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// MARK: errors

DriveScanner::ScanError::ScanError(Kind k, QString folder, QString drive, int32_t errorNumber, QString description)
    : kind_(k), folder_(std::move(folder)), drive_(std::move(drive)), errorNumber_(errorNumber),
      description_(std::move(description)), utf8_(description_.toStdString()) {}

namespace {

// The program that checks and repairs a file system of this type.
QString repairProgram(const QString& fileSystem) {
    const QString type = fileSystem.toLower();
    if (type.contains(QStringLiteral("exfat"))) return QStringLiteral("fsck.exfat");
    if (type == QStringLiteral("vfat") || type == QStringLiteral("msdos") || type == QStringLiteral("fat"))
        return QStringLiteral("fsck.vfat");
    if (type.startsWith(QStringLiteral("ext"))) return QStringLiteral("fsck.") + type;
    if (type.contains(QStringLiteral("ntfs"))) return QStringLiteral("ntfsfix");
    if (type == QStringLiteral("xfs")) return QStringLiteral("xfs_repair");
    if (type == QStringLiteral("btrfs")) return QStringLiteral("btrfs check");
    return QStringLiteral("fsck");
}

// Errors a damaged file system gives when a folder of it is read.
bool tellsOfDamage(int32_t errorNumber) { return errorNumber == EIO || errorNumber == EUCLEAN || errorNumber == EBADMSG; }

}  // namespace

QString DriveScanner::ScanError::repairAdvice(const QString& drive, const QString& fileSystem) {
    return drive + QStringLiteral(
                       "'s file system looks damaged (as a drive unplugged or without power while it was written can "
                       "be), and needs a repair before Veskar can read it: check and repair it with your desktop's disk "
                       "utility (in Disks: Check Filesystem, then Repair Filesystem), or with ") +
           drive + QStringLiteral(" unmounted, run \u201csudo ") + repairProgram(fileSystem) +
           QStringLiteral(" <its device>\u201d. Then plug it in again.");
}

DriveScanner::ScanError DriveScanner::ScanError::cannotList(const QString& folder, const QString& drive,
                                                            int32_t errorNumber, const QString& fileSystem) {
    QString text = QStringLiteral("Couldn't read the folder ") +
                   (folder.isEmpty() ? QStringLiteral("at the top of") : folder + QStringLiteral(" on")) + " " +
                   drive;
    if (errorNumber != 0) text += QStringLiteral(" (") + ReadOnlyFile::systemErrorText(errorNumber) + ")";
    text += u'.';
    if (tellsOfDamage(errorNumber)) text += u' ' + repairAdvice(drive, fileSystem);
    text += QStringLiteral(" Nothing was changed in what Veskar remembers about ") + drive + ".";
    return ScanError(Kind::cannotList, folder, drive, errorNumber, text);
}

DriveScanner::ScanError DriveScanner::ScanError::driveGone(const QString& drive) {
    return ScanError(Kind::driveGone, {}, drive, 0,
                     drive + QStringLiteral(" went away while Veskar was reading it. Nothing was changed in what "
                                            "Veskar remembers about it."));
}

DriveScanner::Cancelled::Cancelled(const QString& drive)
    : ScanError(Kind::removed, {}, drive, 0,
                QStringLiteral("The drive was removed from Veskar while it was being scanned; nothing was written.")) {}

int DriveScanner::KnowProgress::percent() const {
    return totalBytes == 0 ? 100 : static_cast<int>(doneBytes * 100 / totalBytes);
}

int DriveScanner::readersAtOnce(MediumType medium) { return medium == MediumType::ssd ? 2 : 1; }

// MARK: helpers

namespace {

constexpr int64_t kSmallReadLimit = 0x800000;   // 8 MiB
constexpr int64_t kFingerprintChunk = 0x400000; // 4 MiB
// Fingerprints read are stored together, at most this many or this late.
constexpr size_t kStoreBatch = 64;
constexpr auto kStoreDelay = std::chrono::milliseconds(500);

QString joined(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

QString under(const QString& mountPoint, const QString& rel) {
    return rel.isEmpty() ? mountPoint : mountPoint + QLatin1Char('/') + rel;
}

bool isFolder(const QString& path) {
    const auto info = ReadOnlyFile::info(path);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

// Whether the volume is still mounted where the scan found it. On Linux the
// mount point stays behind as an empty folder when a volume is unmounted, so a
// folder alone proves nothing: the same volume must still be mounted there.
bool stillMounted(const QString& mountPoint, const QString& uuid) {
    if (!isFolder(mountPoint)) return false;
    try {
        const auto now = ReadOnlyFile::volumeInfo(mountPoint);
        return now.mountPoint == mountPoint && now.uuid == uuid;
    } catch (...) {
        Log::missed(drivesLog(), QStringLiteral("reading the volume facts of ") + mountPoint);
        return false;
    }
}

// Birth times come as nanoseconds since 1970; 0 means the file system keeps none.
std::optional<Date> birthDate(int64_t birthNs) {
    if (birthNs == 0) return std::nullopt;
    return Date::fromUnix(static_cast<double>(birthNs) / 1e9);
}

// Change times come as nanoseconds since 1970; 0 means the file system reports none.
std::optional<int64_t> changeTime(int64_t ctimeNs) {
    if (ctimeNs == 0) return std::nullopt;
    return ctimeNs;
}

// A row without a change time (an older catalog's) takes the one found.
bool sameChangeTime(const std::optional<int64_t>& stored, const std::optional<int64_t>& found) {
    return !stored || stored == found;
}

// Dates come back from the catalog as floating-point seconds; a round trip may
// move the last bit, which must not make a file look changed.
bool sameInstant(const Date& a, const Date& b) { return std::fabs(a.secondsSince(b)) < 1e-6; }

// What one walk of the volume found.
struct Walk {
    QString mountPoint;
    QString uuid;
    QString volumeName;
    bool card = false;
    QStringList folders;
    std::vector<std::pair<QString, ReadOnlyFile::Info>> files;
    QStringList skipped;
    QSet<QString> unreadableFolders;
    const WorkContext& work;
    bool findLeftovers = false;  // the copy's hidden temporary files, on working and backup drives
    QString fileSystem;          // for the repair a damaged one needs
    QStringList leftovers;

    void folder(const QString& rel) {
        work.throwIfStopped();
        work.setCurrent(rel);
        QStringList names;
        try {
            names = ReadOnlyFile::list(under(mountPoint, rel));
        } catch (const ReadOnlyFile::ReadError& e) {
            if (!stillMounted(mountPoint, uuid)) throw DriveScanner::ScanError::driveGone(volumeName);
            if (card && !rel.isEmpty()) {
                Log::passedOver(drivesLog(), QStringLiteral("listing ") + rel + QStringLiteral(" on ") + volumeName);
                unreadableFolders.insert(rel);
                skipped << rel;
                return;
            }
            using ReadKind = ReadOnlyFile::ReadError::Kind;
            const int32_t errorNumber =
                e.kind() == ReadKind::cannotOpen || e.kind() == ReadKind::readFailed ? e.errorNumber() : 0;
            throw DriveScanner::ScanError::cannotList(rel, volumeName, errorNumber, fileSystem);
        }
        for (const QString& name : names) {
            if (name.startsWith(QLatin1Char('.'))) {
                if (findLeftovers && CopyLeftovers::isHiddenName(name)) leftovers << joined(rel, name);
                continue;
            }
            const QString child = joined(rel, name);
            const auto info = ReadOnlyFile::info(under(mountPoint, child));
            if (!info) {
                skipped << child;
                continue;
            }
            switch (info->kind) {
                case ReadOnlyFile::Info::Kind::file:
                    files.emplace_back(child, *info);
                    work.advance(1, info->size);
                    break;
                case ReadOnlyFile::Info::Kind::directory:
                    // Bins and system folders, and the root-only lost+found of ext4 volumes.
                    if (MediaRules::isBinFolder(name) || (rel.isEmpty() && name == QLatin1String("lost+found"))) break;
                    folders << child;
                    folder(child);
                    break;
                default:
                    break;  // links and special files are not catalogued
            }
        }
    }
};

QString withoutExtension(const QString& path) {
    const QString ext = MediaRules::pathExtension(path);
    return ext.isEmpty() ? path : path.left(path.size() - ext.size() - 1);
}

}  // namespace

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

struct CardWork {
    const QString& mountPoint;
    std::map<QString, FileRecord>& rows;  // new rows by path
    const QSet<QString>& unreadableFolders;
    QSet<QString>& marks;
};

// Entries the walk could not read become rows that count, so that the card can
// never look fully copied.
void markUnreadable(const QStringList& skipped, const QString& uuid, CardWork& work) {
    for (const QString& path : skipped) {
        const auto it = work.rows.find(path);
        if (it == work.rows.end()) {
            work.marks.insert(path);
            FileRecord row;
            row.drive = uuid;
            row.path = path;
            row.kind = MediaRules::kind(path);
            row.counts = true;
            row.reason = work.unreadableFolders.contains(path) ? MediaRules::unreadableFolderReason
                                                                : MediaRules::unreadableReason;
            row.capture = Date::now();
            row.camera = Metadata::unknownCamera;
            work.rows.emplace(path, row);
        } else if (MediaRules::isUnreadable(it->second.reason)) {
            work.marks.insert(path);
        }
    }
}

void judge(CardWork& work, Catalog& catalog, const WorkContext& context) {
    context.setStatus(QStringLiteral("Sorting originals from proxies and sidecars\u2026"));
    QStringList paths;
    for (const auto& [path, row] : work.rows) paths << path;
    const QString& mp = work.mountPoint;
    const auto decisions = MediaRules::classifyCard(
        paths, catalog.ignoreRules(),
        [&](const QString& path) -> std::optional<QByteArray> {
            try {
                return ReadOnlyFile::readSmall(mp + QLatin1Char('/') + path, kSmallReadLimit);
            } catch (...) {
                Log::missed(drivesLog(), QStringLiteral("reading ") + path + QStringLiteral(" on the card"));
                return std::nullopt;
            }
        },
        [&](const QString& path) -> std::optional<MediaRules::VideoFacts> {
            const auto facts = ReadOnlyFile::videoInfo(mp + QLatin1Char('/') + path);
            if (!facts) return std::nullopt;
            return MediaRules::VideoFacts{int64_t(facts->width) * int64_t(facts->height), facts->duration};
        },
        [&](const QString& path) -> std::optional<int> {
            const auto facts = ReadOnlyFile::imageInfo(mp + QLatin1Char('/') + path);
            if (!facts) return std::nullopt;
            return facts->width;
        });
    for (auto it = decisions.constBegin(); it != decisions.constEnd(); ++it) {
        const auto row = work.rows.find(it.key());
        if (row == work.rows.end()) continue;
        row->second.counts = it.value().counts;
        row->second.reason = it.value().reason;
    }
    for (auto& [path, row] : work.rows) {
        if (!row.counts || work.marks.contains(path)) continue;
        if (row.size == 0) {
            row.counts = false;
            row.reason = MediaRules::emptyReason;
        } else if (row.kind == MediaKind::other && row.size < MediaRules::smallUnknown) {
            row.counts = false;
            row.reason = MediaRules::smallUnknownReason;
        }
    }
    for (const QString& path : work.marks) {
        const auto decision = decisions.constFind(path);
        if (decision != decisions.constEnd() && !decision->counts) continue;
        FileRecord& row = work.rows.at(path);
        row.counts = true;
        row.reason = work.unreadableFolders.contains(path) ? MediaRules::unreadableFolderReason
                                                            : MediaRules::unreadableReason;
    }
}

void readCaptureTimes(CardWork& work, int parallelReads, const WorkContext& context) {
    QHash<QString, QString> cardPaths;
    QStringList paths;
    for (const auto& [path, row] : work.rows) {
        cardPaths.insert(path.toLower(), path);
        paths << path;
    }
    QHash<QString, QString> sonySystems;
    for (const QString& root : MediaRules::sonyRoots(paths)) {
        const auto xml = cardPaths.constFind((root + QStringLiteral("/MEDIAPRO.XML")).toLower());
        if (xml == cardPaths.constEnd()) continue;
        try {
            const auto index =
                SonyMediaPro::parse(ReadOnlyFile::readSmall(work.mountPoint + QLatin1Char('/') + *xml, kSmallReadLimit));
            if (index.systemKind) sonySystems.insert(root, *index.systemKind);
        } catch (...) {
            // An unreadable catalogue leaves that root without a system kind.
            Log::passedOver(drivesLog(), QStringLiteral("reading the card's catalogue ") + *xml);
        }
    }

    // Rows to read, grouped: a raw photo and its JPEG or HEIF twin are read once.
    struct Group {
        FileRecord representative;
        QStringList members;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> photoGroups;  // lower-cased path without extension → group
    int toRead = 0;
    static const QStringList preferred{"JPG", "JPEG", "HEIC", "HIF"};
    for (const auto& [path, row] : work.rows) {
        if (!row.counts || (row.capture && row.camera)) continue;
        ++toRead;
        if (row.kind == MediaKind::photo) {
            const QString key = withoutExtension(path).toLower();
            const auto found = photoGroups.constFind(key);
            if (found != photoGroups.constEnd()) {
                Group& g = groups[*found];
                g.members << path;
                const bool better = preferred.contains(MediaRules::pathExtension(path).toUpper()) &&
                                    !preferred.contains(MediaRules::pathExtension(g.representative.path).toUpper());
                if (better) g.representative = row;
                continue;
            }
            photoGroups.insert(key, groups.size());
        }
        groups.push_back({row, {path}});
    }
    if (groups.empty()) return;
    context.setTotal(toRead);
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.representative.path < b.representative.path; });
    context.setStatus(QStringLiteral("Reading ") + QString::number(toRead) + QStringLiteral(" file") +
                      (toRead == 1 ? "" : "s") + QStringLiteral(" on the card\u2026"));

    // Own worker threads: each takes the next group in order; results come back
    // to this thread and are applied here, one at a time.
    struct Done {
        size_t group;
        Metadata::Result result;
    };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Done> finished;
    std::exception_ptr failure;
    size_t next = 0;
    const size_t workers = std::min<size_t>(std::max(parallelReads, 1), groups.size());
    bool stopped = false;
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (size_t w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                WorkContext::Binding binding(context);
                for (;;) {
                    size_t i;
                    {
                        std::lock_guard lock(mutex);
                        if (next >= groups.size() || failure || stopped) return;
                        if (context.stopRequested()) {
                            stopped = true;
                            ready.notify_one();
                            return;
                        }
                        i = next++;
                    }
                    const FileRecord& rep = groups[i].representative;
                    try {
                        auto result = Metadata::describe(rep.path, work.mountPoint,
                                                         Date::fromUnix(static_cast<double>(rep.mtimeNs) / 1e9),
                                                         rep.kind, cardPaths, sonySystems);
                        std::lock_guard lock(mutex);
                        finished.push_back({i, std::move(result)});
                    } catch (...) {
                        std::lock_guard lock(mutex);
                        if (!failure) failure = std::current_exception();
                    }
                    ready.notify_one();
                }
            });
        }
        size_t applied = 0;
        int done = 0;
        while (applied < groups.size()) {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return !finished.empty() || failure || stopped; });
            if (failure || (stopped && finished.empty())) break;
            const Done d = finished.front();
            finished.pop_front();
            lock.unlock();
            const Group& g = groups[d.group];
            for (const QString& path : g.members) {
                FileRecord& row = work.rows.at(path);
                row.capture = d.result.capture;
                row.camera = d.result.camera;
            }
            ++applied;
            const int size = static_cast<int>(g.members.size());
            done += size;
            context.setCurrent(g.representative.path);
            context.advance(size);
            if (done % 50 < size) {
                context.setStatus(QStringLiteral("Reading ") + QString::number(done) + QStringLiteral(" of ") +
                                  QString::number(toRead) + QStringLiteral(" files on the card\u2026"));
            }
        }
    }  // workers joined
    if (failure) std::rethrow_exception(failure);
    if (stopped) throw WorkContext::Stopped();

    // Videos without a camera take the one camera of the photos beside them.
    QHash<QString, QSet<QString>> cameras;
    for (const auto& [path, row] : work.rows) {
        if (row.counts && row.kind == MediaKind::photo && row.camera && *row.camera != Metadata::unknownCamera) {
            cameras[MediaRules::parentFolder(path)].insert(*row.camera);
        }
    }
    for (auto& [path, row] : work.rows) {
        if (!row.counts || row.kind != MediaKind::video || row.camera != Metadata::unknownCamera) continue;
        const auto found = cameras.constFind(MediaRules::parentFolder(path));
        if (found != cameras.constEnd() && found->size() == 1) row.camera = *found->constBegin();
    }
}

}  // namespace

DriveScanner::Report DriveScanner::scan(const QString& mountPoint) { return scan(mountPoint, Options()); }

DriveScanner::Report DriveScanner::scan(const QString& givenMountPoint, const Options& options,
                                        const WorkContext& context) {
    const WorkContext::Binding bound(context);
    const ReadOnlyFile::VolumeInfo volume = ReadOnlyFile::volumeInfo(givenMountPoint);
    const QString& mountPoint = volume.mountPoint;
    const QString& uuid = volume.uuid;

    const std::optional<DriveRecord> startRow = catalog.drive(uuid);
    if (options.onlyRecorded && !startRow) throw Cancelled(volume.name);
    const DriveRole role = options.role ? *options.role
                           : startRow   ? startRow->role
                                        : guessRole(mountPoint, false);
    const bool card = role == DriveRole::card;
    context.setStatus(QStringLiteral("Indexing ") + volume.name + QStringLiteral("\u2026"));

    const QStringList knownList = catalog.filePaths(uuid);
    const QSet<QString> known(knownList.begin(), knownList.end());
    const QStringList foldersAtStartList = catalog.folders(uuid);
    const QSet<QString> foldersAtStart(foldersAtStartList.begin(), foldersAtStartList.end());

    Walk walk{mountPoint, uuid, volume.name, card, {}, {}, {}, {}, context};
    walk.findLeftovers = role == DriveRole::working || role == DriveRole::backup;
    walk.fileSystem = volume.fileSystem;
    context.setTotal(0);
    walk.folder(QString());
    if (options.walked) options.walked();
    if (!stillMounted(mountPoint, uuid)) throw ScanError::driveGone(volume.name);
    // What killed or failed copies left behind, that no live copy holds, goes.
    const QStringList leftoversRemoved = CopyLeftovers::sweep(walk.leftovers, mountPoint, volume.name).removed;

    std::map<QString, FileRecord> atStart;
    for (FileRecord& row : catalog.files(uuid)) {
        QString path = row.path;
        atStart.emplace(std::move(path), std::move(row));
    }

    Report report;
    report.drive.uuid = uuid;
    report.drive.name = volume.name;
    report.drive.role = role;
    report.drive.fileSystem = volume.fileSystem;
    // Space that could not be read keeps what the catalog knew.
    report.drive.capacity = volume.capacity.value_or(startRow ? startRow->capacity : 0);
    report.drive.free = volume.free.value_or(startRow ? startRow->free : 0);
    report.drive.lastSeen = Date::now();
    report.drive.lastMount = mountPoint;
    report.drive.medium = MediumType::unknown;
    report.skipped = static_cast<int>(walk.skipped.size());
    report.leftoversRemoved = leftoversRemoved;

    // Rows under what could not be read are kept as they were.
    std::map<QString, FileRecord> rows;
    for (const QString& skipped : walk.skipped) {
        if (const auto same = atStart.find(skipped); same != atStart.end()) rows[same->first] = same->second;
        const QString prefix = skipped + QLatin1Char('/');
        for (auto it = atStart.lower_bound(prefix); it != atStart.end() && it->first.startsWith(prefix); ++it) {
            rows[it->first] = it->second;
        }
    }

    QSet<QString> marks;
    CardWork work{mountPoint, rows, walk.unreadableFolders, marks};
    if (card) markUnreadable(walk.skipped, uuid, work);

    for (const auto& [path, facts] : walk.files) {
        const std::optional<Date> birth = birthDate(facts.birthNs);
        const std::optional<int64_t> changed = changeTime(facts.ctimeNs);
        const auto old = atStart.find(path);
        const bool sameBirth = old != atStart.end() &&
                               (!old->second.born || (birth && sameInstant(*old->second.born, *birth)));
        // A file whose bytes were changed in place and its times put back still
        // has a new change time: it is changed, and loses its fingerprint.
        if (old != atStart.end() && old->second.size == facts.size && old->second.mtimeNs == facts.mtimeNs &&
            sameBirth && sameChangeTime(old->second.ctimeNs, changed)) {
            FileRecord row = old->second;
            row.kind = MediaRules::kind(path);
            if (!row.born) row.born = birth;
            if (!row.ctimeNs) row.ctimeNs = changed;
            rows[path] = row;
            ++report.unchanged;
            continue;
        }
        (old == atStart.end() ? report.added : report.changed) += 1;
        FileRecord row;
        row.drive = uuid;
        row.path = path;
        row.size = facts.size;
        row.mtimeNs = facts.mtimeNs;
        row.kind = MediaRules::kind(path);
        row.counts = true;
        row.born = birth;
        row.ctimeNs = changed;
        rows[path] = row;
    }

    QStringList removed;
    for (const auto& [path, row] : atStart) {
        if (!rows.count(path) && known.contains(path)) removed << path;
    }
    report.removed = static_cast<int>(removed.size());

    if (!card) {
        for (auto& [path, row] : rows) {
            row.counts = true;
            row.reason.reset();
        }
    } else {
        if (!startRow) catalog.upsertDrive(report.drive);
        if (options.listed) options.listed(static_cast<int>(walk.files.size()));
        judge(work, catalog, context);
        readCaptureTimes(work, options.parallelReads, context);
    }

    for (const auto& [path, row] : rows) (row.counts ? report.originals : report.notCounted) += 1;
    report.folders = static_cast<int>(walk.folders.size());

    // The card must still be there, and no other volume at its mount point.
    if (card && !stillMounted(mountPoint, uuid)) throw ScanError::driveGone(volume.name);
    context.throwIfStopped();

    // Read whole, however empty: from now on the drive counts as read.
    report.drive.readAt = Date::now();
    catalog.transaction([&] {
        const std::optional<DriveRecord> nowRow = catalog.drive(uuid);
        if (startRow && !nowRow) throw Cancelled(volume.name);
        if (startRow && nowRow && nowRow->role != startRow->role) report.drive.role = nowRow->role;
        catalog.upsertDrive(report.drive);
        for (const QString& path : removed) catalog.deleteFile(uuid, path);
        for (const auto& [path, row] : rows) {
            const auto old = atStart.find(path);
            if (old == atStart.end() || !(old->second == row)) catalog.upsertFile(row);
        }
        const QStringList current = catalog.folders(uuid);
        QSet<QString> folderSet(walk.folders.begin(), walk.folders.end());
        for (const QString& f : current) {
            if (!foldersAtStart.contains(f)) folderSet.insert(f);
        }
        QStringList folderList(folderSet.begin(), folderSet.end());
        std::sort(folderList.begin(), folderList.end());
        if (folderList != current) catalog.replaceFolders(uuid, folderList);
        catalog.refreshCounts(uuid);
    });

    if ((card && (options.fingerprintCard || options.fingerprintAll)) || (!card && options.fingerprintAll)) {
        std::vector<const FileRecord*> candidates;
        int64_t bytes = 0;
        for (const auto& [path, row] : rows) {
            if (row.counts && !row.hash) {
                candidates.push_back(&row);
                bytes += row.size;
            }
        }
        const int n = static_cast<int>(candidates.size());
        context.setTotal(n, bytes);
        for (int k = 0; k < n && !context.stopRequested(); ++k) {
            context.setCurrent(candidates[k]->path);
            if (k % 25 == 0) {
                context.setStatus(QStringLiteral("Fingerprinting ") + QString::number(k + 1) + QStringLiteral(" of ") +
                                  QString::number(n) + QStringLiteral("\u2026"));
            }
            if (fingerprint(*candidates[k], mountPoint)) ++report.hashed;
            context.advance(1, candidates[k]->size);
        }
    }

    catalog.refreshCounts(uuid);
    if (auto stored = catalog.drive(uuid)) report.drive = *stored;
    return report;
}

// MARK: fingerprints

std::optional<DriveScanner::Read> DriveScanner::read(const FileRecord& row, const QString& mountPoint) {
    const QString path = mountPoint + QLatin1Char('/') + row.path;
    const auto before = ReadOnlyFile::info(path);
    if (!before || before->size != row.size || before->mtimeNs != row.mtimeNs ||
        !sameChangeTime(row.ctimeNs, changeTime(before->ctimeNs)))
        return std::nullopt;
    QString hash;
    try {
        hash = Fingerprint::ofFile(path, before->size, kFingerprintChunk);
    } catch (const Fingerprint::FingerprintError& e) {
        if (e.kind() == Fingerprint::FingerprintError::Kind::wrongLength) {
            Log::missed(drivesLog(), QStringLiteral("fingerprinting ") + path + QStringLiteral(", which changed"));
            return std::nullopt;
        }
        throw;
    }
    const auto after = ReadOnlyFile::info(path);
    if (!after || !(*after == *before)) return std::nullopt;
    return Read{hash, {row.size, row.mtimeNs, changeTime(before->ctimeNs)}, Date::now()};
}

bool DriveScanner::store(const FileRecord& row, const Read& read) {
    // A rescan may have replaced the row (a new version at that path) while the
    // file was read: only a row that still describes the bytes read takes them.
    return catalog.setHashIfUnchanged(row.drive, row.path, read.state, read.hash, read.at);
}

std::optional<QString> DriveScanner::fingerprint(const FileRecord& row, const QString& mountPoint) {
    const std::optional<Read> found = read(row, mountPoint);
    if (!found || !store(row, *found)) return std::nullopt;
    return found->hash;
}

bool DriveScanner::fingerprintRemaining(const QString& drive, const QString& mountPoint,
                                        const std::optional<QSet<MediaKind>>& kinds, std::optional<Date> since,
                                        const std::optional<QSet<QString>>& only,
                                        const std::optional<QSet<QString>>& first, int parallel,
                                        const WorkContext& work) {
    const WorkContext::Binding bound(work);
    std::optional<int64_t> sinceNs;
    if (since) {
        const double ns = std::floor(since->unixSeconds() * 1e9);
        constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
        // Dates beyond what 64-bit nanoseconds can hold select everything or nothing.
        sinceNs = ns <= lo ? std::numeric_limits<int64_t>::min()
                  : ns >= hi ? std::numeric_limits<int64_t>::max()
                             : static_cast<int64_t>(ns);
    }

    std::vector<FileRecord> selected;
    for (FileRecord& row : catalog.files(drive)) {
        if (!row.counts) continue;
        if (kinds && !kinds->contains(row.kind)) continue;
        if (sinceNs && row.mtimeNs < *sinceNs) continue;
        if (only && !only->contains(row.path)) continue;
        selected.push_back(std::move(row));
    }
    std::vector<const FileRecord*> todo;
    KnowProgress progressNow;
    int fingerprinted = 0;
    for (const FileRecord& row : selected) {
        progressNow.totalBytes += row.size;
        if (row.hash) {
            ++fingerprinted;
            progressNow.doneBytes += row.size;
        } else {
            todo.push_back(&row);
        }
    }
    if (since) {
        std::stable_sort(todo.begin(), todo.end(), [](const FileRecord* a, const FileRecord* b) {
            if (a->mtimeNs != b->mtimeNs) return a->mtimeNs > b->mtimeNs;
            return a->path > b->path;
        });
    } else if (only || first) {
        const QSet<QString> firstSet = first.value_or(QSet<QString>{});
        std::stable_sort(todo.begin(), todo.end(), [&](const FileRecord* a, const FileRecord* b) {
            const bool af = firstSet.contains(a->path), bf = firstSet.contains(b->path);
            if (af != bf) return af;
            if (a->size != b->size) return a->size > b->size;
            return a->path < b->path;
        });
    }

    const int selectedCount = static_cast<int>(selected.size());
    std::mutex lock;
    size_t next = 0;
    bool stop = false;
    bool gaveUp = false;
    work.setTotal(selectedCount, progressNow.totalBytes);
    work.advance(fingerprinted, progressNow.doneBytes);

    // Fingerprints read and counted, waiting to be stored together: one
    // transaction per batch instead of one per file. Guarded by `lock`.
    struct Waiting {
        const FileRecord* row;
        Read read;
    };
    std::vector<Waiting> waiting;
    auto waitingSince = std::chrono::steady_clock::now();
    auto storeWaiting = [&] {
        if (waiting.empty()) return;
        std::vector<char> stored(waiting.size(), 0);
        try {
            catalog.transaction([&] {
                for (size_t k = 0; k < waiting.size(); ++k) stored[k] = store(*waiting[k].row, waiting[k].read);
            });
        } catch (...) {
            // The batch was undone: each fingerprint is stored on its own, and
            // one the catalog refuses is passed over.
            for (size_t k = 0; k < waiting.size(); ++k) {
                try {
                    stored[k] = store(*waiting[k].row, waiting[k].read);
                } catch (...) {
                    stored[k] = 0;
                    Log::passedOver(drivesLog(), QStringLiteral("storing the fingerprint of ") + waiting[k].row->path);
                }
            }
        }
        // Each stored fingerprint raised the drive's count as it was stored.
        for (char s : stored) {
            if (!s) --fingerprinted;  // counted when read, but the row had changed
        }
        waiting.clear();
    };

    auto worker = [&] {
        std::unique_lock held(lock);
        for (;;) {
            if (stop || next >= todo.size()) return;
            if (work.stopRequested()) {
                stop = true;
                return;
            }
            const size_t i = next++;
            held.unlock();
            work.setCurrent(todo[i]->path);
            while (work.pauseRequested()) {
                held.lock();
                storeWaiting();
                if (stop || work.stopRequested()) {
                    stop = true;
                    gaveUp = true;
                    return;
                }
                held.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            if (i % 20 == 0 && !isFolder(mountPoint)) {
                held.lock();
                stop = true;  // the drive went away
                return;
            }
            std::optional<Read> found;
            try {
                found = read(*todo[i], mountPoint);
            } catch (...) {
                // A file that cannot be fingerprinted is passed over; the rest goes on.
                Log::passedOver(drivesLog(), QStringLiteral("fingerprinting ") + todo[i]->path);
            }
            held.lock();
            if (found) {
                ++fingerprinted;
                if (waiting.empty()) waitingSince = std::chrono::steady_clock::now();
                waiting.push_back({todo[i], std::move(*found)});
                if (waiting.size() >= kStoreBatch || std::chrono::steady_clock::now() - waitingSince >= kStoreDelay)
                    storeWaiting();
            }
            // The bytes counted are those fingerprinted: a file passed over adds none.
            work.advance(1, found ? todo[i]->size : 0);
            held.unlock();
            held.lock();
        }
    };

    if (parallel < 2) {
        worker();
    } else {
        std::vector<std::jthread> workers;
        workers.reserve(parallel);
        for (int w = 0; w < parallel; ++w) {
            workers.emplace_back([&] {
                WorkContext::Binding binding(work);
                worker();
            });
        }
    }

    storeWaiting();
    catalog.refreshCounts(drive);
    if (gaveUp) return false;
    if (only || kinds) return fingerprinted >= selectedCount;
    const auto row = catalog.drive(drive);
    return row && row->filesHashed >= row->filesTotal;
}
