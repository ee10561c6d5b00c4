// Scans of real volumes: cards and drives, second scans, unreadable folders,
// volumes that go away, and fingerprinting a drive's files.
#include "VeskarCore/Drives/DriveScanner.h"

#include "Support/CatalogRows.h"
#include "Support/ChangeInPlace.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Files/WorkLog.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace {

using Type = TestVolumes::Volume::Type;

QByteArray bytes(qint64 size, int seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) b[i] = char((i * 131 + seed * 7919) >> 3);
    return b;
}

QByteArray put(const QString& root, const QString& rel, qint64 size, int seed = 1) {
    const QString path = root + "/" + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    const QByteArray content = bytes(size, seed);
    f.write(content);
    return content;
}

QStringList paths(const std::vector<FileRecord>& rows) {
    QStringList out;
    for (const FileRecord& r : rows) out << r.path;
    return out;
}

const FileRecord* row(const std::vector<FileRecord>& rows, const QString& path) {
    for (const FileRecord& r : rows) {
        if (r.path == path) return &r;
    }
    return nullptr;
}

// A catalog in a private folder and a scanner recording its status texts.
struct Scanning {
    QTemporaryDir dir;
    std::unique_ptr<Catalog> catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
    DriveScanner scanner{*catalog};
    QStringList texts;
    DriveScanner::Report scan(const QString& mountPoint, DriveScanner::Options options) {
        texts.clear();
        WorkContext work;
        work.onStatus([this](const QString& t) { texts << t; });
        return scanner.scan(mountPoint, options, work);
    }
};

DriveScanner::Options as(DriveRole role) {
    DriveScanner::Options o;
    o.role = role;
    o.fingerprintCard = false;
    return o;
}

}  // namespace

