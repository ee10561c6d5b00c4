#include "BackupRunning.h"

#include <memory>

// Where a backup puts its files on the backup drive: the place the user chose
// for the drive, from the moment it was chosen.

// The user chose a folder moments ago, and the catalog has not yet stored it
// (its setting writes wait behind a long one): the backup still goes into the
// chosen folder, never into the one stored before.
TEST_F(BackupRunning, ABackupGoesWhereTheUserChoseBeforeTheCatalogStoredIt) {
    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/Elsewhere"));
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const auto writesHeld = std::make_shared<Latch>();
    struct LetWritesGo {
        std::shared_ptr<Latch> latch;
        ~LetWritesGo() { latch->open(); }
    } letGo{writesHeld};
    m.writeSettingsLater([writesHeld](Catalog&) { writesHeld->wait(60000); });

    m.backupChoicesKeeping().setPlace(vaultId, BackupTo::Place::inside("Elsewhere"));
    BackupJob job = weddingJob(vaultId);
    job.aboveOK = true;
    BackupRunner& r = m.backupRunner();
    r.start(job, false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();

    const QString there = vault->mountPoint() + "/Elsewhere/Acme/31.05.25 Wedding";
    QStringList expected;
    for (int i = 1; i <= 4; ++i) expected << QStringLiteral("Footage/A00%1.MOV").arg(i);
    EXPECT_EQ(runnerFilesUnder(there), expected);
    for (const QString& f : expected) {
        EXPECT_EQ(digest(there + "/" + f), digest(work->mountPoint() + "/" + runnerWedding + "/" + f)) << f.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/Backups/Acme")) << "the backup went where it went before";
}
