// A working drive's file that its scan passes over is on no backup drive: the
// backup check, the marks of the drive browser's "Backup" column and the
// folder listings never say otherwise.
#include "VeskarCore/Browse/Browse.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2.h"
#include "Scanning.h"

#include <gtest/gtest.h>

// Each shoot folder holds a copied clip and one file the scan cannot read: a
// name that is not UTF-8 (ext4 allows it), or a file whose facts the file
// system refuses (its inode damaged while the drive was out, never catalogued).
// The backup drive holds the copied clip alone. Scanned and checked as the app
// does, the project reads not backed up, its folder reads so in the "Backup"
// column, and it is not "Also on" the backup drive; read again, that stays so.
TEST(BackupCheck, AFileTheScanPassesOverIsOnNoBackupDrive) {
    using namespace ScanHelpers;
    struct Case {
        const char* what;
        QString path;  // the path the file reads as
    };
    for (const Case& c : {Case{"a name that is not text", "Jobs/Shoot/odd\uFFFD.mov"},
                          Case{"facts refused", "Jobs/Shoot/damaged.mov"}}) {
        SCOPED_TRACE(c.what);
        TestVolumes::Volume work(Type::ext4, {.name = QStringLiteral("WORK_P")});
        if (!work.ok()) GTEST_SKIP() << work.skipReason().toStdString();
        TestVolumes::Volume backup(Type::ext4, {.name = QStringLiteral("BACK_P")});
        if (!backup.ok()) GTEST_SKIP() << backup.skipReason().toStdString();
        put(work.mountPoint(), "Jobs/Shoot/copied.mov", 40'000, 1);
        put(backup.mountPoint(), "Jobs/Shoot/copied.mov", 40'000, 1);
        if (c.path.contains(QChar(0xFFFD))) {
            ASSERT_NO_FATAL_FAILURE(putRaw(work.mountPoint(), notText(c.path), 30'000, 2));
        } else {
            put(work.mountPoint(), c.path, 30'000, 2);
            ASSERT_NO_FATAL_FAILURE(clearInode(work, c.path));
        }

        Scanning s;
        DriveScanner::Options all = as(DriveRole::working);
        all.fingerprintAll = true;
        const DriveScanner::Report read = s.scan(work.mountPoint(), all);
        EXPECT_EQ(read.skipped, 1);
        const QString w = read.drive.uuid;
        all.role = DriveRole::backup;
        s.scan(backup.mountPoint(), all);

        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "first read" : "read again");
            const Check2Result r = Check2::run(*s.catalog, w);
            ASSERT_TRUE(r.ready());
            EXPECT_EQ(r.notBackedUp(), QSet<QString>{c.path});
            EXPECT_GE(r.redCount(), 1);
            for (const Check2Result::Project& p : r.projects) EXPECT_EQ(p.status, Status::red) << p.path.toStdString();

            const BackupMarks marks(r);
            for (const QString& folder : {QString("Jobs"), QString("Jobs/Shoot")}) {
                const auto mark = marks.mark(folder, true, 2);
                ASSERT_TRUE(mark) << folder.toStdString();
                EXPECT_NE(mark->state, BackupMarks::State::backedUp) << folder.toStdString();
            }

            const BrowseResult listed = Browse::list(*s.catalog, w, "Jobs");
            ASSERT_EQ(listed.items.size(), 1u);
            EXPECT_TRUE(listed.items[0].alsoOn.isEmpty());
            const std::vector<BrowseNode> tree = Browse::tree(*s.catalog, w, true);
            const BrowseNode* node = BrowseNodes::folder(tree, "Jobs/Shoot");
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(node->item.alsoOn.isEmpty());

            s.scan(work.mountPoint(), as(DriveRole::working));
        }
    }
}
