#include "Check2TestFiles.h"
#include "HeldReads.h"
#include "Support/LogCatcher.h"
#include "Support/ChangeInPlace.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using Kind = Check2Result::Project::Kind;

using namespace Check2TestFiles;

const Check2Result::Project* find(const Check2Result& r, const QString& path) {
    for (const auto& p : r.projects) {
        if (p.path == path) return &p;
    }
    return nullptr;
}

QStringList paths(const Check2Result& r) {
    QStringList out;
    for (const auto& p : r.projects) out << p.path;
    return out;
}

// A working drive and backup drives, each a private ext4 volume, and a real catalog.
struct BackupBench {
    QTemporaryDir tmp;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<TestVolumes::Volume> work, a, b;
    QString skip;

    explicit BackupBench(int backups = 2) {
        std::vector<std::pair<std::unique_ptr<TestVolumes::Volume>*, const char*>> wanted{{&work, "FAKE_WORK"}};
        if (backups >= 1) wanted.push_back({&a, "FAKE_BACKUP_A"});
        if (backups >= 2) wanted.push_back({&b, "FAKE_BACKUP_B"});
        for (auto& [volume, name] : wanted) {
            TestVolumes::Volume::Options o;
            o.name = name;
            *volume = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4, o);
            if (!(*volume)->ok()) {
                skip = (*volume)->skipReason();
                return;
            }
        }
        catalog = std::make_unique<Catalog>(tmp.path() + "/catalog.sqlite");
    }

    // Reads the volume into the catalog in the role, fingerprinting every file when asked.
    QString scan(const TestVolumes::Volume& v, DriveRole role, bool fingerprints) {
        DriveScanner scanner(*catalog);
        DriveScanner::Options o;
        o.role = role;
        o.fingerprintAll = fingerprints;
        o.fingerprintCard = false;
        return scanner.scan(v.mountPoint(), o).drive.uuid;
    }
};

#define NEED_BENCH(bench) \
    if (!(bench).skip.isEmpty()) GTEST_SKIP() << (bench).skip.toStdString()

const QString shoot1 = "2024/Client work/Acme/2024-05-01 Shoot";
const QString shoot2 = "2024/Client work/Acme/2024-05-02 Other";

}  // namespace

