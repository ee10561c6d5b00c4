#include "Check2TestFiles.h"
#include "Support/ChangeInPlace.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ConfirmBench {
    QTemporaryDir tmp;
    std::unique_ptr<Catalog> catalog = std::make_unique<Catalog>(tmp.path() + "/catalog.sqlite");

    void drive(const QString& uuid, DriveRole role, const QString& lastMount = {}) {
        DriveRecord d;
        d.uuid = uuid;
        d.name = uuid.toUpper();
        d.role = role;
        d.lastMount = lastMount;
        catalog->upsertDrive(d);
    }

    void file(const QString& drive, const QString& path, int64_t size, std::optional<QString> hash,
              bool counts = true, int64_t mtimeNs = 1'700'000'000'000'000'000) {
        FileRecord f;
        f.drive = drive;
        f.path = path;
        f.size = size;
        f.mtimeNs = mtimeNs;
        f.counts = counts;
        f.hash = std::move(hash);
        catalog->upsertFile(f);
    }
};

}  // namespace

TEST(BackupCopiesToConfirm, SettleListsUnfingerprintedFilesThatShareASize) {
    ConfirmBench s;
    s.drive("work", DriveRole::working);
    s.drive("a", DriveRole::backup);
    s.drive("b", DriveRole::backup);
    s.drive("card", DriveRole::card);
    s.file("work", "hashed.mov", 100, "h1");
    s.file("work", "waiting.mov", 200, std::nullopt);
    s.file("work", "alone.mov", 300, std::nullopt);             // no size match on any backup
    s.file("work", "ignored.tmp", 400, std::nullopt, false);   // not counted
    s.file("a", "copy-of-hashed.mov", 100, std::nullopt);      // listed although the working file has a fingerprint
    s.file("a", "copy-of-waiting.mov", 200, "h2");
    s.file("a", "other.mov", 999, std::nullopt);
    s.file("a", "not-counted.mov", 100, std::nullopt, false);
    s.file("b", "big.mov", 400, std::nullopt);                 // matches only an uncounted working file
    s.file("card", "DCIM/300.MP4", 300, std::nullopt);          // not a backup drive

    EXPECT_EQ(Check2::toSettle(*s.catalog, "work"),
              (Check2::Settle{{"waiting.mov"}, {{"a", {"copy-of-hashed.mov"}}}}));

    // Everything fingerprinted on the working drive: the backup side may still need work.
    s.file("work", "waiting.mov", 200, "h2");
    EXPECT_EQ(Check2::toSettle(*s.catalog, "work"), (Check2::Settle{{}, {{"a", {"copy-of-hashed.mov"}}}}));
    EXPECT_EQ(Check2::toSettle(*s.catalog, "unknown"), Check2::Settle{});
}

