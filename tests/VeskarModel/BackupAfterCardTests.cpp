#include "CardFixture.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/BackupRunner.h"

#include <QDir>
#include <QDirIterator>

// End to end: a card copied through the model with backups after each card
// on; its follow-on backup runs by itself, without the window.
TEST_F(Cards, ACopiedCardIsBackedUpByItselfAndReadsDone) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(vault);
    const CardBeside s = catalogueCardBeside(card, work, 300000);
    ASSERT_TRUE(QDir().mkpath(vault.mountPoint() + "/Backups"));
    QString vaultId;
    {
        Catalog c(space.catalogPath());
        vaultId = catalogueVolume(c, vault.mountPoint(), DriveRole::backup).uuid;
        BackupTo::setOn(vaultId, true, c);
        BackupTo::setPlace(vaultId, BackupTo::Place::inside("Backups"), c);
        BackupTo::setAfterCard(true, c);
    }
    AppModel& m = start();
    QStringList notes;
    int windows = 0;
    m.hooks().notifications.notify = [&](const QString& title, const QString& body, const QString&) { notes << title + " / " + body; };
    m.hooks().windows.showBackupProgress = [&] { ++windows; };
    ASSERT_TRUE(finished(m.idle(), 30000));
    rememberFolder(m, s.card, s.work, s.dest);
    m.openCard(s.card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));

    m.card(s.card)->copy(false);
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(runUntil([&] { return r.cardDone().contains(s.card) && r.jobs().empty() && !r.isRunning(vaultId); },
                         60000));
    EXPECT_EQ(windows, 0) << "a card's follow-on backup opens no window";
    EXPECT_FALSE(r.result());
    EXPECT_EQ(r.cardState(s.card),
              (BackupRunner::CardState{.kind = BackupRunner::CardState::Case::done, .backups = {"FAKE-VAULT"}}));
    EXPECT_TRUE(notes.contains("FAKE-CARD is backed up / Every file on it has a checked copy on FAKE-WORK and on "
                               "FAKE-VAULT."))
        << notes.join("\n").toStdString();

    // Each clip once on the backup drive, byte for byte, and catalogued there.
    const QStringList there = filesUnder(vault.mountPoint() + "/Backups");
    ASSERT_EQ(there.size(), 3) << there.join(", ").toStdString();
    int catalogued = 0;
    for (const FileRecord& f : m.catalog().files(vaultId)) catalogued += f.path.endsWith(".MOV") ? 1 : 0;
    EXPECT_EQ(catalogued, 3);
    for (const QString& path : there) {
        const QString name = path.section(u'/', -1);
        EXPECT_TRUE(path.endsWith(s.dest.section(u'/', -2) + u'/' + name)) << path.toStdString();
        EXPECT_EQ(read(vault.mountPoint() + "/Backups/" + path), read(card.mountPoint() + "/DCIM/100TEST/" + name));
    }
}
