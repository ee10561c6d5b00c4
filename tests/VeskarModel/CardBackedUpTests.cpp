#include "BackupRunning.h"
#include "KeptInMemory.h"

// When a copied card reads backed up: every one of its files on the backup drive.

// A card's follow-on backup counts the card as backed up only once every one
// of its files is on the backup drive: files written moments ago are waited
// for until they have settled, and a file whose name is taken there by other
// bytes keeps the card from reading as backed up, and is told.
TEST_F(BackupRunning, ACardReadsBackedUpOnlyWithEveryFileOnTheBackupDrive) {
    {
        // The last file copied from the card just now, as a card copy leaves it.
        QFile fresh(work->mountPoint() + "/" + clip(4));
        ASSERT_TRUE(fresh.open(QIODevice::ReadWrite));
        fresh.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        fresh.close();
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    QStringList notes;
    BackupRunner& r = backUpWholeCard(notes);
    ASSERT_FALSE(HasFatalFailure());
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});

    // Another card whose first file's name is taken on the backup drive by other bytes.
    release();
    writeFile(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV", 300001, 'q');
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, vault->mountPoint(), DriveRole::backup);
    }
    AppModel& again = start();
    notes.clear();
    again.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(again.idle()));
    BackupRunner& r2 = again.backupRunner();
    r2.start(wholeCardJob(), false);
    ASSERT_TRUE(runUntil([&] { return r2.jobs().empty() && !r2.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r2.cardDone().contains("CARD-1")) << "one of its files is not on the backup drive";
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    EXPECT_FALSE(r2.cardState("CARD-1"));
    ASSERT_TRUE(r2.result()) << "the user is not told that the card is not wholly backed up";
    EXPECT_TRUE(r2.result()->contains("Left for now, changed since the last backup (1).")) << r2.result()->join("\n").toStdString();
}

// A card without a name of its own (a volume without a label), backed up
// whole, is told backed up by the folder it was mounted at, never " is backed up".
TEST_F(BackupRunning, ACardWithoutANameIsToldBackedUpByItsFolder) {
    {
        Catalog c(space.catalogPath());
        DriveRecord card = catalogueDrive(c, "CARD-1", QString(), DriveRole::card);
        card.lastMount = "/media/u/FAKE-NAMELESS";
        c.upsertDrive(card);
    }
    QStringList notes;
    BackupRunner& r = backUpWholeCard(notes);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"FAKE-NAMELESS is backed up"});
}

// A backup drive that neither bypasses memory nor lets the copies' pages go:
// the backup completes, and says which copies its memory may have answered for.
TEST_F(BackupRunning, CopiesMaybeCheckedFromMemoryAreTold) {
    KeptInMemory faults;
    const VerifiedCopy::Seam::Install installed(faults);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(launchJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
    ASSERT_TRUE(r.result());
    EXPECT_TRUE(r.result()->contains("Maybe checked from memory rather than read back from FAKE-VAULT (1): B001.MOV."))
        << r.result()->join("\n").toStdString();
}

// A card's file that the working drive's catalog has no row for (cataloguing
// its copy failed) is not judged by the backup's plan; the card does not read
// as backed up for the files that were, and the user is told which was left out.
TEST_F(BackupRunning, ACardFileTheCatalogDoesNotKnowKeepsTheCardFromReadingBackedUp) {
    std::vector<QString> paths;
    for (int i = 1; i <= 5; ++i) paths.push_back(clip(i));
    writeFile(work->mountPoint() + "/" + paths.back(), 300005, 'f');
    std::map<QString, QString> prints;
    for (int i = 1; i <= 4; ++i) prints[clip(i)] = clipPrints.at(i);
    prints[paths.back()] = Fingerprint::ofFile(work->mountPoint() + "/" + paths.back(), 300005);
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
    ASSERT_TRUE(finished(m.idle()));
    // As when cataloguing the card's copies failed: the copy stands, its row is missing.
    m.catalog().deleteFile(workId, paths.back());
    ASSERT_FALSE(m.catalog().file(workId, paths.back()));
    BackupRunner& r = m.backupRunner();
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = paths,
                      .label = "FAKE-CARD", .card = "CARD-1", .wholeCard = true, .fingerprints = prints},
            false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_FALSE(r.cardDone().contains("CARD-1")) << "A005.MOV is not on the backup drive";
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    EXPECT_FALSE(r.cardState("CARD-1"));
    ASSERT_TRUE(r.result()) << "the user is not told that the card is not wholly backed up";
    EXPECT_TRUE(r.result()->contains("Not backed up (1): A005.MOV.")) << r.result()->join("\n").toStdString();
}

