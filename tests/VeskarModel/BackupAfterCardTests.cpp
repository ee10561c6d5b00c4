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

// End to end: a card copied in two goes, the first stopped part-way while the
// card is not ticked for backup, the second with it ticked. The follow-on
// backup carries the first go's clips too: the card reads backed up with all
// three clips on the backup drive.
TEST_F(Cards, ACardCopiedInTwoGoesIsBackedUpWhole) {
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
    }
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(m.idle(), 30000));
    rememberFolder(m, s.card, s.work, s.dest);
    m.openCard(s.card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
    BackupRunner& r = m.backupRunner();
    ASSERT_FALSE(r.ticked(s.card));

    // The first go, stopped while it copies the second clip.
    copyPace = 0.05;
    m.card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] {
        const auto copying = m.cards().values(&CardSession::copying);
        return copying.contains(s.card) && copying.at(s.card).file >= 2;
    }, 30000));
    m.card(s.card)->stopCopy();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    const QStringList firstGo = filesUnder(work.mountPoint() + u'/' + s.dest);
    ASSERT_FALSE(firstGo.isEmpty());
    ASSERT_LT(firstGo.size(), 3);
    EXPECT_TRUE(r.jobs().empty()) << "the card was not ticked";
    while (m.copyOutcomes().result()) m.copyOutcomes().setResult(std::nullopt);
    copyPace = 0;

    // The second go copies the rest, with the card ticked.
    r.setCardTick(s.card, true);
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
    m.card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return r.cardDone().contains(s.card) && r.jobs().empty() && !r.isRunning(vaultId); },
                         60000));
    EXPECT_FALSE(r.result());
    EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});
    const QStringList there = filesUnder(vault.mountPoint() + "/Backups");
    ASSERT_EQ(there.size(), 3) << there.join(", ").toStdString();
    for (const QString& path : there) {
        const QString name = path.section(u'/', -1);
        EXPECT_EQ(read(vault.mountPoint() + "/Backups/" + path), read(card.mountPoint() + "/DCIM/100TEST/" + name));
    }
}