TEST(BackupCheck, ProjectsAreJudgedByFingerprintAndACopyWithOtherBytesDoesNotCount) {
    BackupBench s;
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint(), b = s.b->mountPoint();
    put(w, shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    put(w, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    put(w, shoot2 + "/Photo/x.jpg", bytes("x", 1100));
    put(w, shoot2 + "/Photo/y.jpg", bytes("y", 1200));
    put(w, shoot2 + "/Photo/z.jpg", bytes("z", 1300));
    put(w, "2024/Client work/Acme/Misc/notes.txt", bytes("n", 500));
    put(w, "loose.txt", bytes("l", 200));

    put(a, shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    put(a, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    put(a, shoot2 + "/Photo/x.jpg", bytes("x", 1100));
    put(a, shoot2 + "/Photo/y.jpg", bytes("Y", 1200));  // same size and path, other bytes
    put(a, "2024/Client work/Acme/Misc/notes.txt", bytes("N", 500));
    put(b, "Archive/c.mov", bytes("c", 3000));  // a copy under another name counts too

    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);
    const QString bUUID = s.scan(*s.b, DriveRole::backup, true);

    const Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(r.working, "FAKE_WORK");
    EXPECT_EQ(r.workingUUID, workUUID);
    EXPECT_TRUE(r.workingPluggedIn);
    ASSERT_EQ(r.backups.size(), 2u);
    EXPECT_EQ(r.backups[0], (Check2Result::Backup{"FAKE_BACKUP_A", aUUID, true, s.catalog->drive(aUUID)->lastSeen, 5, 5}));
    EXPECT_EQ(r.backups[1].name, "FAKE_BACKUP_B");
    EXPECT_TRUE(r.unread.isEmpty());
    EXPECT_EQ(paths(r), (QStringList{"", "2024/Client work/Acme", shoot1, shoot2}));

    const auto* top = find(r, "");
    EXPECT_EQ(top->name, "(top level)");
    EXPECT_EQ(top->kind, Kind::other);
    EXPECT_EQ(top->why, "Not backed up");
    EXPECT_EQ(top->newFiles, 1);

    const auto* client = find(r, "2024/Client work/Acme");
    EXPECT_EQ(client->kind, Kind::client);
    EXPECT_EQ(client->status, Status::red);
    EXPECT_EQ(client->changedFiles, 1);  // the path is on a backup, with other bytes
    EXPECT_EQ(client->why, "Not backed up");

    const auto* green = find(r, shoot1);
    EXPECT_EQ(green->name, "2024-05-01 Shoot");
    EXPECT_EQ(green->kind, Kind::shoot);
    EXPECT_EQ(green->status, Status::green);
    EXPECT_EQ(green->files, 2);
    EXPECT_EQ(green->size, 4000);
    EXPECT_EQ(green->backedUpTo, QStringList{"FAKE_BACKUP_A"});
    EXPECT_EQ(green->partlyOn, (QStringList{"FAKE_BACKUP_A", "FAKE_BACKUP_B"}));
    EXPECT_EQ(green->sameFolderOn, (std::map<QString, QString>{{"FAKE_BACKUP_A", shoot1}}));
    EXPECT_FALSE(green->why);
    const auto newest = ReadOnlyFile::info(w + "/" + shoot1 + "/Footage/c.mov");
    EXPECT_NEAR(green->lastChanged->unixSeconds(), std::max(newest->mtimeNs, ReadOnlyFile::info(w + "/" + shoot1 + "/Photo/a.jpg")->mtimeNs) / 1e9, 1e-6);

    const auto* partly = find(r, shoot2);
    EXPECT_EQ(partly->status, Status::red);
    EXPECT_EQ(partly->why, "1 new file and 1 changed file since last backup");
    EXPECT_EQ(partly->notBackedUp, (QStringList{shoot2 + "/Photo/y.jpg", shoot2 + "/Photo/z.jpg"}));
    EXPECT_TRUE(partly->backedUpTo.isEmpty());
    EXPECT_EQ(partly->partlyOn, QStringList{"FAKE_BACKUP_A"});
    EXPECT_EQ(r.missingCount(), 3);

    // An unchanged catalog and the same drives give the same answer.
    Check2Result again = Check2::run(*s.catalog, workUUID);
    again.checkedAt = r.checkedAt;
    EXPECT_EQ(again, r);

    // The copy on A touched since it was catalogued: not a copy while A is plugged in ...
    touch(a + "/" + shoot1 + "/Photo/a.jpg", -60);
    Check2Result touched = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(find(touched, shoot1)->status, Status::red);
    EXPECT_EQ(find(touched, shoot1)->why, "1 changed file since last backup");
    EXPECT_EQ(find(touched, shoot1)->backedUpTo, QStringList{});

    // ... while unplugged, the catalog's word counts.
    ASSERT_TRUE(s.a->unmount());
    Check2Result unplugged = Check2::run(*s.catalog, workUUID);
    EXPECT_FALSE(unplugged.backups[0].pluggedIn);
    EXPECT_TRUE(unplugged.backups[1].pluggedIn);
    EXPECT_EQ(find(unplugged, shoot1)->status, Status::green);
}

// A backup copy changed in place with its times put back reads as catalogued
// but for its change time: while its drive is plugged in it is not the copy
// that was fingerprinted, and the project is not backed up on it.
TEST(BackupCheck, ACopyChangedInPlaceOnAPluggedInBackupDoesNotCount) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    put(w, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    put(a, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);
    ASSERT_TRUE(s.catalog->file(aUUID, shoot1 + "/Footage/c.mov")->ctimeNs);
    ASSERT_EQ(find(Check2::run(*s.catalog, workUUID), shoot1)->status, Status::green);

    ASSERT_TRUE(changeInPlace(a + "/" + shoot1 + "/Footage/c.mov", 100));
    const Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(find(r, shoot1)->status, Status::red);
    EXPECT_EQ(find(r, shoot1)->backedUpTo, QStringList{});
    EXPECT_EQ(find(r, shoot1)->notBackedUp, QStringList{shoot1 + "/Footage/c.mov"});
}

// A backup copy replaced by another file of the same size and times, its row
// holding no change time (a catalog from before change times were kept; a
// drive whose file system keeps none): only its birth time shows it is not the
// file fingerprinted, and while its drive is plugged in it is no copy, neither
// for the backup check nor for a card's files.
TEST(BackupCheck, ACopyReplacedKeepingItsSizeAndTimesDoesNotCount) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    const QString clip = shoot1 + "/Footage/c.mov";
    put(w, clip, bytes("c", 3000));
    put(a, clip, bytes("c", 3000));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);
    FileRecord row = *s.catalog->file(aUUID, clip);
    ASSERT_TRUE(row.born);
    row.ctimeNs.reset();
    s.catalog->upsertFile(row);
    ASSERT_EQ(find(Check2::run(*s.catalog, workUUID), shoot1)->status, Status::green);
    ASSERT_TRUE(Check2::cardOnBackup(workUUID, {clip}, *s.catalog, {aUUID}));

    replaceKeepingTimes(a + "/" + clip);
    const Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(find(r, shoot1)->status, Status::red);
    EXPECT_EQ(find(r, shoot1)->notBackedUp, QStringList{clip});
    EXPECT_FALSE(Check2::cardOnBackup(workUUID, {clip}, *s.catalog, {aUUID}));
}

// Two backup drives of one name, each holding half of a shoot: the shoot is
// backed up, but on neither drive in full, so no drive name is said to hold it.
TEST(BackupCheck, TwoBackupDrivesOfOneNameEachHoldingHalfOfAShoot) {
    BackupBench s;
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint(), b = s.b->mountPoint();
    put(w, shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    put(w, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    put(a, shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    put(b, shoot1 + "/Footage/c.mov", bytes("c", 3000));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    s.scan(*s.a, DriveRole::backup, true);
    std::optional<DriveRecord> twin = s.catalog->drive(s.scan(*s.b, DriveRole::backup, true));
    ASSERT_TRUE(twin);
    twin->name = "FAKE_BACKUP_A";
    s.catalog->upsertDrive(*twin);

    const Check2Result r = Check2::run(*s.catalog, workUUID);
    const auto* shoot = find(r, shoot1);
    ASSERT_TRUE(shoot);
    EXPECT_EQ(shoot->status, Status::green);
    EXPECT_EQ(shoot->partlyOn, QStringList{"FAKE_BACKUP_A"});
    EXPECT_TRUE(shoot->backedUpTo.isEmpty()) << shoot->backedUpTo.join(", ").toStdString();
    EXPECT_EQ(BackupMarks(r).mark(shoot1, true, 2)->text, "Backed up");
}

// The check counts the working drive's files and bytes as it judges them; a
// stop ends it at the next file, after the drives' counts are brought up to
// date with what was fingerprinted.
TEST(BackupCheck, AStopEndsJudgingAtTheNextFileWithProgressInOrder) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    for (const auto& [path, tag, size] : {std::tuple{"/Footage/c.mov", "c", 3000}, {"/Photo/a.jpg", "a", 1000},
                                          {"/Photo/b.jpg", "b", 1100}}) {
        put(w, shoot1 + path, bytes(tag, size));
        put(a, shoot1 + path, bytes(tag, size));
    }
    const QString workUUID = s.scan(*s.work, DriveRole::working, false);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, false);
    DriveScanner scanner(*s.catalog);

    WorkLog stopped;
    stopped.stopAfter(1);
    EXPECT_THROW(Check2::run(*s.catalog, workUUID, &scanner, std::nullopt, std::nullopt, stopped.work),
                 WorkContext::Stopped);
    EXPECT_TRUE(stopped.inOrder());
    EXPECT_EQ(stopped.names(), QStringList{shoot1 + "/Footage/c.mov"});
    EXPECT_EQ(s.catalog->drive(workUUID)->filesHashed, 1);
    EXPECT_EQ(s.catalog->drive(aUUID)->filesHashed, 1);

    WorkLog log;
    const Check2Result r = Check2::run(*s.catalog, workUUID, &scanner, std::nullopt, std::nullopt, log.work);
    EXPECT_EQ(find(r, shoot1)->status, Status::green);
    EXPECT_TRUE(log.inOrder());
    EXPECT_EQ(log.reports.front(), (WorkContext::Progress{0, 3, 0, 5100, QString()}));
    EXPECT_EQ(log.names(), (QStringList{shoot1 + "/Footage/c.mov", shoot1 + "/Photo/a.jpg", shoot1 + "/Photo/b.jpg"}));
    EXPECT_EQ(log.work.progress().done, 3);
    EXPECT_EQ(log.work.progress().bytesDone, 5100);
}

// A stop while the check fingerprints a large clip (a drive pulled, quitting)
// ends the read at its next chunk, on the working drive and on a backup alike:
// the check ends as stopped, its last progress counts the file as not done,
// the file keeps no fingerprint of the part read, and the stop is no failure
// passed over.
TEST(BackupCheck, AStopEndsTheReadWithinTheFileAndKeepsNothingOfIt) {
    TestVolumes::Volume work(TestVolumes::Volume::Type::ext4, {.name = "FAKE_WORK", .sizeMiB = 48});
    if (!work.ok()) GTEST_SKIP() << work.skipReason().toStdString();
    TestVolumes::Volume backup(TestVolumes::Volume::Type::ext4, {.name = "FAKE_BACKUP_A", .sizeMiB = 48});
    if (!backup.ok()) GTEST_SKIP() << backup.skipReason().toStdString();
    QTemporaryDir tmp;
    Catalog catalog(tmp.path() + "/catalog.sqlite");
    const QString clip = shoot1 + "/Footage/c.mov";
    const QByteArray bytesOfClip = bytes("c", 24 * 1024 * 1024);  // six chunks
    put(work.mountPoint(), clip, bytesOfClip);
    put(backup.mountPoint(), clip, bytesOfClip);
    DriveScanner scanner(catalog);
    const auto scan = [&](const TestVolumes::Volume& v, DriveRole role) {
        DriveScanner::Options o;
        o.role = role;
        o.fingerprintCard = false;
        return scanner.scan(v.mountPoint(), o).drive.uuid;
    };
    const QString workUUID = scan(work, DriveRole::working);
    const QString backupUUID = scan(backup, DriveRole::backup);

    LogCatcher logs;
    const auto checkStopped = [&] {
        WorkContext context;
        HeldReads reads(context, {work.mountPoint(), backup.mountPoint()});
        // Reported on the checking thread, read once it has ended.
        WorkContext::Progress last;
        context.onProgress([&last](const WorkContext::Progress& p) { last = p; });
        std::optional<bool> stopped;
        std::thread checking([&] {
            try {
                Check2::run(catalog, workUUID, &scanner, std::nullopt, std::nullopt, context);
                stopped = false;
            } catch (const WorkContext::Stopped&) {
                stopped = true;
            }
            reads.ended();
        });
        EXPECT_TRUE(reads.waitUntilHeld(1)) << "the read never asked whether to stop";
        reads.stop();
        reads.waitUntilEnded();
        checking.join();
        EXPECT_EQ(stopped, true);
        EXPECT_EQ(last, (WorkContext::Progress{0, 1, 0, bytesOfClip.size(), clip}))
            << "the file stopped part-way is not counted as checked";
        EXPECT_LT(reads.readAfterStop(), Fingerprint::defaultChunk) << "the rest of the file was read after the stop";
        EXPECT_EQ(ReadOnlyFile::openFiles(work.mountPoint()), 0);
        EXPECT_EQ(ReadOnlyFile::openFiles(backup.mountPoint()), 0);
    };
    // Stopped reading the working drive's clip.
    checkStopped();
    EXPECT_EQ(catalog.file(workUUID, clip)->hash, std::nullopt);
    EXPECT_EQ(catalog.drive(workUUID)->filesHashed, 0);
    // The working side known, stopped reading the backup's copy.
    catalog.setHash(workUUID, clip, Fingerprint::of(bytesOfClip), Date::now());
    checkStopped();
    EXPECT_EQ(catalog.file(backupUUID, clip)->hash, std::nullopt);
    EXPECT_EQ(catalog.drive(backupUUID)->filesHashed, 0);
    EXPECT_EQ(logs.count("veskar.checks", QtWarningMsg, "passed over"), 0);

    // Not stopped, the check reads the copy whole and finds the clip backed up.
    const Check2Result r = Check2::run(catalog, workUUID, &scanner);
    ASSERT_TRUE(find(r, shoot1));
    EXPECT_EQ(find(r, shoot1)->status, Status::green);
    EXPECT_EQ(catalog.file(backupUUID, clip)->hash, Fingerprint::of(bytesOfClip));
}

TEST(BackupCheck, FingerprintsWhatItNeedsOnceAndStopsAtTheFirstCopyOnADrive) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    const QString day = "2024/Client work/Acme/2024-06-01 Day/Photo/";
    for (const char* name : {"p1", "p2", "p3", "p4"}) {
        put(w, day + name + ".jpg", bytes(name, 1000));
        put(a, QString("Copies/") + name + ".jpg", bytes(name, 1000));
    }
    put(w, day + "q.jpg", bytes("q", 2000));
    put(a, "Copies/q.jpg", bytes("q", 2000));
    put(a, "Dup/q.jpg", bytes("q", 2000));       // a second copy, after the first in path order
    put(a, "A-other/r.bin", bytes("r", 1000));   // looked at first by every 1000-byte file
    put(w, "solo.txt", bytes("s", 777));         // no file of its size on any backup

    const QString workUUID = s.scan(*s.work, DriveRole::working, false);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, false);
    const QString project = "2024/Client work/Acme/2024-06-01 Day";

    // Without a scanner nothing can be confirmed: outstanding, but nothing really missing.
    const Check2Result waiting = Check2::run(*s.catalog, workUUID);
    const auto* p = find(waiting, project);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, Status::red);
    EXPECT_EQ(p->unconfirmed, 5);
    EXPECT_EQ(p->notConfirmed, p->notBackedUp);
    EXPECT_EQ(p->why, "5 files not confirmed yet (FAKE_BACKUP_A: 0% fingerprinted)");
    EXPECT_EQ(waiting.missingCount(), 1);  // only the top level, for solo.txt
    EXPECT_EQ(waiting.stillChecking("", "FAKE_BACKUP_A").size(), 1u);
    EXPECT_TRUE(waiting.toBackUp("", "FAKE_BACKUP_A").empty());
    EXPECT_EQ(s.catalog->drive(aUUID)->filesHashed, 0);  // nothing was read or stored

    // With a scanner: every backup file read at most once, the second copy never.
    DriveScanner scanner(*s.catalog);
    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    Check2Result settled;
    {
        ReadOnlyFile::ReadLogBinding bound(log);
        settled = Check2::run(*s.catalog, workUUID, &scanner);
    }
    const auto onBackup = log->counts(a);
    EXPECT_EQ(onBackup, (std::map<QString, int>{{a + "/A-other/r.bin", 1},
                                                {a + "/Copies/p1.jpg", 1},
                                                {a + "/Copies/p2.jpg", 1},
                                                {a + "/Copies/p3.jpg", 1},
                                                {a + "/Copies/p4.jpg", 1},
                                                {a + "/Copies/q.jpg", 1}}));
    const auto onWorking = log->counts(w);
    EXPECT_EQ(onWorking.size(), 5u);  // solo.txt is judged without being read
    EXPECT_FALSE(onWorking.count(w + "/solo.txt"));
    for (const auto& [path, reads] : onWorking) EXPECT_EQ(reads, 1) << path.toStdString();

    p = find(settled, project);
    EXPECT_EQ(p->status, Status::green);
    EXPECT_EQ(p->backedUpTo, QStringList{"FAKE_BACKUP_A"});
    // The counts were brought up to date, in the catalog and in the result.
    EXPECT_EQ(settled.backups[0].filesFingerprinted, 6);
    EXPECT_EQ(settled.backups[0].filesTotal, 7);
    EXPECT_EQ(s.catalog->drive(aUUID)->filesHashed, 6);
    EXPECT_EQ(s.catalog->drive(workUUID)->filesHashed, 5);
}

