#include "Harness.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarModel/Drives/DriveList.h"

#include <QDir>

namespace {

class Refresh : public ModelFixture {
protected:
    void TearDown() override {
        ModelFixture::TearDown();
        Catalog c(space.catalogPath());
        ComputerFolders::save({}, c);
    }
};

QStringList names(const std::vector<DriveRecord>& list) {
    QStringList out;
    for (const DriveRecord& d : list) out << d.name;
    return out;
}

// In the fake scope only test volumes count as drives: a real drive the catalog
// remembers never shows, plugged in or not.
TEST_F(Refresh, FilteredVolumesNeverShow) {
    MountedVolume real(space.volumeRoot(), "REALDRIVE");
    REQUIRE_VOLUME(real);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, real.mountPoint(), DriveRole::working);
        catalogueDrive(c, "FAKE-ID", "FAKE-OLD", DriveRole::backup);
    }
    AppModel& m = start();
    EXPECT_EQ(names(m.driveList().all()), QStringList{"FAKE-OLD"});
    EXPECT_TRUE(mountedCount(m) == 0);
    EXPECT_EQ(m.selection(), QString("FAKE-ID"));  // the only backup drive
}

// An unknown selection falls back to the first plugged-in card, else the first
// plugged-in drive, else the first backup drive by name; a known one stays.
TEST_F(Refresh, SelectionFallsBack) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B10", "FAKE Backup 10", DriveRole::backup);
        catalogueDrive(c, "B2", "FAKE Backup 2", DriveRole::backup);
    }
    AppModel& m = start();
    EXPECT_EQ(m.selection(), QString("B2"));

    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = catalogueVolume(m.catalog(), work.mountPoint(), DriveRole::working);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(m.selection(), QString("B2"));  // still a known drive
    // No read of the drives begun before the selection goes may land after it.
    ASSERT_TRUE(finished(m.idle()));
    m.setSelection(QString("GONE"));
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(m.selection(), w.uuid);

    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const DriveRecord c = catalogueVolume(m.catalog(), card.mountPoint(), DriveRole::card);
    ASSERT_TRUE(finished(m.idle()));
    m.setSelection(std::nullopt);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(m.selection(), c.uuid);
}

// The cards' copy plans are made again, and the backups pumped, only when the
// set of mounts changed.
TEST_F(Refresh, ReplansOnlyWhenMountsChange) {
    AppModel& m = start();
    setCheck(m, "CARD", Check1Result{});
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    // A queued backup whose drive is not known yet waits for the refresh that mounts it.
    const QString workId = ReadOnlyFile::volumeInfo(work.mountPoint()).uuid;
    m.backupRunner().start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = workId, .label = "all"},
                           false);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(copyPlanGeneration(m, "CARD"), 0);
    EXPECT_FALSE(m.backupRunner().isRunning(workId));

    catalogueVolume(m.catalog(), work.mountPoint(), DriveRole::working);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_TRUE(m.backupRunner().isRunning(workId)) << "pumped by the refresh";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(copyPlanGeneration(m, "CARD"), 1);
    EXPECT_EQ(mountedCount(m), 1u);
    ASSERT_TRUE(runUntil([&] { return !m.backupRunner().isRunning(workId); }));

    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(copyPlanGeneration(m, "CARD"), 1);
}

// A folder on this computer standing in for a working drive shows in the fake
// scope (its name is no test volume's), is mounted at its own path, and is set
// to work; while checks are off it is left alone.
TEST_F(Refresh, TheFakeScopeListsAFolderOnThisComputer) {
    AppModel& m = start();
    ASSERT_EQ(ComputerFolders::home(), AppStorage::testHome());
    const QString folder = AppStorage::testHome() + "/Pictures/Footage";
    ASSERT_TRUE(QDir().mkpath(folder));
    const ComputerFolders::Root root = ComputerFolders::use(folder, m.catalog(), true);

    record->asleep = true;
    ASSERT_TRUE(finished(m.refreshOffThread()));
    m.startComputerFolderWork();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(pluggedSays(m, root.id, &DriveSession::watched));

    record->asleep = false;
    m.startComputerFolderWork();
    ASSERT_TRUE(m.drive(root.id));
    EXPECT_EQ(*mountedAt(m, root.id), root.path);
    EXPECT_EQ(names(m.driveList().workingDrives()), QStringList{"Footage"});
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(pluggedSays(m, root.id, &DriveSession::watched)) << "read as a working drive to the end";
}

}  // namespace