// A card's copy that failed for one file still queues the backup of the files
// it copied, and that backup ends complete; but the card is neither counted
// nor said to be backed up: the failed file has a checked copy on neither
// drive. A job saved before the copy's wholeness was kept, or before the
// card's fingerprints were, is not taken as whole. The card copied whole
// reads backed up, as always.
TEST_F(BackupRunning, ACardWhoseCopyFailedForAFileDoesNotReadBackedUp) {
    AppModel& m = start();
    QStringList notes;
    m.hooks().notifications.notify = [&](const QString& title, const QString& body, const QString&) {
        notes << title + " / " + body;
    };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    const auto cardCopy = [&](const QString& card, bool lastFailed) {
        std::map<int, VerifiedCopy::Result> results;
        for (int i = 1; i <= 4; ++i) {
            results[i] = i == 4 && lastFailed ? VerifiedCopy::Result::failed("A004.MOV could not be read.")
                                              : VerifiedCopy::Result::copied();
        }
        cardCopyEnds(r, card, cardCheck(card, {}), results);
    };
    const auto backedUp = [&] { return runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000); };

    cardCopy("CARD-1", true);
    ASSERT_EQ(r.jobs().size(), 1u);
    EXPECT_EQ(r.jobs()[0].paths.size(), 3u);
    ASSERT_TRUE(backedUp());
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage"),
              (QStringList{"A001.MOV", "A002.MOV", "A003.MOV"}));
    EXPECT_FALSE(r.result()) << "the backup itself is complete";
    EXPECT_FALSE(r.cardDone().contains("CARD-1"));
    EXPECT_FALSE(r.cardState("CARD-1"));

    // Card jobs from queues saved before: nothing known of the copy, or
    // nothing of the card's bytes.
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId,
                      .paths = {runnerWedding + "/Footage/A004.MOV"}, .label = "CARD-0", .card = "CARD-0"},
            false);
    ASSERT_TRUE(backedUp());
    EXPECT_FALSE(r.cardDone().contains("CARD-0"));
    r.start(BackupJob{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .paths = {clip(4)},
                      .label = "CARD-00", .card = "CARD-00", .wholeCard = true},
            false);
    ASSERT_TRUE(backedUp());
    EXPECT_FALSE(r.cardDone().contains("CARD-00"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join("\n").toStdString();

    cardCopy("CARD-2", false);
    ASSERT_EQ(r.jobs().size(), 1u);
    EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));
    ASSERT_TRUE(backedUp());
    EXPECT_EQ(r.cardDone().at("CARD-2"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"CARD-2 is backed up / Every file on it has a checked copy on FAKE-WORK and on FAKE-VAULT."});
}

