#include "CardFixture.h"
#include "Support/ChangeInPlace.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarModel/Backups/BackupRunner.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

// End to end: a card of three clips beside a working drive and a backup drive
// with backups on, copied through the model; its follow-on backup runs by itself.
class BackupAfterCard : public Cards {
protected:
    void SetUp() override {
        card = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-VAULT", QString(), roomy);
        REQUIRE_VOLUME(*card);
        REQUIRE_VOLUME(*work);
        REQUIRE_VOLUME(*vault);
        s = catalogueCardBeside(*card, *work, 300000);
        ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/Backups"));
        Catalog c(space.catalogPath());
        vaultId = catalogueVolume(c, vault->mountPoint(), DriveRole::backup).uuid;
        BackupTo::setOn(vaultId, true, c);
        BackupTo::setPlace(vaultId, BackupTo::Place::inside("Backups"), c);
    }

    // Starts the model, with backups after each card on or off and its
    // notifications noted; true once the card's copy is planned.
    bool startPlanned(bool afterCard) {
        {
            Catalog c(space.catalogPath());
            BackupTo::setAfterCard(afterCard, c);
        }
        AppModel& m = start();
        m.hooks().notifications.notify = [this](const QString& title, const QString& body, const QString&) {
            notes << title + " / " + body;
        };
        if (!finished(m.idle(), 30000)) return false;
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        return finished(m.idle(), 30000) && m.cards().values(&CardSession::copyPlan).contains(s.card);
    }

    // Sound files beside the card's project on the working drive, settled
    // (written an hour ago) and catalogued; their paths on the drive.
    QStringList soundsOnWork(const QStringList& names) {
        QStringList paths;
        for (const QString& name : names) {
            paths << s.dest.section(u'/', 0, -2) + "/Sound/" + name;
            write(work->mountPoint() + u'/' + paths.back(), bytes(200000, 9));
            QFile f(work->mountPoint() + u'/' + paths.back());
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
        }
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
        return paths;
    }

    // The card's follow-on backup has ended with the card counted as backed up.
    bool cardBackedUp() {
        BackupRunner& r = model().backupRunner();
        return runUntil([&] { return r.cardDone().contains(s.card) && r.jobs().empty() && !r.isRunning(vaultId); },
                        60000);
    }

    // Each clip once on the backup drive, byte for byte, as it is on the card.
    void expectEveryClipBackedUp() {
        const QStringList there = filesUnder(vault->mountPoint() + "/Backups");
        ASSERT_EQ(there.size(), 3) << there.join(", ").toStdString();
        for (const QString& path : there) {
            const QString name = path.section(u'/', -1);
            EXPECT_TRUE(path.endsWith(s.dest.section(u'/', -2) + u'/' + name)) << path.toStdString();
            EXPECT_EQ(read(vault->mountPoint() + "/Backups/" + path), read(card->mountPoint() + "/DCIM/100TEST/" + name));
        }
    }

    std::unique_ptr<MountedVolume> card, work, vault;
    CardBeside s;
    QString vaultId;
    QStringList notes;
    const QString told = "FAKE-CARD is backed up / Every file on it has a checked copy on FAKE-WORK and on FAKE-VAULT.";
};

}  // namespace

// Backups after each card on: the card's follow-on backup opens no window,
// and the card reads done once every clip is on the backup drive.
TEST_F(BackupAfterCard, ACopiedCardIsBackedUpByItselfAndReadsDone) {
    ASSERT_TRUE(startPlanned(true));
    AppModel& m = model();
    int windows = 0;
    m.hooks().windows.showBackupProgress = [&] { ++windows; };
    m.card(s.card)->copy(false);
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(cardBackedUp());
    EXPECT_EQ(windows, 0) << "a card's follow-on backup opens no window";
    EXPECT_FALSE(r.result());
    EXPECT_EQ(r.cardState(s.card),
              (BackupRunner::CardState{.kind = BackupRunner::CardState::Case::done, .backups = {"FAKE-VAULT"}}));
    EXPECT_TRUE(notes.contains(told)) << notes.join("\n").toStdString();
    expectEveryClipBackedUp();
    int catalogued = 0;
    for (const FileRecord& f : m.catalog().files(vaultId)) catalogued += f.path.endsWith(".MOV") ? 1 : 0;
    EXPECT_EQ(catalogued, 3);
}