TEST(DriveScanner, CardScanJudgesFilesAndASecondScanWritesNothing) {
    for (const Type type : {Type::ext4, Type::exfat}) {
        SCOPED_TRACE(type == Type::ext4 ? "ext4 card" : "exFAT card");
        TestVolumes::Volume card(type);
        if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
        const QString mp = card.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 300'000, 1);
        put(mp, "DCIM/100TEST/IMG_0001.CR3", 400'000, 2);
        put(mp, "DCIM/100TEST/IMG_0002.JPG", 300'000, 3);
        put(mp, "DCIM/100TEST/MVI_0003.MP4", 500'000, 4);
        put(mp, "DCIM/100TEST/EMPTY.JPG", 0);
        put(mp, "MISC/notes.xyz", 10);
        put(mp, ".Spotlight-V100/store", 20);
        put(mp, "System Volume Information/IndexerVolumeGuid", 30);

        Scanning s;
        int listed = -1;
        auto options = as(DriveRole::card);
        options.listed = [&](int n) { listed = n; };
        const auto first = s.scan(mp, options);
        const QString name = first.drive.name;
        EXPECT_EQ(s.texts, QStringList({"Indexing " + name + QString::fromUtf8("\u2026"),
                                        QString::fromUtf8("Sorting originals from proxies and sidecars\u2026"),
                                        QString::fromUtf8("Reading 4 files on the card\u2026")}));
        EXPECT_EQ(listed, 6);
        EXPECT_EQ(first.added, 6);
        EXPECT_EQ(first.folders, 3);  // DCIM, DCIM/100TEST, MISC; not lost+found nor the system folder
        EXPECT_EQ(first.originals, 4);
        EXPECT_EQ(first.notCounted, 2);
        EXPECT_EQ(first.skipped, 0);
        EXPECT_EQ(first.hashed, 0);
        EXPECT_EQ(first.drive.role, DriveRole::card);
        EXPECT_EQ(first.drive.filesTotal, 4);  // the files that count

        const auto rows = s.catalog->files(first.drive.uuid);
        ASSERT_EQ(rows.size(), 6u) << paths(rows).join(", ").toStdString();
        const FileRecord* empty = row(rows, "DCIM/100TEST/EMPTY.JPG");
        ASSERT_NE(empty, nullptr);
        EXPECT_FALSE(empty->counts);
        EXPECT_EQ(empty->reason, "Empty file (0 bytes): nothing in it to back up");
        EXPECT_FALSE(row(rows, "MISC/notes.xyz")->counts);
        const FileRecord* jpg = row(rows, "DCIM/100TEST/IMG_0001.JPG");
        const FileRecord* raw = row(rows, "DCIM/100TEST/IMG_0001.CR3");
        ASSERT_TRUE(jpg && raw && jpg->capture && jpg->camera);
        EXPECT_EQ(raw->capture, jpg->capture);  // the raw twin is described from its JPEG
        EXPECT_EQ(raw->camera, jpg->camera);
        EXPECT_EQ(s.catalog->folders(first.drive.uuid), QStringList({"DCIM", "DCIM/100TEST", "MISC"}));

        const int64_t changes = s.catalog->changes(first.drive.uuid);
        const auto second = s.scan(mp, options);
        EXPECT_EQ(s.catalog->changes(first.drive.uuid), changes) << "a second scan wrote a file row or folder";
        EXPECT_EQ(second.unchanged, 6);
        EXPECT_EQ(second.added + second.changed + second.removed, 0);
        EXPECT_EQ(second.originals, 4);
        EXPECT_EQ(s.texts.size(), 2) << "capture times kept from the catalog are not read again";
        EXPECT_EQ(s.catalog->files(first.drive.uuid), rows);
    }
}

TEST(DriveScanner, WorkingDriveCountsEverythingAndFingerprints) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    const QByteArray clip = put(mp, "Jobs/Day 1/clip.mov", 200'000, 5);
    put(mp, "Jobs/empty.txt", 0);
    put(mp, ".hidden", 10);
    put(mp, "Lost.Dir/kept.bin", 10);
    ASSERT_EQ(::symlink("Jobs", QFile::encodeName(mp + "/link to jobs").constData()), 0);

    Scanning s;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    const auto first = s.scan(mp, options);
    const QString uuid = first.drive.uuid;
    EXPECT_EQ(s.texts.last(), QString::fromUtf8("Fingerprinting 1 of 2\u2026"));
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.originals, 2);  // a zero-byte file counts on a drive
    EXPECT_EQ(first.hashed, 2);
    EXPECT_EQ(first.folders, 2);
    EXPECT_EQ(first.drive.filesHashed, 2);
    EXPECT_EQ(s.catalog->folders(uuid), QStringList({"Jobs", "Jobs/Day 1"}));
    auto rows = s.catalog->files(uuid);
    EXPECT_EQ(paths(rows), QStringList({"Jobs/Day 1/clip.mov", "Jobs/empty.txt"}));
    EXPECT_EQ(row(rows, "Jobs/Day 1/clip.mov")->hash, Fingerprint::of(clip));

    // A birth time that differs from the stored one is a different file; a row
    // without one takes it and stays unchanged.
    FileRecord moved = *row(rows, "Jobs/Day 1/clip.mov");
    FileRecord noBirth = *row(rows, "Jobs/empty.txt");
    if (!moved.born) GTEST_SKIP() << "this kernel gives no birth times on ext4";
    moved.born = moved.born->addingSeconds(100);
    noBirth.born.reset();
    s.catalog->upsertFile(moved);
    s.catalog->upsertFile(noBirth);
    // While the scan runs, a copy catalogues a folder and the user changes the role.
    options = as(DriveRole::working);
    options.walked = [&] {
        s.catalog->replaceFolders(uuid, s.catalog->folders(uuid) << "Copied");
        s.catalog->setRole(uuid, DriveRole::backup);
    };
    const auto second = s.scan(mp, options);
    EXPECT_EQ(second.changed, 1);
    EXPECT_EQ(second.unchanged, 1);
    EXPECT_EQ(second.drive.role, DriveRole::backup);
    rows = s.catalog->files(uuid);
    EXPECT_EQ(row(rows, "Jobs/Day 1/clip.mov")->hash, std::nullopt);  // a changed file loses its fingerprint
    EXPECT_TRUE(row(rows, "Jobs/empty.txt")->born.has_value());
    EXPECT_EQ(s.catalog->folders(uuid), QStringList({"Copied", "Jobs", "Jobs/Day 1"}));

    // Removed files go; removing the drive during a scan cancels it.
    ASSERT_TRUE(QFile::remove(mp + "/Jobs/empty.txt"));
    EXPECT_EQ(s.scan(mp, as(DriveRole::working)).removed, 1);
    options.walked = [&] { s.catalog->removeDrive(uuid); };
    try {
        s.scan(mp, options);
        ADD_FAILURE() << "removing the drive must cancel the scan";
    } catch (const DriveScanner::Cancelled& e) {
        // A scan error of its own kind, which callers tell from a drive that went away.
        EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::removed);
        EXPECT_EQ(e.description(), "The drive was removed from Veskar while it was being scanned; nothing was written.");
    }
    EXPECT_EQ(s.catalog->drive(uuid), std::nullopt);

    // A read of a drive the catalog must record, started after it was forgotten, writes nothing back.
    DriveScanner::Options recorded = as(DriveRole::working);
    recorded.onlyRecorded = true;
    EXPECT_THROW(s.scan(mp, recorded), DriveScanner::Cancelled);
    EXPECT_EQ(s.catalog->drive(uuid), std::nullopt);
    EXPECT_TRUE(s.catalog->files(uuid).empty());
}

// Bytes changed in place with the times put back keep a file's size, times and
// birth time, but not its change time: a rescan counts it as changed and takes
// its fingerprint away. A row without a change time (from an older catalog)
// takes the one found and keeps its fingerprint.
TEST(DriveScanner, AFileChangedInPlaceWithItsTimesPutBackLosesItsFingerprint) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    put(mp, "Clips/A.MP4", 100'000, 1);
    put(mp, "Clips/B.MP4", 100'000, 2);
    Scanning s;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    const auto first = s.scan(mp, options);
    ASSERT_EQ(first.hashed, 2);
    const QString uuid = first.drive.uuid;
    const FileRecord a = *s.catalog->file(uuid, "Clips/A.MP4");
    ASSERT_TRUE(a.hash && a.ctimeNs);
    FileRecord older = *s.catalog->file(uuid, "Clips/B.MP4");
    older.ctimeNs.reset();
    s.catalog->upsertFile(older);

    ASSERT_TRUE(changeInPlace(mp + "/Clips/A.MP4", 500));
    const auto facts = ReadOnlyFile::info(mp + "/Clips/A.MP4");
    ASSERT_TRUE(facts);
    ASSERT_EQ(facts->size, a.size);
    ASSERT_EQ(facts->mtimeNs, a.mtimeNs);
    ASSERT_NE(facts->ctimeNs, *a.ctimeNs);

    const auto second = s.scan(mp, as(DriveRole::working));
    EXPECT_EQ(second.changed, 1);
    EXPECT_EQ(second.unchanged, 1);
    const auto changed = s.catalog->file(uuid, "Clips/A.MP4");
    EXPECT_EQ(changed->hash, std::nullopt);
    EXPECT_EQ(changed->ctimeNs, facts->ctimeNs);
    const auto adopted = s.catalog->file(uuid, "Clips/B.MP4");
    EXPECT_EQ(adopted->hash, older.hash);
    EXPECT_EQ(adopted->ctimeNs, ReadOnlyFile::info(mp + "/Clips/B.MP4")->ctimeNs);

    const auto again = s.scanner.fingerprint(*changed, mp);
    ASSERT_TRUE(again);
    EXPECT_NE(again, a.hash);
    EXPECT_EQ(again, Fingerprint::ofFile(mp + "/Clips/A.MP4", std::nullopt));
}

TEST(DriveScanner, CardGoingAwayMidScanWritesNoFileRow) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another card mounted in its place" : "card unmounted");
        TestVolumes::Volume card(Type::ext4);
        if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
        const QString mp = card.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
        std::unique_ptr<TestVolumes::Volume> other;

        Scanning s;
        auto options = as(DriveRole::card);
        options.walked = [&] {
            ASSERT_TRUE(card.unmount());
            if (another) {
                TestVolumes::Volume::Options at;
                at.at = mp;
                other = std::make_unique<TestVolumes::Volume>(Type::ext4, at);
                ASSERT_TRUE(other->ok()) << other->skipReason().toStdString();
            }
        };
        try {
            s.scan(mp, options);
            ADD_FAILURE() << "the scan went on without its card";
        } catch (const DriveScanner::ScanError& e) {
            EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::driveGone);
            EXPECT_EQ(e.description(), e.drive() + " went away while Veskar was reading it. Nothing was changed in "
                                                   "what Veskar remembers about it.");
        }
        for (const DriveRecord& d : s.catalog->drives()) EXPECT_TRUE(s.catalog->files(d.uuid).empty());
    }
}