// A card copied in two goes, its backup ticked only for the second: the
// follow-on backup carries the clips the first go put on the working drive as
// well as those just copied, and only once all four are on the backup drive,
// checked, is the card counted and told backed up.
TEST_F(BackupRunning, ACardCopiedInTwoGoesReadsBackedUpOnlyWithItsEarlierFilesBackedUpToo) {
    AppModel& m = start();
    QStringList notes;
    QStringList thereWhenTold;
    m.hooks().notifications.notify = [&](const QString& title, const QString& body, const QString&) {
        notes << title + " / " + body;
        thereWhenTold = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage");
    };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {1, 2}),
                 {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
    ASSERT_EQ(r.jobs().size(), 1u);
    std::vector<QString> paths = r.jobs()[0].paths;
    std::sort(paths.begin(), paths.end());
    std::vector<QString> all;
    for (int i = 1; i <= 4; ++i) all.push_back(QStringLiteral("%1/Footage/A00%2.MOV").arg(runnerWedding).arg(i));
    EXPECT_EQ(paths, all);
    EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));

    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
    for (const QString& path : all) {
        const std::optional<FileRecord> copy = m.catalog().file(vaultId, weddingThere + path.mid(runnerWedding.size()));
        const std::optional<FileRecord> original = m.catalog().file(workId, path);
        ASSERT_TRUE(copy && original) << path.toStdString();
        EXPECT_TRUE(copy->hash && !copy->hash->isEmpty()) << "checked and catalogued: " << path.toStdString();
        EXPECT_EQ(copy->hash, original->hash) << path.toStdString();
    }
    EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
    EXPECT_EQ(notes, QStringList{"CARD-1 is backed up / Every file on it has a checked copy on FAKE-WORK and on FAKE-VAULT."});
    EXPECT_EQ(thereWhenTold, (QStringList{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"}))
        << "told only once the earlier clips were there";
}

// The second go of a card copied in two goes ends complete, but a clip of the
// card is not, or cannot be, put on the backup drive: the rest is backed up,
// and the card is neither counted nor told backed up.
TEST_F(BackupRunning, ACardCopiedInTwoGoesWithAClipNotOnTheBackupDriveDoesNotReadBackedUp) {
    enum class Trouble { none, goneFromWorking, takenOnBackup };
    const struct {
        const char* what;
        std::set<int> earlier;  // the clips the first go copied
        void (*checkFound)(Check1Result&);
        Trouble trouble;
        bool whole;  // the job is taken as covering every clip of the card
    } cases[] = {
        {"the first clip is only on another drive", {1, 2},
         [](Check1Result& check) {
             Check1Result::File& first = check.files.front();
             first.matches.clear();
             first.elsewhere = {"FAKE-OTHER"};
             Check1Notes::set(first, Check1Result::NoteKind::onOtherDrive, "FAKE-OTHER");
         },
         Trouble::none, false},
        {"the check took the earlier clips' copies from memory", {1, 2},
         [](Check1Result& check) {
             check.targetPluggedIn = false;
             check.fromMemory = Date::now();
         },
         Trouble::none, false},
        {"the first go's copies are there, but the copies left the first clip out", {2}, [](Check1Result&) {},
         Trouble::none, false},
        {"the first clip's copy left the working drive since the check", {1, 2}, [](Check1Result&) {},
         Trouble::goneFromWorking, true},
        {"the first clip's name is taken on the backup drive by other bytes", {1, 2}, [](Check1Result&) {},
         Trouble::takenOnBackup, true},
    };
    const QString first = runnerWedding + "/Footage/A001.MOV";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trouble == Trouble::takenOnBackup) {
            writeFile(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV", 300001, 'q');
            Catalog catalog(space.catalogPath());
            catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
        }
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        if (c.trouble == Trouble::goneFromWorking) {
            // As the drive's read after the copy leaves it.
            ASSERT_TRUE(QFile::remove(work->mountPoint() + "/" + first));
            m.catalog().deleteFile(workId, first);
        }
        BackupRunner& r = m.backupRunner();
        Check1Result check = cardCheck("CARD-1", c.earlier);
        c.checkFound(check);
        cardCopyEnds(r, "CARD-1", check, {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
        ASSERT_EQ(r.jobs().size(), 1u);
        EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(c.whole));

        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        const QStringList there = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere + "/Footage");
        EXPECT_TRUE(there.contains("A003.MOV") && there.contains("A004.MOV")) << there.join(", ").toStdString();
        EXPECT_FALSE(r.cardDone().contains("CARD-1"));
        EXPECT_FALSE(r.cardState("CARD-1"));
        EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        if (!QFileInfo::exists(work->mountPoint() + "/" + first)) writeFile(work->mountPoint() + "/" + first, 300001, 'b');
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

// A card's copy on the working drive written over with other bytes of the
// same size, its times put back, before the card's backup runs (by a user's
// tool, a sync program, a restore): the backup copies nothing of it and says
// why, and the card does not read backed up, whether the drive's catalog still
// has the row the card's copy left (until the model reads the drive as it
// starts), has read the file again (a row without a fingerprint) or has
// fingerprinted the new bytes, for a clip copied now as for one an earlier
// copy left. New bytes a backup of the working drive put on the backup drive
// since are no copy of the card's clip either. The untouched card reads
// backed up.
TEST_F(BackupRunning, ACardWhoseCopyWasWrittenOverOnTheWorkingDriveDoesNotReadBackedUp) {
    enum class Row { asCopied, readAgain, fingerprinted, backedUpSince };
    const struct {
        const char* what;
        int over;  // the clip written over; 0 for none
        Row row;
    } cases[] = {
        {"untouched", 0, Row::asCopied},
        {"a clip copied now, its row as the copy left it", 3, Row::asCopied},
        {"a clip copied now, the drive read again", 3, Row::readAgain},
        {"a clip copied now, its new bytes fingerprinted", 4, Row::fingerprinted},
        {"a clip an earlier copy left, the drive read again", 1, Row::readAgain},
        {"a clip copied now, its new bytes on the backup drive already", 4, Row::backedUpSince},
    };
    const QString footage = weddingThere + "/Footage";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("A00%1.MOV").arg(c.over);
        const QString over = work->mountPoint() + "/" + clip(c.over);
        {
            Catalog catalog(space.catalogPath());
            // As the card's copies catalogued them.
            for (int i = 1; i <= 4; ++i) catalog.setHash(workId, clip(i), clipPrints.at(i), Date::now());
            if (c.over) {
                ASSERT_TRUE(changeInPlace(over));
                if (c.row != Row::asCopied) catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
                const QString newPrint = Fingerprint::ofFile(over, std::nullopt);
                if (c.row >= Row::fingerprinted) catalog.setHash(workId, clip(c.over), newPrint, Date::now());
                if (c.row == Row::backedUpSince) {
                    ASSERT_TRUE(QDir().mkpath(vault->mountPoint() + "/" + footage));
                    ASSERT_TRUE(QFile::copy(over, vault->mountPoint() + "/" + footage + "/" + name));
                    catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
                    catalog.setHash(vaultId, footage + "/" + name, newPrint, Date::now());
                }
                const std::optional<FileRecord> row = catalog.file(workId, clip(c.over));
                ASSERT_TRUE(row);
                EXPECT_EQ(row->hash == clipPrints.at(c.over), c.row == Row::asCopied);
            }
        }
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {1, 2}),
                     {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}});
        ASSERT_EQ(r.jobs().size(), 1u);
        EXPECT_EQ(r.jobs()[0].wholeCard, std::optional<bool>(true));
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));

        if (!c.over) {
            EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
            expectWeddingBackedUp(vault->mountPoint());
            EXPECT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
            EXPECT_EQ(notes, QStringList{"CARD-1 is backed up"});
        } else if (c.row == Row::backedUpSince) {
            EXPECT_FALSE(r.cardDone().contains("CARD-1"));
            EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
            EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + footage),
                      (QStringList{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"}));
            EXPECT_EQ(digest(vault->mountPoint() + "/" + footage + "/" + name), digest(over))
                << "the other bytes there were left as they were";
        } else {
            EXPECT_FALSE(r.cardDone().contains("CARD-1"));
            EXPECT_FALSE(r.cardState("CARD-1"));
            EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
            const QStringList told = r.result().value_or(QStringList());
            EXPECT_TRUE(told.contains("Not backed up (1): " + name + QStringLiteral(" \u2014 ") + clip(c.over) +
                                      " read differently from when it was checked."))
                << told.join(" | ").toStdString();
            QStringList rest{"A001.MOV", "A002.MOV", "A003.MOV", "A004.MOV"};
            rest.removeAll(name);
            EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + footage), rest)
                << "nothing of the other bytes is on the backup drive";
            for (const QString& there : rest) {
                EXPECT_EQ(digest(vault->mountPoint() + "/" + footage + "/" + there),
                          digest(work->mountPoint() + "/" + runnerWedding + "/Footage/" + there));
            }
        }

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        if (c.over) writeFile(over, 300000 + c.over, static_cast<char>('a' + c.over));  // the card's bytes again
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work->mountPoint(), DriveRole::working);
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