// Two cards of one name (cameras name their cards alike) queued for one
// backup drive, the first held before its first file: each card tells its own
// backup, the first running, the second waiting its turn.
TEST_F(BackupAfterCard, TwoCardsOfOneNameEachTellTheirOwnBackup) {
    const QStringList clips = soundsOnWork({"ROOM1.WAV", "ROOM2.WAV"});
    ASSERT_TRUE(startPlanned(false));
    BackupRunner& r = model().backupRunner();
    r.togglePause();
    for (const auto& [card, clip] : {std::pair{"C1", clips.front()}, std::pair{"C2", clips.back()}}) {
        r.start(BackupJob{.id = QUuid::createUuid(), .working = s.work, .backup = vaultId, .paths = {clip},
                          .label = "EOS_DIGITAL", .card = QString(card)},
                false);
    }
    ASSERT_TRUE(runUntil([&] {
        const auto p = r.progress().find(vaultId);
        return p != r.progress().end() && p->second.waiting == BackupRunner::pausedText;
    }, 30000)) << "the first backup is held before its first file";
    using Card = BackupRunner::CardState;
    const std::optional<Card> first = r.cardState("C1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, Card::Case::running);
    EXPECT_EQ(first->detail, BackupRunner::pausedText);
    EXPECT_EQ(r.cardState("C2"), (Card{.kind = Card::Case::running, .backup = "FAKE-VAULT", .backupOpening = "FAKE-VAULT",
                                       .detail = BackupRunner::waitingTurn}))
        << "the second card showed the first one's backup";
    r.stop(std::nullopt, false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
}

// A card copied in two goes, the first stopped part-way while the card is not
// ticked for backup, the second with it ticked: the follow-on backup carries
// the first go's clips too, and the card reads backed up with all three on the
// backup drive.
TEST_F(BackupAfterCard, ACardCopiedInTwoGoesIsBackedUpWhole) {
    ASSERT_TRUE(startPlanned(false));
    AppModel& m = model();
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
    const QStringList firstGo = filesUnder(work->mountPoint() + u'/' + s.dest);
    ASSERT_FALSE(firstGo.isEmpty());
    ASSERT_LT(firstGo.size(), 3);
    EXPECT_TRUE(r.jobs().empty()) << "the card was not ticked";
    while (m.copyOutcomes().result()) m.copyOutcomes().setResult(std::nullopt);
    copyPace = 0;

    // The second go copies the rest, with the card ticked.
    r.setCardTick(s.card, true);
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
    m.card(s.card)->copy(false);
    ASSERT_TRUE(cardBackedUp());
    EXPECT_FALSE(r.result());
    EXPECT_EQ(notes, QStringList{told});
    expectEveryClipBackedUp();
}

// A card copied while its follow-on backup waits its turn behind another
// backup to the same drive, held by a pause. Meanwhile one clip's copy on the
// working drive is written over with other bytes of the same size, its times
// put back, and the drive's catalog forgets its fingerprint, as its next read
// does. The card's backup copies nothing of that clip, says why, and the card
// does not read backed up.
TEST_F(BackupAfterCard, ACardWhoseCopyWasWrittenOverBeforeItsBackupRanDoesNotReadBackedUp) {
    const QString sound = soundsOnWork({"ROOM.WAV"}).front();
    ASSERT_TRUE(startPlanned(true));
    AppModel& m = model();
    BackupRunner& r = m.backupRunner();
    r.togglePause();
    r.start(BackupJob{.id = QUuid::createUuid(), .working = s.work, .backup = vaultId, .paths = {sound}, .label = "ROOM"},
            false);
    ASSERT_TRUE(runUntil([&] {
        const auto p = r.progress().find(vaultId);
        return p != r.progress().end() && p->second.waiting == BackupRunner::pausedText;
    }, 30000)) << "the backup ahead is held before its first file";

    m.card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().size() == 2; }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    QString over;
    for (const QString& path : filesUnder(work->mountPoint() + u'/' + s.dest))
        if (path.endsWith("CLIP2.MOV")) over = s.dest + u'/' + path;
    ASSERT_FALSE(over.isEmpty());
    ASSERT_TRUE(changeInPlace(work->mountPoint() + u'/' + over));
    m.catalog().clearHash(s.work, over);

    r.togglePause();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 60000));
    EXPECT_FALSE(r.cardDone().contains(s.card));
    EXPECT_FALSE(r.cardState(s.card));
    EXPECT_FALSE(notes.contains(told)) << notes.join("\n").toStdString();
    ASSERT_TRUE(r.result());
    EXPECT_TRUE(r.result()->contains(QStringLiteral("Not backed up (1): CLIP2.MOV \u2014 ") + over +
                                     " read differently from when it was checked."))
        << r.result()->join(" | ").toStdString();
    QStringList there;
    for (const QString& path : filesUnder(vault->mountPoint() + "/Backups")) there << path.section(u'/', -1);
    there.sort();
    EXPECT_EQ(there, (QStringList{"CLIP1.MOV", "CLIP3.MOV", "ROOM.WAV"}));
}