TEST(BackupCheck, UnpluggedAndUnreadDrives) {
    BackupBench s;
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint(), b = s.b->mountPoint();
    put(w, shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    put(w, shoot1 + "/Photo/b.jpg", bytes("b", 1100));
    put(a, "a.jpg", bytes("a", 1000));
    put(b, "b.jpg", bytes("b", 1100));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);
    const QString bUUID = s.scan(*s.b, DriveRole::backup, false);  // b.jpg has no fingerprint yet
    for (const char* name : {"Spare 10", "Spare 2"}) {
        DriveRecord spare;
        spare.uuid = QString("uuid-") + name;
        spare.name = name;
        spare.role = DriveRole::backup;
        s.catalog->upsertDrive(spare);
    }

    Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(r.unread, (QStringList{"Spare 2", "Spare 10"}));  // file-browser order
    ASSERT_EQ(r.backups.size(), 2u);
    const auto* p = find(r, shoot1);
    EXPECT_EQ(p->partlyOn, QStringList{"FAKE_BACKUP_A"});
    EXPECT_EQ(p->notConfirmed, QStringList{shoot1 + "/Photo/b.jpg"});
    EXPECT_EQ(p->why, "1 file not confirmed yet (FAKE_BACKUP_B: 0% fingerprinted)");

    // B unplugged: its copy cannot be fingerprinted now, even with a scanner.
    DriveScanner scanner(*s.catalog);
    {
        Mounts::UnpluggedBinding unplugged({"FAKE_BACKUP_B"});
        r = Check2::run(*s.catalog, workUUID, &scanner);
    }
    EXPECT_FALSE(r.backups[1].pluggedIn);
    EXPECT_EQ(find(r, shoot1)->unconfirmed, 1);
    EXPECT_EQ(s.catalog->drive(bUUID)->filesHashed, 0);

    // Mount paths given by the caller: a drive missing from them counts as unplugged.
    r = Check2::run(*s.catalog, workUUID, &scanner, std::nullopt, std::map<QString, QString>{{bUUID, b}});
    EXPECT_FALSE(r.backups[0].pluggedIn);
    EXPECT_TRUE(r.backups[1].pluggedIn);
    EXPECT_EQ(find(r, shoot1)->status, Status::green);
    EXPECT_EQ(find(r, shoot1)->partlyOn, (QStringList{"FAKE_BACKUP_A", "FAKE_BACKUP_B"}));
    EXPECT_TRUE(find(r, shoot1)->backedUpTo.isEmpty());  // green, yet no one drive holds it all

    // A given list of drives: its order, unknown uuids skipped, roles not asked.
    r = Check2::run(*s.catalog, workUUID, nullptr, QStringList{bUUID, "no-such-drive", aUUID, "uuid-Spare 2"});
    ASSERT_EQ(r.backups.size(), 2u);
    EXPECT_EQ(r.backups[0].uuid, bUUID);
    EXPECT_EQ(r.backups[1].uuid, aUUID);
    EXPECT_EQ(r.unread, QStringList{"Spare 2"});

    // Only drives with nothing read yet: no projects at all.
    r = Check2::run(*s.catalog, workUUID, nullptr, QStringList{"uuid-Spare 10"});
    EXPECT_FALSE(r.ready());
    EXPECT_TRUE(r.projects.empty());
    EXPECT_EQ(r.unread, QStringList{"Spare 10"});

    // The working drive unplugged: still judged from the catalog.
    ASSERT_TRUE(s.work->unmount());
    r = Check2::run(*s.catalog, workUUID);
    EXPECT_FALSE(r.workingPluggedIn);
    EXPECT_EQ(find(r, shoot1)->partlyOn, (QStringList{"FAKE_BACKUP_A", "FAKE_BACKUP_B"}));

    try {
        Check2::run(*s.catalog, "not-scanned");
        FAIL() << "an unknown working drive must fail";
    } catch (const Check1::CheckError& e) {
        EXPECT_EQ(e.description(), "not-scanned hasn't been scanned yet");
    }
}