// A card backed up whole, then shot on and copied again: its new clips are on
// the working drive only. Whether their backup is stopped mid-copy or never
// queued (the card's tick off), the card no longer reads backed up on the
// strength of the earlier backup, which holds none of the new clips.
TEST_F(BackupRunning, ACardCopiedAgainDoesNotReadBackedUpByItsEarlierBackup) {
    const struct {
        const char* what;
        bool ticked;
    } cases[] = {{"the new clips' backup stopped mid-copy", true}, {"the new clips never queued for a backup", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backupHold = {};
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        const auto idle = [&] { return runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000); };

        // The first go: the card held two clips, copied and backed up whole.
        Check1Result firstGo = cardCheck("CARD-1", {});
        firstGo.files.resize(2);
        cardCopyEnds(r, "CARD-1", firstGo, {{1, VerifiedCopy::Result::copied()}, {2, VerifiedCopy::Result::copied()}});
        ASSERT_TRUE(idle());
        ASSERT_EQ(r.cardDone().at("CARD-1"), std::vector<QString>{"FAKE-VAULT"});
        Check1Result checkedAfter = cardCheck("CARD-1", {1, 2});  // as a check after the copy finds the card
        checkedAfter.files.resize(2);
        m.openCard("CARD-1").setCheck1(checkedAfter);
        const std::optional<BackupRunner::CardState> before = r.cardState("CARD-1");
        ASSERT_TRUE(before && before->kind == BackupRunner::CardState::Case::done);

        // The second go copies the two clips shot since.
        holdBackupsAt(1);
        cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {1, 2}),
                     {{3, VerifiedCopy::Result::copied()}, {4, VerifiedCopy::Result::copied()}}, c.ticked);
        if (c.ticked) {
            ASSERT_EQ(r.jobs().size(), 1u);
            ASSERT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the backup never reached its first file";
            r.stop(vaultId, false);
            gate->letGo();
        } else {
            EXPECT_TRUE(r.jobs().empty());
        }
        ASSERT_TRUE(idle());
        EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere + "/Footage/A004.MOV"));
        EXPECT_FALSE(r.cardDone().contains("CARD-1"));
        EXPECT_FALSE(r.cardState("CARD-1")) << "said backed up with its new clips on the working drive only";

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