// A card backed up whole is taken out and plugged back in: unchanged, it still
// reads backed up. Taken out again and shot on in the camera, its new clip put
// on the working drive by other means, it is safe to format once plugged back
// in, but no longer reads backed up: the new clip is on no backup drive.
TEST_F(BackupAfterCard, ACardShotOnSinceItsBackupNoLongerReadsBackedUp) {
    ASSERT_TRUE(startPlanned(true));
    AppModel& m = model();
    BackupRunner& r = m.backupRunner();
    m.card(s.card)->copy(false);
    ASSERT_TRUE(cardBackedUp());
    const BackupRunner::CardState done{.kind = BackupRunner::CardState::Case::done, .backups = {"FAKE-VAULT"}};
    ASSERT_EQ(r.cardState(s.card), done);

    const QString point = card->mountPoint();
    // Out and back in; `meanwhile` runs with the card mounted where the model never looks.
    const auto outAndBackIn = [&](const std::function<void(const QString&)>& meanwhile) {
        ASSERT_TRUE(card->volume->unmount());
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !m.plugged(s.card); }));
        const QString aside = space.path() + "/aside";
        ASSERT_TRUE(card->volume->remount(aside));
        meanwhile(aside);
        ASSERT_TRUE(card->volume->unmount());
        ASSERT_TRUE(card->volume->remount(point));
        emit events().mounted(point);
        ASSERT_TRUE(runUntil([&] { return m.plugged(s.card) != nullptr; }));
        ASSERT_TRUE(finished(m.idle(), 60000));
    };
    const auto checkedSafeWith = [&](size_t files) {
        return runUntil([&] {
            const Check1Result* check = m.cards().value(s.card, &CardSession::check1);
            return check && check->checked() && check->files.size() == files &&
                   askCard(m.card(s.card), &CardSession::verdict) == CardVerdict::safe;
        }, 60000);
    };

    ASSERT_NO_FATAL_FAILURE(outAndBackIn([](const QString&) {}));
    ASSERT_TRUE(checkedSafeWith(3));
    EXPECT_EQ(r.cardState(s.card), done) << "the unchanged card lost its backed-up sentence";

    const QByteArray shotSince = bytes(300000, 4);
    ASSERT_NO_FATAL_FAILURE(outAndBackIn([&](const QString& aside) {
        write(aside + "/DCIM/100TEST/CLIP4.MOV", shotSince);
        QString there;
        for (const QString& path : filesUnder(work->mountPoint() + u'/' + s.dest))
            if (path.endsWith("CLIP1.MOV")) there = QFileInfo(s.dest + u'/' + path).path() + "/CLIP4.MOV";
        ASSERT_FALSE(there.isEmpty());
        write(work->mountPoint() + u'/' + there, shotSince);
        catalogueVolume(m.catalog(), work->mountPoint(), DriveRole::working);
        m.catalog().setHash(s.work, there, Fingerprint::ofFile(work->mountPoint() + u'/' + there, shotSince.size()),
                            Date::now());
    }));
    ASSERT_TRUE(checkedSafeWith(4)) << "the card with its new clip on the working drive is safe to format";
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(r.cardState(s.card)) << "read backed up with its new clip on no backup drive";
    EXPECT_EQ(filesUnder(vault->mountPoint() + "/Backups").size(), 3);
}

// A card backed up whole, its backup drive then changed and read again
// ("Check again"): a new file there keeps the sentence; one clip's copy
// deleted there takes it away, the other clips' copies still there.
TEST_F(BackupAfterCard, ACardReadsBackedUpNoLongerOnceACopyIsDeletedFromTheBackupDrive) {
    ASSERT_TRUE(startPlanned(true));
    AppModel& m = model();
    BackupRunner& r = m.backupRunner();
    m.card(s.card)->copy(false);
    ASSERT_TRUE(cardBackedUp());
    ASSERT_TRUE(finished(m.idle(), 60000));
    const BackupRunner::CardState done{.kind = BackupRunner::CardState::Case::done, .backups = {"FAKE-VAULT"}};
    ASSERT_EQ(r.cardState(s.card), done);
    // The drive's read and what follows it here, the look at the cards' backups on it included.
    const auto readAgain = [&] {
        DriveSession* session = m.plugged(vaultId);
        if (!session) return false;
        session->checkAgain();
        return session->backupRead() && finished(m.idle(), 60000);
    };

    write(vault->mountPoint() + "/Notes.txt", bytes(1000, 5));
    ASSERT_TRUE(readAgain());
    const std::vector<FileRecord> listed = m.catalog().files(vaultId);
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(), [](const FileRecord& f) { return f.path == "Notes.txt"; }))
        << "the read did not list the new file";
    EXPECT_EQ(r.cardState(s.card), done) << "a new file on the backup drive took the card's backed-up sentence";

    QString clip;
    for (const QString& path : filesUnder(vault->mountPoint() + "/Backups"))
        if (path.endsWith("CLIP2.MOV")) clip = vault->mountPoint() + "/Backups/" + path;
    ASSERT_TRUE(QFile::remove(clip)) << clip.toStdString();
    ASSERT_TRUE(readAgain());
    EXPECT_FALSE(r.cardState(s.card)) << "read backed up with one of its clips deleted from the backup drive";
    EXPECT_EQ(filesUnder(vault->mountPoint() + "/Backups").size(), 2);
}
