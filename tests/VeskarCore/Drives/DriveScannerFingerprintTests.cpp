// Fingerprinting a drive's files: only the file a row describes, in order,
// stopped and paused, with as many readers at once as the medium suits.
#include "Scanning.h"

#include "Support/LogCatcher.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace ScanHelpers;

}  // namespace

TEST(DriveScanner, FingerprintsOnlyTheFileTheRowDescribes) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
    auto catalogued = [&](const QString& path, qint64 size, int seed) {
        put(mount.path(), path, size, seed);
        const FileRecord r = CatalogRows::fileOnDisk("D", mount.path(), path, MediaRules::kind(path));
        s.catalog->upsertFile(r);
        return r;
    };
    const FileRecord good = catalogued("good.mov", 5'000, 1);
    EXPECT_EQ(s.scanner.fingerprint(good, mount.path()), Fingerprint::of(bytes(5'000, 1)));
    EXPECT_EQ(s.catalog->file("D", "good.mov")->hash, Fingerprint::of(bytes(5'000, 1)));

    FileRecord stale = catalogued("stale.mov", 5'000, 2);
    put(mount.path(), "stale.mov", 5'001, 2);
    EXPECT_EQ(s.scanner.fingerprint(stale, mount.path()), std::nullopt);
    FileRecord gone = catalogued("gone.mov", 10, 3);
    QFile::remove(mount.path() + "/gone.mov");
    EXPECT_EQ(s.scanner.fingerprint(gone, mount.path()), std::nullopt);
    EXPECT_EQ(s.catalog->file("D", "stale.mov")->hash, std::nullopt);

    // Catalogued with its change time, then changed in place with its times put back.
    FileRecord touched = catalogued("touched.mov", 5'000, 4);
    touched.ctimeNs = ReadOnlyFile::info(mount.path() + "/touched.mov")->ctimeNs;
    s.catalog->upsertFile(touched);
    ASSERT_TRUE(changeInPlace(mount.path() + "/touched.mov"));
    EXPECT_EQ(s.scanner.fingerprint(touched, mount.path()), std::nullopt);
    EXPECT_EQ(s.catalog->file("D", "touched.mov")->hash, std::nullopt);

    // Catalogued with its birth time and no change time (as where the file
    // system tells none), then replaced by another file of the same size and time.
    FileRecord replaced = catalogued("replaced.mov", 5'000, 5);
    const ReadOnlyFile::Info first = *ReadOnlyFile::info(mount.path() + "/replaced.mov");
    ASSERT_NE(first.birthNs, 0) << "the folder's file system keeps no birth times";
    replaced.born = Date::fromUnix(static_cast<double>(first.birthNs) / 1e9);
    s.catalog->upsertFile(replaced);
    ASSERT_TRUE(QFile::remove(mount.path() + "/replaced.mov"));
    put(mount.path(), "replaced.mov", 5'000, 6);
    const timespec times[2] = {{first.mtimeNs / 1'000'000'000, first.mtimeNs % 1'000'000'000},
                               {first.mtimeNs / 1'000'000'000, first.mtimeNs % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(mount.path() + "/replaced.mov").constData(), times, 0), 0);
    ASSERT_NE(ReadOnlyFile::info(mount.path() + "/replaced.mov")->birthNs, first.birthNs);
    EXPECT_EQ(s.scanner.fingerprint(replaced, mount.path()), std::nullopt);
    EXPECT_EQ(s.catalog->file("D", "replaced.mov")->hash, std::nullopt);
}

// A file that changes while it is read, after its first chunk, keeps no
// fingerprint, whatever it looks like once the read is done; none of it is an
// error. The change is made from the read's own stop check, asked between chunks.
TEST(DriveScanner, AFileChangedWhileItIsReadGetsNoFingerprint) {
    constexpr qint64 size = 2 * 4 * 1024 * 1024 + 1;  // two chunks and a byte
    const auto withTimesOf = [](const QString& path, const struct stat& was) {
        const timespec times[2] = {was.st_atim, was.st_mtim};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    const auto resize = [](const QString& path, qint64 length) {
        return ::truncate(QFile::encodeName(path).constData(), length) == 0;
    };
    const struct {
        const char* change;
        std::function<bool(const QString&, const struct stat&)> make;
    } cases[] = {
        {"overwritten in place, times put back", [](const QString& p, const struct stat&) { return changeInPlace(p); }},
        {"cut short", [&](const QString& p, const struct stat&) { return resize(p, 4 * 1024 * 1024); }},
        {"appended to, times put back",
         [&](const QString& p, const struct stat& was) { return resize(p, size + 1) && withTimesOf(p, was); }},
        {"cut short and filled back to its size, times put back",
         [&](const QString& p, const struct stat& was) {
             return resize(p, 4 * 1024 * 1024) && resize(p, size) && withTimesOf(p, was);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir mount;
        Scanning s;
        s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
        const QString path = mount.path() + "/clip.mov";
        put(mount.path(), "clip.mov", size, 3);
        const FileRecord row = CatalogRows::fileOnDisk("D", mount.path(), "clip.mov");
        s.catalog->upsertFile(row);
        struct stat was {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);

        bool changed = false, changeMade = false;
        WorkContext work;
        work.stopWhen([&] {
            if (!changed && ReadOnlyFile::openFiles(mount.path()) > 0) {
                changed = true;
                changeMade = c.make(path, was);
            }
            return false;
        });
        std::optional<QString> hash;
        EXPECT_NO_THROW(hash = s.scanner.fingerprint(row, mount.path(), &work));
        ASSERT_TRUE(changeMade) << "the read never asked between its chunks, or the change failed";
        EXPECT_EQ(hash, std::nullopt);
        EXPECT_EQ(s.catalog->file("D", "clip.mov")->hash, std::nullopt);
    }
}

// Getting to know a drive reads its files at its mount point only while the
// drive itself is there: another volume put in its place, holding a file of the
// same path, size and modification time (a row keeps no change time where the
// file system tells none), gives the drive's rows none of its fingerprints.
TEST(DriveScanner, FingerprintingADriveReadsNoOtherVolumeInItsPlace) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    TestVolumes::Volume other(Type::ext4);
    if (!other.ok()) GTEST_SKIP() << other.skipReason().toStdString();
    put(drive.mountPoint(), "Jobs/clip.mov", 50'000, 1);
    Scanning s;
    const QString uuid = s.scan(drive.mountPoint(), as(DriveRole::working)).drive.uuid;
    FileRecord row = *s.catalog->file(uuid, "Jobs/clip.mov");
    ASSERT_FALSE(row.hash);
    // Neither change nor birth time kept, so only the volume tells the files apart.
    row.ctimeNs.reset();
    row.born.reset();
    s.catalog->upsertFile(row);

    const QString copy = other.mountPoint() + "/Jobs/clip.mov";
    put(other.mountPoint(), "Jobs/clip.mov", 50'000, 2);
    const timespec times[2] = {{row.mtimeNs / 1'000'000'000, row.mtimeNs % 1'000'000'000},
                               {row.mtimeNs / 1'000'000'000, row.mtimeNs % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    ASSERT_EQ(ReadOnlyFile::info(copy)->mtimeNs, row.mtimeNs);

    EXPECT_FALSE(s.scanner.fingerprintRemaining(uuid, other.mountPoint(), std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, 1));
    EXPECT_EQ(s.catalog->file(uuid, "Jobs/clip.mov")->hash, std::nullopt);

    // Nor is a folder that is no volume at all (the drive unmounted, its
    // mount point left holding what was put there meanwhile).
    QTemporaryDir left;
    put(left.path(), "Jobs/clip.mov", 50'000, 3);
    const QString leftCopy = left.path() + "/Jobs/clip.mov";
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftCopy).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_FALSE(s.scanner.fingerprintRemaining(uuid, left.path(), std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, 1));
    EXPECT_EQ(s.catalog->file(uuid, "Jobs/clip.mov")->hash, std::nullopt);

    // In its own place it is read.
    EXPECT_TRUE(s.scanner.fingerprintRemaining(uuid, drive.mountPoint(), std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, 1));
    EXPECT_EQ(s.catalog->file(uuid, "Jobs/clip.mov")->hash, Fingerprint::of(bytes(50'000, 1)));
}

// A card taken out while its scan fingerprints it, and another put in its
// place, is never read for it past the next look at the mount point (every 20
// files): an exFAT card tells its modification time as its change time, so a
// file of the same path, size and time passes for the card's. The listing
// written before stays, so the user is not told nothing was changed.
TEST(DriveScanner, AScanFingerprintsNoOtherVolumePutInTheCardsPlace) {
    TestVolumes::Volume card(Type::exfat);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    constexpr int files = 25;
    QStringList paths;
    std::vector<int64_t> mtimes;
    for (int i = 0; i < files; ++i) {
        paths << QString("DCIM/100TEST/IMG_%1.JPG").arg(i + 1, 4, 10, QChar('0'));
        put(mp, paths.back(), 5'000, i + 1);
        mtimes.push_back(ReadOnlyFile::info(mp + "/" + paths.back())->mtimeNs);
    }

    Scanning s;
    std::unique_ptr<TestVolumes::Volume> other;
    bool fingerprinting = false;
    WorkContext work;
    work.onStatus([&](const QString& text) {
        fingerprinting = fingerprinting || text.startsWith("Fingerprinting 1 of");
    });
    // Once the first file is fingerprinted, the card goes and another takes its place.
    work.onProgress([&](const WorkContext::Progress& p) {
        if (other || !fingerprinting || p.done < 1) return;
        ASSERT_TRUE(card.unmount());
        TestVolumes::Volume::Options at;
        at.at = mp;
        other = std::make_unique<TestVolumes::Volume>(Type::exfat, at);
        ASSERT_TRUE(other->ok()) << other->skipReason().toStdString();
        for (int i = 0; i < files; ++i) {
            const QString copy = other->mountPoint() + "/" + paths[i];
            put(other->mountPoint(), paths[i], 5'000, 100 + i);
            const timespec times[2] = {{mtimes[i] / 1'000'000'000, mtimes[i] % 1'000'000'000},
                                       {mtimes[i] / 1'000'000'000, mtimes[i] % 1'000'000'000}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    });
    DriveScanner::Options options = as(DriveRole::card);
    options.fingerprintCard = true;
    std::optional<DriveScanner::ScanError> error;
    try {
        s.scanner.scan(mp, options, work);
    } catch (const DriveScanner::ScanError& e) {
        error = e;
    }
    ASSERT_TRUE(other);
    ASSERT_TRUE(error) << "the scan fingerprinted another volume for the card to its end";
    EXPECT_EQ(error->kind(), DriveScanner::ScanError::Kind::driveGone);
    const std::vector<DriveRecord> drives = s.catalog->drives();
    ASSERT_EQ(drives.size(), 1u);
    const DriveRecord& drive = drives.front();
    EXPECT_EQ(error->description(), drive.name + " went away while Veskar was reading it.");
    EXPECT_TRUE(drive.readAt);
    EXPECT_EQ(s.catalog->file(drive.uuid, paths[0])->hash, Fingerprint::of(bytes(5'000, 1)));
    for (int i = 20; i < files; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        const std::optional<FileRecord> row = s.catalog->file(drive.uuid, paths[i]);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->hash, std::nullopt);
    }
}

TEST(DriveScanner, FingerprintRemainingOrderStopsAndWorkers) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
    const FolderAsDrive asDrive(mount.path(), "D");
    const struct {
        const char* path;
        qint64 size;
        int64_t mtimeSeconds;
    } files[] = {{"a.mov", 100, 1'700'000'300}, {"b.jpg", 300, 1'700'000'100}, {"c.wav", 200, 1'700'000'200},
                 {"d.mov", 400, 1'700'000'000}};
    for (const auto& f : files) {
        const QString path = mount.path() + "/" + f.path;
        put(mount.path(), f.path, f.size, int(f.size));
        timespec times[2] = {{f.mtimeSeconds, 0}, {f.mtimeSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
        s.catalog->upsertFile(CatalogRows::fileOnDisk("D", mount.path(), f.path, MediaRules::kind(f.path)));
    }
    s.catalog->refreshCounts("D");
    auto clear = [&] {
        for (const auto& f : files) s.catalog->clearHash("D", f.path);
    };
    // Byte progress as the model reads it from a work context: every report
    // after the one that starts the stretch.
    const auto toldBytes = [](const std::function<void(const DriveScanner::KnowProgress&)>& told) {
        WorkContext work;
        auto started = std::make_shared<bool>(false);
        work.onProgress([told, started](const WorkContext::Progress& p) {
            if (std::exchange(*started, true)) told({p.bytesDone, p.bytesTotal});
        });
        return work;
    };

    // The order shows in the byte figures: each file adds its own size.
    auto order = [&](std::optional<Date> since, std::optional<QSet<QString>> first) {
        clear();
        std::vector<int64_t> steps;
        int64_t last = 0;
        s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, since, std::nullopt, first, 1,
                                       toldBytes([&](const DriveScanner::KnowProgress& p) {
                                           if (p.doneBytes != last) steps.push_back(p.doneBytes - last);
                                           last = p.doneBytes;
                                       }));
        return steps;
    };
    EXPECT_EQ(order(std::nullopt, std::nullopt), (std::vector<int64_t>{100, 300, 200, 400}));  // by path
    EXPECT_EQ(order(std::nullopt, QSet<QString>{"c.wav"}), (std::vector<int64_t>{200, 400, 300, 100}));
    // Newest first; a file modified exactly at `since` is included.
    EXPECT_EQ(order(Date::fromUnix(1'700'000'100), std::nullopt), (std::vector<int64_t>{100, 200, 300}));

    // Empty selections do nothing and are complete.
    clear();
    int reads = 0;
    EXPECT_TRUE(s.scanner.fingerprintRemaining("D", mount.path(), QSet<MediaKind>{}, std::nullopt, std::nullopt,
                                               std::nullopt, 1, toldBytes([&](const DriveScanner::KnowProgress& p) {
                                                   ++reads;
                                                   EXPECT_EQ(p.percent(), 100);
                                               })));
    EXPECT_EQ(reads, 1);

    // Giving up while paused: nothing fingerprinted, false.
    {
        WorkContext work;
        std::atomic<bool> askedToPause{false};
        work.pauseWhen([&] { return askedToPause = true; });
        work.stopWhen([&] { return askedToPause.load(); });
        EXPECT_FALSE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt, std::nullopt,
                                                    std::nullopt, 1, work));
        EXPECT_TRUE(askedToPause);
    }
    EXPECT_EQ(s.catalog->drive("D")->filesHashed, 0);

    // Only photos: true once they are done though the drive is not.
    EXPECT_TRUE(s.scanner.fingerprintRemaining("D", mount.path(), QSet<MediaKind>{MediaKind::photo}, std::nullopt,
                                               std::nullopt, std::nullopt, 1));
    EXPECT_EQ(s.catalog->drive("D")->filesHashed, 1);

    // Four workers finish the drive; the drive row's counts agree.
    EXPECT_TRUE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, 4));
    EXPECT_EQ(s.catalog->drive("D")->filesHashed, 4);
    for (const auto& f : files) {
        EXPECT_EQ(s.catalog->file("D", f.path)->hash, Fingerprint::of(bytes(f.size, int(f.size)))) << f.path;
    }
    EXPECT_EQ((DriveScanner::KnowProgress{1, 3}).percent(), 33);

    // Told by a work context: a stop ends the work at the next file; progress
    // counts the chosen files and their bytes, the fingerprinted ones done first.
    clear();
    s.catalog->refreshCounts("D");
    {
        WorkLog log;
        log.stopAfter(2);
        EXPECT_FALSE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt, std::nullopt,
                                                    std::nullopt, 1, log.work));
        EXPECT_EQ(s.catalog->drive("D")->filesHashed, 2);
        EXPECT_TRUE(log.inOrder());
        EXPECT_EQ(log.reports.back().done, 2);
        EXPECT_EQ(log.names(), (QStringList{"a.mov", "b.jpg"}));
    }
    WorkLog log;
    EXPECT_TRUE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt, std::nullopt,
                                               std::nullopt, 4, log.work));
    EXPECT_TRUE(log.inOrder());
    EXPECT_EQ(log.reports.front(), (WorkContext::Progress{0, 4, 0, 1000, QString()}));
    EXPECT_EQ(log.work.progress().done, 4);
    EXPECT_EQ(log.work.progress().bytesDone, 1000);
}

// Fingerprints read wait to be stored together: a pause stores what was read
// before it, and a row a rescan replaced after its file was read does not take
// the fingerprint, nor does it count as done.
TEST(DriveScanner, FingerprintsWaitingToBeStoredKeepToTheirRows) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
    const FolderAsDrive asDrive(mount.path(), "D");
    for (const auto& [path, size] : {std::pair{"a.mov", 100}, std::pair{"b.mov", 200}, std::pair{"c.mov", 300}}) {
        put(mount.path(), path, size, size);
        s.catalog->upsertFile(CatalogRows::fileOnDisk("D", mount.path(), path));
    }
    s.catalog->refreshCounts("D");

    // Chosen files go largest first: c, b, a.
    int asked = 0;
    std::optional<QString> storedDuringPause;
    const auto pauseBeforeSecond = [&] {
        ++asked;
        if (asked == 3) storedDuringPause = s.catalog->file("D", "c.mov")->hash.value_or("none");
        return asked == 2;
    };
    bool rescanned = false;
    const auto rescanB = [&](const WorkContext::Progress& p) {
        if (p.bytesDone != 500 || rescanned) return;  // b has just been read
        rescanned = true;
        FileRecord b = *s.catalog->file("D", "b.mov");
        b.mtimeNs += 1;
        s.catalog->upsertFile(b);
    };
    WorkContext work;
    work.pauseWhen(pauseBeforeSecond);
    work.onProgress(rescanB);
    EXPECT_FALSE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt,
                                                QSet<QString>{"a.mov", "b.mov", "c.mov"}, std::nullopt, 1, work));
    EXPECT_EQ(storedDuringPause, Fingerprint::of(bytes(300, 300)));
    EXPECT_EQ(s.catalog->file("D", "a.mov")->hash, Fingerprint::of(bytes(100, 100)));
    EXPECT_EQ(s.catalog->file("D", "b.mov")->hash, std::nullopt);
    EXPECT_EQ(s.catalog->file("D", "c.mov")->hash, Fingerprint::of(bytes(300, 300)));
    EXPECT_EQ(s.catalog->drive("D")->filesHashed, 2);
}

// A stop while the drive is walked leaves the catalog as it was; a stop while
// its files are fingerprinted afterwards keeps the scan and what was fingerprinted.
TEST(DriveScanner, StopsOnRequestAndCountsFilesThenFingerprints) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    for (int i = 0; i < 6; ++i) put(mp, QString("Jobs/Day %1/clip%2.mov").arg(i / 3).arg(i), 1000 + i, i);
    Scanning s;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    {
        WorkLog log;
        log.stopAfter(2);
        EXPECT_THROW(s.scanner.scan(mp, options, log.work), WorkContext::Stopped);
        EXPECT_TRUE(log.inOrder());
        EXPECT_TRUE(s.catalog->drives().empty());
    }

    WorkLog log;
    log.stopAfter(2, true);
    const auto report = s.scanner.scan(mp, options, log.work);
    EXPECT_EQ(report.added, 6);
    EXPECT_EQ(report.hashed, 2);
    EXPECT_EQ(s.catalog->files(report.drive.uuid).size(), 6u);
    EXPECT_TRUE(log.inOrder());
    // The walk counts the files it finds and their bytes, naming the folders;
    // fingerprinting starts a stretch of its own over the files without one.
    const auto fingerprinting = std::find_if(log.reports.begin(), log.reports.end(),
                                             [](const WorkContext::Progress& p) { return p.bytesTotal > 0; });
    ASSERT_NE(fingerprinting, log.reports.end());
    const WorkContext::Progress walked = *(fingerprinting - 1);
    EXPECT_EQ(walked.done, 6);
    EXPECT_EQ(walked.bytesDone, 6 * 1000 + 15);
    EXPECT_EQ(*fingerprinting, (WorkContext::Progress{0, 6, 0, 6 * 1000 + 15, QString()}));
    EXPECT_EQ(log.reports.back().done, 2);
    EXPECT_TRUE(log.names().contains("Jobs/Day 1"));
    EXPECT_TRUE(log.names().contains("Jobs/Day 0/clip1.mov"));
}

// As many files are read at once as the medium suits: two on solid-state
// media, one otherwise.
TEST(DriveScanner, ReadersAtOnceByMedium) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
    const FolderAsDrive asDrive(mount.path(), "D");
    for (int i = 0; i < 6; ++i) {
        const QString name = QString("clip%1.mov").arg(i);
        put(mount.path(), name, 1000 + i, i);
        s.catalog->upsertFile(CatalogRows::fileOnDisk("D", mount.path(), name));
    }
    s.catalog->refreshCounts("D");

    const struct {
        MediumType medium;
        int readers;
    } media[] = {{MediumType::ssd, 2}, {MediumType::hdd, 1}, {MediumType::unknown, 1}};
    for (const auto& m : media) {
        const int readers = m.readers;
        SCOPED_TRACE(readers);
        EXPECT_EQ(DriveScanner::readersAtOnce(m.medium), readers);
        for (int i = 0; i < 6; ++i) s.catalog->clearHash("D", QString("clip%1.mov").arg(i));
        // Each worker asks whether to wait before each file: the first askers
        // are held until as many as the medium suits are in at once (the
        // fail-safe: 30 s), then every ask passes. Those that asked are the
        // threads that read the files.
        std::mutex lock;
        std::condition_variable arrived;
        int inside = 0, most = 0;
        bool met = false;
        std::set<std::thread::id> askers;
        const auto paused = [&] {
            std::unique_lock held(lock);
            askers.insert(std::this_thread::get_id());
            most = std::max(most, ++inside);
            if (inside >= readers) met = true;
            arrived.notify_all();
            arrived.wait_for(held, std::chrono::seconds(30), [&] { return met; });
            --inside;
            return false;
        };
        EXPECT_TRUE(s.scanner.fingerprintRemaining("D", mount.path(), std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, DriveScanner::readersAtOnce(m.medium), [&] {
                                                       WorkContext work;
                                                       work.pauseWhen(paused);
                                                       return work;
                                                   }()));
        EXPECT_EQ(most, readers);
        EXPECT_EQ(askers.size(), std::size_t(readers)) << "the files were read by another number of workers";
        EXPECT_EQ(s.catalog->drive("D")->filesHashed, 6);
    }
}

namespace {

// The bytes the calling thread has read through system calls so far.
int64_t bytesReadByThisThread() {
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

// A stop asked while a large file is read ends the read at its next chunk
// (an eject need not wait for the whole file): the file keeps no fingerprint,
// its turn is not counted, and the stop is no failure passed over.
TEST(DriveScanner, AStopEndsFingerprintingWithinTheFileBeingRead) {
    TestVolumes::Volume drive(Type::ext4, {.sizeMiB = 48});
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    constexpr qint64 size = 24 * 1024 * 1024;  // six chunks
    put(mp, "Jobs/clip.mov", size, 7);
    Scanning s;
    const QString uuid = s.scan(mp, as(DriveRole::working)).drive.uuid;
    ASSERT_FALSE(s.catalog->file(uuid, "Jobs/clip.mov")->hash);

    // The stop check, asked with the file open (after its first chunk), holds
    // the read until the test has asked for the stop, then tells of it.
    std::mutex lock;
    std::condition_variable told;
    bool held = false, release = false, finished = false;
    int64_t readWhenHeld = -1;
    WorkContext work;
    work.stopWhen([&] {
        if (ReadOnlyFile::openFiles(mp) == 0) return false;
        std::unique_lock l(lock);
        held = true;
        readWhenHeld = bytesReadByThisThread();
        told.notify_all();
        told.wait(l, [&] { return release; });
        return true;  // the stop asked meanwhile
    });
    LogCatcher logs;
    std::optional<bool> complete;
    int64_t readAfterHeld = -1;
    std::thread fingerprinting([&] {
        complete = s.scanner.fingerprintRemaining(uuid, mp, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                  1, work);
        const int64_t readAtEnd = bytesReadByThisThread();
        std::lock_guard l(lock);
        readAfterHeld = readAtEnd - readWhenHeld;
        finished = true;
        told.notify_all();
    });
    {
        std::unique_lock l(lock);
        told.wait(l, [&] { return held || finished; });
        EXPECT_TRUE(held) << "the read never asked whether to stop";
        work.requestStop();
        release = true;
        told.notify_all();
        told.wait(l, [&] { return finished; });
    }
    fingerprinting.join();

    EXPECT_EQ(complete, false);
    EXPECT_GE(readWhenHeld, 0);
    EXPECT_LT(readAfterHeld, size / 6) << "the rest of the file was read after the stop";
    EXPECT_EQ(ReadOnlyFile::openFiles(mp), 0);
    EXPECT_EQ(s.catalog->file(uuid, "Jobs/clip.mov")->hash, std::nullopt);
    EXPECT_EQ(s.catalog->drive(uuid)->filesHashed, 0);
    EXPECT_EQ(work.progress().done, 0);
    EXPECT_EQ(work.progress().bytesDone, 0);
    EXPECT_EQ(logs.count("veskar.drives", QtWarningMsg, "passed over"), 0);

    // So does a stop while a scan fingerprints what it found.
    s.catalog->clearHash(uuid, "Jobs/clip.mov");
    held = release = finished = false;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    WorkContext scanWork;
    scanWork.stopWhen([&] {
        if (ReadOnlyFile::openFiles(mp) == 0) return false;
        std::unique_lock l(lock);
        held = true;
        told.notify_all();
        told.wait(l, [&] { return release; });
        return true;
    });
    std::optional<DriveScanner::Report> report;
    std::thread scanning([&] {
        report = s.scanner.scan(mp, options, scanWork);
        std::lock_guard l(lock);
        finished = true;
        told.notify_all();
    });
    {
        std::unique_lock l(lock);
        told.wait(l, [&] { return held || finished; });
        EXPECT_TRUE(held) << "the scan's read never asked whether to stop";
        release = true;
        told.notify_all();
        told.wait(l, [&] { return finished; });
    }
    scanning.join();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->hashed, 0);
    EXPECT_EQ(s.catalog->file(uuid, "Jobs/clip.mov")->hash, std::nullopt);
}