// A card's backup ends while the card is plugged in again. Its check lists the
// four clips the backup took: the card is told backed up. It lists a fifth,
// shot since and not copied yet: every file on it is not on the backup drive,
// so it is not told so, and the card's own notification (files to copy) stays.
// Its check not finished yet (a preview, from what it held before): what is on
// it now is not known, so it is not told either; its own check tells it.
TEST_F(BackupRunning, ACardPluggedInWithAClipShotSinceIsNotToldBackedUp) {
    const struct {
        const char* what;
        bool shotSince;
        bool checkUnfinished;
    } cases[] = {{"the card as backed up", false, false},
                 {"a clip shot since on the card", true, false},
                 {"the card's check not finished", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        Check1Result now = cardCheck("CARD-1", {1, 2, 3, 4});
        if (c.shotSince) now.files.push_back(Check1Result::File{.path = "DCIM/A005.MOV", .size = 300005});
        if (c.checkUnfinished) now.waiting = Check1Result::Waiting::workingDrive;
        m.openCard("CARD-1").setCheck1(now);
        BackupRunner& r = m.backupRunner();
        r.start(wholeCardJob(), false);
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        expectWeddingBackedUp(vault->mountPoint());
        if (c.shotSince || c.checkUnfinished) {
            EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
            EXPECT_FALSE(r.cardState("CARD-1"));
        } else {
            EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});
        }

        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, vault->mountPoint(), DriveRole::backup);
    }
}

namespace {

// As the copy is about to start its second file, the first file's copy on the
// backup drive or its source on the working drive (read whole, its copy named
// and read back) has one byte changed in place and its times put back: a tool
// writing into files and keeping their dates.
struct ChangedInPlaceAsTheSecondFileStarts : VerifiedCopy::Seam::Faults {
    explicit ChangedInPlaceAsTheSecondFileStarts(QString path) : path(std::move(path)) {}
    bool finishEachBeforeNext() const override { return true; }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != 1 || changed) return;
        changed = changeInPlace(path, 1000);
    }
    const QString path;
    std::atomic<bool> changed = false;
};

}  // namespace