// The unreadable folders are real permissions, so this part runs as an
// unprivileged user in a child process; the child reports what it saw on a pipe.
TEST(DriveScanner, UnreadableFoldersAsAnUnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
    // Mounted where the unprivileged user can reach it.
    QTemporaryDir reachable(QDir::tempPath() + "/veskar-unreadable-XXXXXX");
    ASSERT_EQ(::chmod(QFile::encodeName(reachable.path()).constData(), 0755), 0);
    TestVolumes::Volume::Options at;
    at.at = reachable.path() + "/FAKE_LOCKED";
    at.name = "FAKE_LOCKED";
    TestVolumes::Volume card(Type::ext4, at);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    // Without udev links the volume's UUID is read from the device itself, as
    // it is for a user whose card reader gives them access to it.
    ASSERT_EQ(::chmod(QFile::encodeName(card.device()).constData(), 0644), 0);
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
    put(mp, "DCIM/LOCKED/IMG_0100.JPG", 50'000);
    put(mp, "DCIM/LOCKED/IMG_0101.JPG", 50'000);

    Scanning s;
    const auto first = s.scan(mp, as(DriveRole::card));  // as root: everything is read
    const QString uuid = first.drive.uuid;
    const auto lockedBefore = s.catalog->filesUnder(uuid, "DCIM/LOCKED");
    ASSERT_EQ(lockedBefore.size(), 2u);
    const QString catalogPath = s.catalog->path();
    s.catalog.reset();

    ASSERT_EQ(::chmod(QFile::encodeName(mp + "/DCIM/LOCKED").constData(), 0), 0);
    for (const QString& p : {s.dir.path(), catalogPath, catalogPath + "-wal", catalogPath + "-shm"}) {
        [[maybe_unused]] const int ignored = ::chown(QFile::encodeName(p).constData(), 65534, 65534);
    }

    // Runs `work` as nobody; gives what it wrote.
    auto asNobody = [](const std::function<QString()>& work) -> std::string {
        int fds[2];
        if (::pipe(fds) != 0) return std::string("no pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            QString out;
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0) {
                out = "could not become nobody";
            } else {
                try {
                    out = work();
                } catch (const std::exception& e) {
                    out = QString("threw: ") + e.what();
                }
            }
            const QByteArray b = out.toUtf8();
            [[maybe_unused]] const ssize_t n = ::write(fds[1], b.constData(), b.size());
            ::_exit(0);
        }
        ::close(fds[1]);
        QByteArray got;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, n);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return got.toStdString();
    };

    // One scan as nobody: its counts, or the scan error's text.
    auto scanAsNobody = [&](DriveRole role) {
        return asNobody([&] {
            Catalog catalog(catalogPath);
            DriveScanner scanner(catalog);
            try {
                const auto r = scanner.scan(mp, as(role));
                return QString("skipped %1 removed %2 unchanged %3").arg(r.skipped).arg(r.removed).arg(r.unchanged);
            } catch (const DriveScanner::ScanError& e) {
                return e.description();
            }
        });
    };

    // A card: the folder becomes a row that counts; the rows below it stay.
    EXPECT_EQ(scanAsNobody(DriveRole::card), "skipped 1 removed 0 unchanged 1");

    // A working drive: the scan fails and says which folder.
    const QString name = first.drive.name;
    EXPECT_EQ(scanAsNobody(DriveRole::working),
              QString("Couldn't read the folder DCIM/LOCKED on " + name +
                      " (Permission denied). Nothing was changed in what Veskar remembers about " + name + ".")
                  .toStdString());

    // The top folder unreadable: any scan fails, naming it "at the top of".
    ASSERT_EQ(::chmod(QFile::encodeName(mp).constData(), 0), 0);
    const std::string atTop = scanAsNobody(DriveRole::card);
    ::chmod(QFile::encodeName(mp).constData(), 0755);
    ::chmod(QFile::encodeName(mp + "/DCIM/LOCKED").constData(), 0755);
    EXPECT_EQ(atTop.rfind(QString("Couldn't read the folder at the top of " + name + " (Permission denied).")
                              .toStdString(),
                          0),
              0u)
        << atTop;

    Catalog catalog(catalogPath);
    const FileRecord* folderRow = nullptr;
    const auto rows = catalog.files(uuid);
    folderRow = row(rows, "DCIM/LOCKED");
    ASSERT_NE(folderRow, nullptr);
    EXPECT_TRUE(folderRow->counts);
    EXPECT_EQ(folderRow->reason, QString("Couldn't read this folder on the card"));
    EXPECT_EQ(folderRow->size, 0);
    EXPECT_EQ(folderRow->camera, "Unknown camera");
    EXPECT_EQ(catalog.filesUnder(uuid, "DCIM/LOCKED").size(), 2u);  // kept as they were
    for (const FileRecord& before : lockedBefore) EXPECT_EQ(*row(rows, before.path), before);
}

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
}