TEST(BackupCheck, UnitsFollowTheFolderLayout) {
    using Level = FolderTemplate::Level;
    const FolderTemplate classic = FolderTemplate::classic(NewShoot::DateStyle::iso);  // year › Client work › client
    const QStringList folders{
        "2024", "24", "2024a", "\u0662\u0660\u0662\u0664",  // only four ASCII digits make a year
        "2024/Client work", "2024/Personal", "2024/ASSETS",
        "2024/Client work/Acme", "2024/Client work/.hidden",
        "2024/Client work/Acme/2024-05-01 Shoot", "2024/Client work/Acme/2024-05-01 Shoot/photo",
        "2024/Client work/Acme/2024-05-01 Shoot/Photo/RAW",
        "2024/Client work/Acme/Misc", "2024/Client work/Acme/Misc/Notes",
        "2024/Client work/Acme/Cut", "2024/Client work/Acme/Cut/FOOTAGE",
        "2024/client WORK", "lost+found"};
    EXPECT_EQ(Check2::units(folders, classic),
              (std::vector<Check2::Unit>{{"", Kind::other},
                                         {"2024", Kind::year},
                                         {"2024/ASSETS", Kind::assets},
                                         {"2024/Client work", Kind::year},
                                         {"2024/Client work/.hidden", Kind::other},  // no client, no deeper walk
                                         {"2024/Client work/Acme", Kind::client},
                                         {"2024/Client work/Acme/2024-05-01 Shoot", Kind::shoot},
                                         {"2024/Client work/Acme/Cut", Kind::shoot},
                                         {"2024/Personal", Kind::other},
                                         {"2024/client WORK", Kind::year},
                                         {"2024a", Kind::other},
                                         {"24", Kind::other},
                                         {"lost+found", Kind::other},
                                         {"\u0662\u0660\u0662\u0664", Kind::other}}));

    // Without levels every top folder is a unit; those holding an inside folder are shoots.
    FolderTemplate flat = classic;
    flat.levels.clear();
    EXPECT_EQ(Check2::units({"Job", "Job/Footage", "Loose", "Loose/Deep"}, flat),
              (std::vector<Check2::Unit>{{"", Kind::other}, {"Job", Kind::shoot}, {"Loose", Kind::other}}));

    FolderTemplate clients = classic;
    clients.levels = {Level::fixed("Clients"), Level::client()};
    EXPECT_EQ(Check2::units({"Clients", "Clients/Ann", "Clients/Ann/Wedding", "Clients/Ann/Wedding/Video", "Other"},
                            clients),
              (std::vector<Check2::Unit>{{"", Kind::other},
                                         {"Clients", Kind::year},
                                         {"Clients/Ann", Kind::client},
                                         {"Clients/Ann/Wedding", Kind::shoot},
                                         {"Other", Kind::other}}));
}