// A card's copy on the backup drive changed after it was read back, its size
// and times put back: what the backup drive holds there now was never compared
// with the card. The card does not read backed up on it, no notification says
// it is, and the user is told which file is not backed up.
TEST_F(BackupRunning, ACardsBackupCopyChangedInPlaceAfterItsReadBackDoesNotReadBackedUp) {
    ChangedInPlaceAsTheSecondFileStarts faults(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV");
    QStringList notes;
    BackupRunner& r = backUpWith(faults, wholeCardJob(), notes);
    ASSERT_TRUE(faults.changed) << "the first copy was not there to change as the second began";
    EXPECT_FALSE(r.cardDone().contains("CARD-1")) << "the changed copy passes for the card's A001.MOV";
    EXPECT_FALSE(r.cardState("CARD-1"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    ASSERT_TRUE(r.result()) << "the user is not told that the card is not wholly backed up";
    EXPECT_TRUE(r.result()->contains(QStringLiteral("Not backed up (1): A001.MOV \u2014 The copy of A001.MOV changed on "
                                                    "FAKE-VAULT after it was checked.")))
        << r.result()->join(" | ").toStdString();
}

// A project's file on the working drive changed in place after the backup read
// it whole, its size and times put back: the backup drive holds the bytes read,
// and the working drive's row does not take their fingerprint, which would tell
// the backup check that bytes the working drive no longer holds are its file's.
// The user is told the file changed while it was backed up.
TEST_F(BackupRunning, AWorkingFileChangedInPlaceAfterItsBackupReadItDoesNotTakeTheOldFingerprint) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    // Its fingerprint not known yet: the backup's read is to tell it.
    m.catalog().clearHash(workId, clip(1));
    BackupRunner& r = m.backupRunner();
    ChangedInPlaceAsTheSecondFileStarts faults(work->mountPoint() + "/" + clip(1));
    {
        const VerifiedCopy::Seam::Install installed(faults);
        r.start(weddingJob(vaultId), false);
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    }
    ASSERT_TRUE(faults.changed) << "the first file was not there to change as the second began";
    EXPECT_EQ(Fingerprint::ofFile(vault->mountPoint() + "/" + weddingThere + "/Footage/A001.MOV", std::nullopt),
              clipPrints.at(1));
    const std::optional<FileRecord> row = m.catalog().file(workId, clip(1));
    ASSERT_TRUE(row);
    EXPECT_NE(row->hash, std::optional<QString>(clipPrints.at(1)))
        << "the working drive's row takes the fingerprint of bytes it no longer holds";
    ASSERT_TRUE(r.result()) << "the backup of the changed file is told as done";
    EXPECT_TRUE(r.result()->join(" | ").contains(clip(1) + " changed on FAKE-WORK while it was being backed up."))
        << r.result()->join(" | ").toStdString();
}

namespace {

// The backup drive fills as the second file's bytes are written (another
// program took the room the plan counted on).
struct FullAtTheSecondFile : VerifiedCopy::Seam::Faults {
    bool finishEachBeforeNext() const override { return true; }
    int fail(VerifiedCopy::Seam::Call call, int item) override {
        return call == VerifiedCopy::Seam::Call::write && item == 1 ? ENOSPC : 0;
    }
};

}  // namespace

// A backup drive that fills mid-file: no part of the file is left under its
// name or a hidden one, the files before it stand, the user is told the
// backup stopped, and the card does not read backed up.
TEST_F(BackupRunning, ABackupDriveFillingMidFileLeavesNoPartialFileAndIsTold) {
    FullAtTheSecondFile faults;
    QStringList notes;
    BackupRunner& r = backUpWith(faults, wholeCardJob(), notes);
    const QString footage = vault->mountPoint() + "/" + weddingThere + "/Footage";
    EXPECT_EQ(runnerFilesUnder(footage), QStringList{"A001.MOV"});
    EXPECT_EQ(digest(footage + "/A001.MOV"), digest(work->mountPoint() + "/" + clip(1)));
    EXPECT_FALSE(r.cardDone().contains("CARD-1"));
    EXPECT_TRUE(notes.isEmpty()) << notes.join(", ").toStdString();
    ASSERT_TRUE(r.result()) << "a backup that stopped with files missing is not told";
    EXPECT_TRUE(r.result()->join(" | ").contains("FAKE-VAULT is full")) << r.result()->join(" | ").toStdString();
}