TEST(DriveScanner, FingerprintRemainingOrderStopsAndWorkers) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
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

// A new volume's role is guessed from what sits at its top, whatever the
// removable flag says, and a scan without a role takes that guess.
TEST(DriveScanner, RoleGuessAndCameraMediaLookOfAVolume) {
    const struct {
        const char* what;
        QStringList folders;
        DriveRole role;
    } cases[] = {
        {"camera folders only", {"DCIM/100TEST"}, DriveRole::card},
        {"a Sony card", {"PRIVATE/M4ROOT/CLIP"}, DriveRole::card},
        {"camera folders beside folders of its own", {"DCIM/100TEST", "Edits"}, DriveRole::unassigned},
        {"the classic layout", {"2024/Client work/Acme"}, DriveRole::unassigned},
        {"nothing at all", {}, DriveRole::unassigned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestVolumes::Volume volume(Type::ext4);
        if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
        const QString mp = volume.mountPoint();
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir(mp).mkpath(folder));
        const bool card = c.role == DriveRole::card;
        for (const bool removable : {false, true}) {
            EXPECT_EQ(DriveScanner::guessRole(mp, removable), c.role) << "removable " << removable;
            EXPECT_EQ(DriveScanner::looksLikeCameraMedia(mp, removable), card) << "removable " << removable;
        }
        Scanning s;
        DriveScanner::Options guessed;
        guessed.fingerprintCard = false;
        EXPECT_EQ(s.scan(mp, guessed).drive.role, c.role);
    }
}