TEST(BackupCheck, FilesBelongToTheirDeepestUnit) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    put(w, shoot1 + "/Photo/a.jpg", bytes("a", 100));
    put(w, "2024/Client work/Acme/Misc/m.txt", bytes("m", 101));
    put(w, "2024/Client work/Acme/top.txt", bytes("t", 102));
    put(w, "2024/Client work/c.txt", bytes("c", 103));
    put(w, "Elsewhere/deep/e.txt", bytes("e", 104));
    put(a, "x", bytes("x", 1));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    s.scan(*s.a, DriveRole::backup, true);

    const Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(paths(r), (QStringList{"2024/Client work", "2024/Client work/Acme", shoot1, "Elsewhere"}));
    EXPECT_EQ(find(r, "2024/Client work/Acme")->notBackedUp,
              (QStringList{"2024/Client work/Acme/Misc/m.txt", "2024/Client work/Acme/top.txt"}));
    EXPECT_EQ(find(r, "2024/Client work")->kind, Kind::year);
    EXPECT_EQ(find(r, "Elsewhere")->files, 1);
}

// A new backup drive with nothing on it is read all the same: it counts, every
// project is missing from it, and forgetting its files makes it unread again.
TEST(BackupCheck, AnEmptyBackupDriveOnceReadCountsAndHoldsNothing) {
    BackupBench s(1);
    NEED_BENCH(s);
    put(s.work->mountPoint(), shoot1 + "/Photo/a.jpg", bytes("a", 1000));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);
    ASSERT_EQ(s.catalog->drive(aUUID)->filesTotal, 0);
    ASSERT_TRUE(s.catalog->drive(aUUID)->wasRead());

    Check2Result r = Check2::run(*s.catalog, workUUID);
    EXPECT_TRUE(r.unread.isEmpty());
    ASSERT_EQ(r.backups.size(), 1u);
    EXPECT_EQ(r.backups[0].uuid, aUUID);
    const auto* p = find(r, shoot1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status, Status::red);
    EXPECT_EQ(p->why, "Not backed up");
    EXPECT_EQ(r.toBackUp("", "FAKE_BACKUP_A").size(), 1u);
    EXPECT_FALSE(r.allOn("", "FAKE_BACKUP_A"));

    // A record written without a read time (a role taken up) keeps the one stored.
    DriveRecord again = *s.catalog->drive(aUUID);
    again.readAt.reset();
    s.catalog->upsertDrive(again);
    EXPECT_TRUE(s.catalog->drive(aUUID)->wasRead());
    s.catalog->markUnread(aUUID);
    r = Check2::run(*s.catalog, workUUID);
    EXPECT_EQ(r.unread, QStringList{"FAKE_BACKUP_A"});
    EXPECT_TRUE(r.projects.empty());
}