TEST(BackupCopiesToConfirm, CardFilesOnBackupDrives) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4, {.name = "FAKE_BACKUP_C"});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mount = volume.mountPoint();
    const QString uuid = ReadOnlyFile::volumeInfo(mount).uuid;

    ConfirmBench s;
    s.drive("card", DriveRole::card);
    s.drive(uuid, DriveRole::backup, mount);             // plugged in: its files are looked at
    s.drive("shelf", DriveRole::backup, "/nowhere/SHELF");  // not plugged in: the catalog's word

    Check2TestFiles::put(mount, "Clips/A001.MP4", Check2TestFiles::bytes("1", 500));
    Check2TestFiles::put(mount, "Clips/A002.MP4", Check2TestFiles::bytes("2", 500));
    const auto a1 = ReadOnlyFile::info(mount + "/Clips/A001.MP4");
    const auto a2 = ReadOnlyFile::info(mount + "/Clips/A002.MP4");
    s.file("card", "DCIM/A001.MP4", 500, "fp1");
    s.file("card", "DCIM/A002.MP4", 500, "fp2");
    s.file("card", "DCIM/A003.MP4", 500, std::nullopt);
    s.file(uuid, "Clips/A001.MP4", 500, "fp1", true, a1->mtimeNs);
    s.file(uuid, "Clips/A002.MP4", 500, "fp2", true, a2->mtimeNs);
    s.file(uuid, "Clips/wrong-size.MP4", 400, "fp1", true, a1->mtimeNs);

    const QStringList both{"DCIM/A001.MP4", "DCIM/A002.MP4"};
    EXPECT_TRUE(Check2::cardOnBackup("card", both, *s.catalog, {uuid}));
    EXPECT_FALSE(Check2::cardOnBackup("card", both, *s.catalog, {}));
    EXPECT_FALSE(Check2::cardOnBackup("card", {}, *s.catalog, {uuid}));
    EXPECT_FALSE(Check2::cardOnBackup("card", {"DCIM/A001.MP4", "DCIM/A003.MP4"}, *s.catalog, {uuid, "shelf"}));
    EXPECT_FALSE(Check2::cardOnBackup("card", {"DCIM/NOPE.MP4"}, *s.catalog, {uuid}));

    // The copy of A002 touched since it was catalogued does not count on the plugged-in drive ...
    Check2TestFiles::touch(mount + "/Clips/A002.MP4", 5);
    EXPECT_FALSE(Check2::cardOnBackup("card", both, *s.catalog, {uuid}));
    // ... and the next drive is tried, whose copy counts on the catalog's word.
    s.file("shelf", "Old/A002.MP4", 500, "fp2");
    EXPECT_TRUE(Check2::cardOnBackup("card", both, *s.catalog, {uuid, "shelf"}));
    // Mount paths given by the caller: a drive missing from them is not looked at on disk.
    EXPECT_TRUE(Check2::cardOnBackup("card", both, *s.catalog, {uuid}, std::map<QString, QString>{}));
    EXPECT_FALSE(Check2::cardOnBackup("card", both, *s.catalog, {uuid}, std::map<QString, QString>{{uuid, mount}}));
    // A copy that is gone from the plugged-in drive does not count.
    ASSERT_TRUE(QFile::remove(mount + "/Clips/A001.MP4"));
    EXPECT_FALSE(Check2::cardOnBackup("card", {"DCIM/A001.MP4"}, *s.catalog, {uuid}));
}

// A backup copy changed in place with its times put back (size and times read
// as catalogued; only the change time shows it) is not the card's second copy:
// the card is not on the backup drive while it is plugged in, before any rescan.
TEST(BackupCopiesToConfirm, CopyChangedInPlaceOnAPluggedInBackupDoesNotCount) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4, {.name = "FAKE_BACKUP_D"});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mount = volume.mountPoint();

    ConfirmBench s;
    Check2TestFiles::put(mount, "Clips/A001.MP4", Check2TestFiles::bytes("1", 5000));
    DriveScanner scanner(*s.catalog);
    DriveScanner::Options options;
    options.role = DriveRole::backup;
    options.fingerprintAll = true;
    const QString uuid = scanner.scan(mount, options).drive.uuid;
    const std::optional<FileRecord> copy = s.catalog->file(uuid, "Clips/A001.MP4");
    ASSERT_TRUE(copy && copy->hash && copy->ctimeNs);
    s.drive("card", DriveRole::card);
    s.file("card", "DCIM/A001.MP4", 5000, copy->hash);
    const QStringList paths{"DCIM/A001.MP4"};
    ASSERT_TRUE(Check2::cardOnBackup("card", paths, *s.catalog, {uuid}));

    ASSERT_TRUE(changeInPlace(mount + "/Clips/A001.MP4", 100));
    EXPECT_FALSE(Check2::cardOnBackup("card", paths, *s.catalog, {uuid}));
    EXPECT_FALSE(Check2::cardOnBackup("card", paths, *s.catalog, {uuid}, std::map<QString, QString>{{uuid, mount}}));
}