// On a card, files of an unknown kind below 256 KiB and empty files do not
// count; from the limit on, an unknown file counts to be safe.
TEST(DriveScanner, SmallAndEmptyFilesOnACard) {
    TestVolumes::Volume card(Type::ext4);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 300'000, 1);
    put(mp, "DCIM/100TEST/EMPTY.MP4", 0);
    put(mp, "MISC/below.xyz", 262'143, 2);
    put(mp, "MISC/limit.xyz", 262'144, 3);
    put(mp, "MISC/tiny.xyz", 1, 4);

    Scanning s;
    const auto report = s.scan(mp, as(DriveRole::card));
    const auto rows = s.catalog->files(report.drive.uuid);
    const QString smallReason = "A small file of a type Veskar doesn't know: not a photo, video or audio file";
    const struct {
        const char* path;
        bool counts;
        std::optional<QString> reason;
    } expected[] = {
        {"DCIM/100TEST/EMPTY.MP4", false, QString("Empty file (0 bytes): nothing in it to back up")},
        {"MISC/below.xyz", false, smallReason},
        {"MISC/tiny.xyz", false, smallReason},
    };
    for (const auto& e : expected) {
        const FileRecord* r = row(rows, e.path);
        ASSERT_NE(r, nullptr) << e.path;
        EXPECT_EQ(r->counts, e.counts) << e.path;
        EXPECT_EQ(r->reason, e.reason) << e.path;
    }
    const FileRecord* limit = row(rows, "MISC/limit.xyz");
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->counts);
    EXPECT_EQ(limit->reason, QString("Veskar doesn't know this type of file, so it counts it to be safe"));
    EXPECT_TRUE(row(rows, "DCIM/100TEST/IMG_0001.JPG")->counts);
}

// As many files are read at once as the medium suits: two on solid-state
// media, one otherwise.
TEST(DriveScanner, ReadersAtOnceByMedium) {
    QTemporaryDir mount;
    Scanning s;
    s.catalog->upsertDrive(CatalogRows::drive("D", "Drive"));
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
        // Each worker asks whether to wait before each file; the first askers
        // wait for one another (the fail-safe: 30 s) and the first lingers, so
        // every worker running shows up at the same time.
        std::atomic<int> inside{0}, most{0};
        std::atomic<bool> met{false};
        const auto paused = [&] {
            const int now = ++inside;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!met && inside < readers && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!met.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
        EXPECT_EQ(s.catalog->drive("D")->filesHashed, 6);
    }
}

// A drive whose file system was damaged (a folder's block overwritten while it
// was unmounted): the scan stops naming the folder and says the drive needs a
// repair, with the program for its type; a folder refused for its permissions
// asks for no repair.
TEST(DriveScanner, ADamagedFileSystemIsSaidToNeedARepairAndHow) {
    TestVolumes::Volume::Options o;
    o.name = "FAKE_DAMAGED";
    TestVolumes::Volume v(Type::ext4, o);
    if (!v.ok()) GTEST_SKIP() << v.skipReason().toStdString();
    put(v.mountPoint(), "Footage/A001.MOV", 4096);
    put(v.mountPoint(), "Notes/a.txt", 10);
    ASSERT_TRUE(v.unmount());
    QProcess zap;
    zap.start("debugfs", {"-w", "-R", "zap_block -f /Footage -p 255 0", v.device()});
    ASSERT_TRUE(zap.waitForFinished(30000));
    ASSERT_EQ(zap.exitCode(), 0) << zap.readAllStandardError().toStdString();
    ASSERT_TRUE(v.remount());

    Scanning s;
    try {
        s.scan(v.mountPoint(), as(DriveRole::working));
        FAIL() << "a damaged folder was read";
    } catch (const DriveScanner::ScanError& e) {
        EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::cannotList);
        EXPECT_EQ(e.folder(), "Footage");
        const QString text = e.description();
        EXPECT_TRUE(text.startsWith("Couldn't read the folder Footage on FAKE_DAMAGED (")) << text.toStdString();
        EXPECT_TRUE(text.contains(DriveScanner::ScanError::repairAdvice("FAKE_DAMAGED", "ext4"))) << text.toStdString();
        EXPECT_TRUE(text.contains("sudo fsck.ext4 <its device>")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Nothing was changed in what Veskar remembers about FAKE_DAMAGED.")) << text.toStdString();
    }
    EXPECT_TRUE(s.catalog->drives().empty()) << "nothing was written";

    const struct {
        int error;
        const char* fileSystem;
        const char* program;  // none: no repair is asked for
    } cases[] = {
        {EIO, "exfat", "fsck.exfat"}, {EIO, "fuseblk.exfat", "fsck.exfat"}, {EUCLEAN, "vfat", "fsck.vfat"},
        {EBADMSG, "", "fsck"},        {EACCES, "exfat", nullptr},            {0, "ext4", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = DriveScanner::ScanError::cannotList("DCIM", "Card A", c.error, c.fileSystem).description();
        EXPECT_EQ(text.contains("needs a repair"), c.program != nullptr) << text.toStdString();
        if (c.program) {
            EXPECT_TRUE(text.contains(QString("sudo ") + c.program + " <its device>")) << text.toStdString();
        }
    }
}