// Byte-identical copies that lie where no copy counts on a backup drive: its
// bins, lost+found, a hidden folder, an unfinished copy's hidden name. Read
// and fingerprinted in full, the drive backs none of them up; one sound copy
// elsewhere on it still does. A drive that is no longer a backup drive backs
// up nothing, whatever it holds.
TEST(BackupCheck, CopiesInABackupDrivesBinsAndHiddenPlacesAreNoCopies) {
    BackupBench s(1);
    NEED_BENCH(s);
    const QString w = s.work->mountPoint(), a = s.a->mountPoint();
    const QString photo = shoot1 + "/Photo/";
    const std::vector<std::pair<QString, QString>> hidden{
        {"a.jpg", ".Trash-1000/files/a.jpg"},
        {"b.jpg", "$RECYCLE.BIN/b.jpg"},
        {"c.jpg", "lost+found/c.jpg"},
        {"d.jpg", shoot1 + "/.hidden/d.jpg"},
        {"e.jpg", photo + ".e.jpg.veskar-copy"}};
    int size = 1000;
    for (const auto& [name, there] : hidden) {
        const QByteArray content = bytes(name.toUtf8().constData(), size++);
        put(w, photo + name, content);
        put(a, there, content);
    }
    put(w, shoot2 + "/Photo/x.jpg", bytes("x", 2000));
    put(a, "Elsewhere/x.jpg", bytes("x", 2000));
    const QString workUUID = s.scan(*s.work, DriveRole::working, true);
    const QString aUUID = s.scan(*s.a, DriveRole::backup, true);

    DriveScanner reader(*s.catalog);
    for (DriveScanner* scanner : {static_cast<DriveScanner*>(nullptr), &reader}) {
        const Check2Result r = Check2::run(*s.catalog, workUUID, scanner);
        const auto* p = find(r, shoot1);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->status, Status::red);
        EXPECT_EQ(p->newFiles, 5);
        EXPECT_TRUE(p->partlyOn.isEmpty()) << p->partlyOn.join(", ").toStdString();
        EXPECT_EQ(BackupMarks(r).mark(shoot1, true, 5)->text, "5 not backed up");
        const auto* sound = find(r, shoot2);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->status, Status::green);
        EXPECT_EQ(sound->backedUpTo, QStringList{"FAKE_BACKUP_A"});
        EXPECT_EQ(BackupMarks(r).mark(shoot2, true, 1)->text, "On FAKE_BACKUP_A");
    }

    // The same drive taken for an ignored one: nothing to check against.
    DriveRecord ignored = *s.catalog->drive(aUUID);
    ignored.role = DriveRole::ignore;
    s.catalog->upsertDrive(ignored);
    const Check2Result none = Check2::run(*s.catalog, workUUID);
    EXPECT_FALSE(none.ready());
    EXPECT_TRUE(none.projects.empty());
}
