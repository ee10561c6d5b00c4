#include "BackupPlanning.h"

TEST(BackupPlanNames, DatedNamesForKeptBothCopies) {
    const Date march5 = Date::fromQDateTime(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    EXPECT_EQ(BackupTo::datedName("clip.mov", march5), "clip (5 Mar 2025).mov");
    EXPECT_EQ(BackupTo::datedName("clip", march5), "clip (5 Mar 2025)");
    EXPECT_EQ(BackupTo::datedName("archive.tar.gz", march5), "archive.tar (5 Mar 2025).gz");
}

// The plan counts the paths it judges, naming each; a stop ends it at the next path.
TEST_F(BackupPlanning, AStopEndsJudgingAtTheNextPathWithProgressInOrder) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(work + "/" + backupProject + "/Footage/A002.mov", 5000, 'b');
    write(work + "/" + backupProject + "/Photos/IMG_1.jpg", 700, 'c');
    scan();
    const QStringList paths = everything();
    ASSERT_EQ(paths.size(), 3);
    DriveScanner scanner(*catalog);

    WorkLog stopped;
    stopped.stopAfter(1);
    EXPECT_THROW(BackupTo::plan(workUUID, vaultUUID, paths, *catalog, false, Place::sameFolders(), &scanner,
                                Date::now(), {backupProject}, {}, stopped.work),
                 WorkContext::Stopped);
    EXPECT_TRUE(stopped.inOrder());
    EXPECT_EQ(stopped.names(), QStringList{paths[0]});

    WorkLog log;
    const BackupTo::Plan done = BackupTo::plan(workUUID, vaultUUID, paths, *catalog, false, Place::sameFolders(),
                                               &scanner, Date::now(), {backupProject}, {}, log.work);
    EXPECT_TRUE(done.canBackUp()) << done.copy.problemTexts().join(" ").toStdString();
    EXPECT_TRUE(log.inOrder());
    EXPECT_EQ(log.names(), paths);
    EXPECT_EQ(log.work.progress(), (WorkContext::Progress{3, 3, 0, 0, paths[2]}));
}

TEST_F(BackupPlanning, AProjectBackedUpCheckedAndReported) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(work + "/" + backupProject + "/Footage/A002.mov", 5000, 'b');
    write(work + "/" + backupProject + "/Photos/IMG_1.jpg", 700, 'c');
    write(work + "/loose.mov", 10, 'd');
    scan();

    const BackupTo::Plan first = plan(everything());
    EXPECT_TRUE(first.canBackUp()) << first.copy.problemTexts().join(" ").toStdString();
    const auto* source = first.copy.from<VerifiedCopy::BackupSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->working.name, "FAKE_WORK");
    EXPECT_EQ(first.copy.target.name, "FAKE_VAULT");
    EXPECT_EQ(source->working.mount, work);
    EXPECT_EQ(first.copy.target.mount, vault);
    EXPECT_EQ(source->base, "");
    EXPECT_EQ(first.atTop, QStringList{"loose.mov"});
    EXPECT_EQ(destinations(first.copy.items),
              (QStringList{backupProject + "/Footage/A001.mov", backupProject + "/Footage/A002.mov", backupProject + "/Photos/IMG_1.jpg"}));
    EXPECT_EQ(first.copy.bytes, 8700);
    // Parents first; the year and fixed folders are the ones above the client.
    EXPECT_EQ(first.missing, (QStringList{"2025", "2025/Client work", "2025/Client work/Acme",
                                          "2025/Client work/Acme/31.05.25 Wedding", backupProject + "/Footage",
                                          backupProject + "/Photos"}));
    EXPECT_EQ(first.missingAbove, (QStringList{"2025", "2025/Client work"}));

    EXPECT_EQ(BackupFolders::make(first, *catalog, true, true), first.missing);
    const VerifiedCopy::Report report = VerifiedCopy::run(first.copy, true, false, *catalog, WorkContext());
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(BackupTo::summary(report, first),
              (QStringList{"Backed up and checked: 3 files (9 kB) on FAKE_VAULT.",
                           "Nothing on FAKE_WORK or FAKE_VAULT was replaced, moved or deleted."}));
    VerifiedCopy::catalogueCopies(report, vaultUUID, vault, *catalog, workUUID);

    // Everything is there now: nothing left to copy.
    const BackupTo::Plan second = plan(everything());
    EXPECT_EQ(second.already, 3);
    EXPECT_TRUE(second.copy.items.empty());
    EXPECT_FALSE(second.canBackUp());
    EXPECT_TRUE(second.missing.isEmpty());
    EXPECT_EQ(second.followed, (std::map<QString, QString>{{backupProject, backupProject}}));
}

TEST_F(BackupPlanning, ACopyWithOtherBytesIsNoBackup) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(vault + "/" + backupProject + "/Footage/A001.MOV", 3000, 'z');  // same size and name, other bytes
    write(work + "/" + backupProject + "/Footage/A002.mov", 4000, 'b');
    write(vault + "/" + backupProject + "/Footage/A002.mov", 4000, 'b');  // identical
    scan();

    const BackupTo::Plan kept = plan(everything());
    EXPECT_EQ(kept.already, 1);
    EXPECT_TRUE(kept.copy.items.empty());
    EXPECT_EQ(sources(kept.changed), QStringList{backupProject + "/Footage/A001.mov"});
    EXPECT_EQ(kept.copy.clashes, kept.changed);
    EXPECT_FALSE(kept.canBackUp());

    const BackupTo::Plan both = plan(everything(), true);
    ASSERT_EQ(both.copy.items.size(), 1u);
    EXPECT_EQ(both.copy.items[0].name, BackupTo::datedName("A001.mov", Date::now()));
    EXPECT_TRUE(both.copy.clashes.empty());
    EXPECT_EQ(sources(both.changed), QStringList{backupProject + "/Footage/A001.mov"});

    // The dated name taken too: the next number.
    write(vault + "/" + backupProject + "/Footage/" + BackupTo::datedName("A001.mov", Date::now()), 1, 'q');
    const BackupTo::Plan again = plan(everything(), true);
    ASSERT_EQ(again.copy.items.size(), 1u);
    EXPECT_TRUE(again.copy.items[0].name.endsWith(" 2).mov")) << again.copy.items[0].name.toStdString();
}

// Copies on the backup drive the catalog does not know yet (the drive's read
// has not reached them): one of the same bytes under the file's name is a
// copy already there, with or without keep-both; one of other bytes and the
// same size is a clash. A preview reads no bytes.
TEST_F(BackupPlanning, AnUncataloguedCopyCountsByItsBytes) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(work + "/" + backupProject + "/Footage/A002.mov", 4000, 'b');
    scan(false);
    write(vault + "/" + backupProject + "/Footage/A001.MOV", 3000, 'a');  // the same bytes, the name in other case
    write(vault + "/" + backupProject + "/Footage/A002.mov", 4000, 'z');  // other bytes
    for (const bool keepBoth : {false, true}) {
        SCOPED_TRACE(keepBoth ? "keep both" : "leave them");
        const BackupTo::Plan p = plan(everything(), keepBoth);
        EXPECT_EQ(p.already, 1);
        EXPECT_EQ(sources(p.changed), QStringList{backupProject + "/Footage/A002.mov"});
        EXPECT_EQ(sources(p.copy.items), keepBoth ? QStringList{backupProject + "/Footage/A002.mov"} : QStringList{});
    }
    // A preview reads no bytes: both names are taken.
    EXPECT_EQ(plan(everything(), false, Place::sameFolders(), false).changed.size(), 2u);
}

// A backup drive put back after a pull: its read (which lists the drive and
// leaves the fingerprints for later) lands before the plan, between the
// plan's judging and its placing, or after the plan. In every order the copy
// of the same bytes is one already there, and the same-size file of other
// bytes is a clash.
TEST_F(BackupPlanning, ABackupDrivesReadLandingMidPlanChangesNoJudgement) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(work + "/" + backupProject + "/Footage/A002.mov", 4000, 'b');
    scan(false);
    const auto readVault = [this] {
        DriveScanner scanner(*catalog);
        scanner.scan(vault, {.role = DriveRole::backup, .fingerprintAll = false});
    };
    enum class Read { before, midPlan, after };
    for (const Read read : {Read::before, Read::midPlan, Read::after}) {
        SCOPED_TRACE(read == Read::before ? "before" : read == Read::midPlan ? "mid-plan" : "after");
        // The catalog knows nothing of the vault's copies, as after a pull.
        ASSERT_TRUE(QDir(vault + "/2025").removeRecursively());
        readVault();
        write(vault + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');  // the same bytes
        write(vault + "/" + backupProject + "/Footage/A002.mov", 4000, 'z');  // other bytes
        if (read == Read::before) readVault();
        bool readMidPlan = false;
        const auto landMidPlan = [&](const BackupTo::Progress& at) {
            if (read != Read::midPlan || at.step != BackupTo::Progress::Step::placing || readMidPlan) return;
            readMidPlan = true;
            readVault();
        };
        const BackupTo::Plan p =
            plan(everything(), false, Place::sameFolders(), true, Date::now(), {backupProject}, landMidPlan);
        EXPECT_EQ(readMidPlan, read == Read::midPlan);
        EXPECT_EQ(p.already, 1);
        EXPECT_EQ(sources(p.copy.clashes), QStringList{backupProject + "/Footage/A002.mov"});
        EXPECT_TRUE(p.copy.items.empty());
    }
}

// A stop asked while the plan reads a large file ends the plan in that read,
// not at its end: the fingerprinting of a working file a same-size backup
// file may be the copy of, and the comparison with a copy the catalog does
// not know yet. The stop is asked as soon as a file is open on the drive read.
TEST_F(BackupPlanning, AStopEndsTheReadOfALargeFile) {
    constexpr int64_t large = 10 * 1024 * 1024;  // three chunks
    const QString unprinted = backupProject + "/Footage/A002.mov";
    write(work + "/" + unprinted, large + 1, 'b');
    write(vault + "/" + backupProject + "/Footage/B002.mov", large + 1, 'z');  // same size, not fingerprinted
    const QString printed = backupProject + "/Footage/A001.mov";
    write(work + "/" + printed, large, 'a');
    scan(false, false);
    write(vault + "/" + printed, large, 'a');  // not catalogued yet
    // The working file's fingerprint as the job knows it (a card's job does).
    const std::map<QString, QString> known{{printed, Fingerprint::ofFile(work + "/" + printed, large)}};

    const struct {
        const char* what;
        QString path;
        QString readOn;
    } cases[] = {
        {"fingerprinting the working file", unprinted, work},
        {"comparing the uncatalogued copy", printed, vault},
    };
    DriveScanner scanner(*catalog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkContext stopping;
        stopping.stopWhen([mount = c.readOn] { return ReadOnlyFile::openFiles(mount) > 0; });
        EXPECT_THROW(BackupTo::plan(workUUID, vaultUUID, {c.path}, *catalog, false, Place::sameFolders(), &scanner,
                                    Date::now(), {backupProject}, {}, stopping, known),
                     WorkContext::Stopped);
        if (c.path == unprinted) {
            EXPECT_FALSE(catalog->file(workUUID, unprinted)->hash) << "a stopped read stores nothing";
        }
    }
}

TEST_F(BackupPlanning, AnIdenticalCopyTouchedSinceItWasCataloguedDoesNotCount) {
    write(work + "/" + backupProject + "/A001.mov", 3000, 'a');
    write(vault + "/" + backupProject + "/A001.mov", 3000, 'a');
    scan();
    EXPECT_EQ(plan(everything()).already, 1);
    QFile f(vault + "/" + backupProject + "/A001.mov");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime);
    f.close();
    const BackupTo::Plan p = plan(everything());
    EXPECT_EQ(p.already, 0);
    EXPECT_EQ(sources(p.changed), QStringList{backupProject + "/A001.mov"});
}

// A copy on the backup drive whose bytes were changed in place with its times
// put back is no backup any more: the file is planned again (beside it, with
// keep-both), as the backup check no longer counts that copy either.
TEST_F(BackupPlanning, ACopyChangedInPlaceWithItsTimesPutBackDoesNotCount) {
    write(work + "/" + backupProject + "/A001.mov", 3000, 'a');
    write(vault + "/" + backupProject + "/A001.mov", 3000, 'a');
    scan();
    ASSERT_EQ(plan(everything()).already, 1);
    ASSERT_TRUE(changeInPlace(vault + "/" + backupProject + "/A001.mov", 100));

    const BackupTo::Plan p = plan(everything(), true);
    EXPECT_EQ(p.already, 0);
    EXPECT_EQ(sources(p.changed), QStringList{backupProject + "/A001.mov"});
    EXPECT_EQ(sources(p.copy.items), QStringList{backupProject + "/A001.mov"});
    EXPECT_TRUE(p.canBackUp());
}

TEST_F(BackupPlanning, FilesThatCannotBeJudgedOrChangedMomentsAgo) {
    write(work + "/" + backupProject + "/A001.mov", 3000, 'a');   // a same-size file is on the vault
    write(work + "/" + backupProject + "/A002.mov", 4444, 'b');   // nothing of its size there
    write(vault + "/Other/B001.mov", 3000, 'x');
    scan(false, false);

    // Without a scanner nothing is fingerprinted.
    const BackupTo::Plan preview = plan(everything(), false, Place::sameFolders(), false);
    EXPECT_EQ(preview.unsure, QStringList{backupProject + "/A001.mov"});
    EXPECT_EQ(sources(preview.copy.items), QStringList{backupProject + "/A002.mov"});
    // With one, the same-size file is told apart.
    const BackupTo::Plan real = plan(everything());
    EXPECT_TRUE(real.unsure.isEmpty());
    EXPECT_EQ(sources(real.copy.items), (QStringList{backupProject + "/A001.mov", backupProject + "/A002.mov"}));

    // Settling: 2 seconds after its change a file waits; at 3 it is planned.
    const auto facts = ReadOnlyFile::info(work + "/" + backupProject + "/A002.mov");
    const Date changed = facts->mtime();
    EXPECT_TRUE(plan(everything(), false, Place::sameFolders(), true, changed.addingSeconds(2))
                    .notNow.contains(backupProject + "/A002.mov"));
    EXPECT_FALSE(plan(everything(), false, Place::sameFolders(), true, changed.addingSeconds(3))
                     .notNow.contains(backupProject + "/A002.mov"));
    // A time well ahead of the clock was given to the file (a camera's clock
    // set ahead, kept by the card's copy): no sign of a write going on.
    EXPECT_FALSE(plan(everything(), false, Place::sameFolders(), true, changed.addingSeconds(-3600))
                     .notNow.contains(backupProject + "/A002.mov"));
    EXPECT_TRUE(plan(everything(), false, Place::sameFolders(), true, changed.addingSeconds(-2))
                    .notNow.contains(backupProject + "/A002.mov"));
    // A file that no longer matches its record.
    write(work + "/" + backupProject + "/A002.mov", 4445, 'b');
    EXPECT_EQ(plan(everything()).notNow, QStringList{backupProject + "/A002.mov"});
    // A file the catalog has no row for is named, never copied.
    write(work + "/" + backupProject + "/A003.mov", 100, 'c');
    const BackupTo::Plan unknown = plan(everything() << backupProject + "/A003.mov");
    EXPECT_EQ(unknown.unknown, QStringList{backupProject + "/A003.mov"});
    EXPECT_FALSE(sources(unknown.copy.items).contains(backupProject + "/A003.mov"));
}

// The backup drive's catalogue read by size or by fingerprint failing is no
// "nothing of that size there": the file would be copied again beside its
// copy, or left as changed since the last backup. The plan fails instead.
class BackupPlanReads : public BackupPlanning, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackupPlanReads, ABackupDriveCatalogueThatCannotBeReadFailsThePlan) {
    // Fingerprinted, the copy is found by its fingerprint (the hash index);
    // else among the backup drive's rows of its size, then read.
    const bool byHash = std::string(GetParam()) == "files_by_hash";
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(vault + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');  // its copy
    // Enough rows of the backup drive for pages of its own.
    for (int i = 0; i < 300; ++i)
        write(vault + QString("/Other/pad-%1-%2.bin").arg(i, 3, 10, QChar('0')).arg(QString(40, 'p')), 1, 'x');
    scan(byHash, byHash);
    // (A plan fingerprints the copy it finds by its size: only then looked up.)
    if (byHash) {
        ASSERT_EQ(plan(everything(), true).already, 1);
    }
    if (byHash) damagePages("files_by_hash");
    else damagePages("files_by_size", "pad-150-");
    EXPECT_ANY_THROW(plan(everything(), true)) << "the unreadable catalogue was taken for no copy there";
}

INSTANTIATE_TEST_SUITE_P(BackupPlanning, BackupPlanReads, ::testing::Values("files_by_size", "files_by_hash"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "files_by_hash" ? std::string("ByFingerprint")
                                                                               : std::string("BySize");
                         });

TEST_F(BackupPlanning, DriveProblemsStopEverything) {
    write(work + "/" + backupProject + "/A001.mov", 3000, 'a');
    scan();
    int calls = 0;
    auto counted = [&](const BackupTo::Progress&) { ++calls; };

    BackupTo::Plan p = plan(everything(), false, Place::inside("Backups"), true, Date::now(), {backupProject}, counted);
    EXPECT_EQ(p.copy.problemTexts(), QStringList{"The folder chosen for backups on FAKE_VAULT, Backups, isn't there any more. "
                                           "Choose where backups go again."});
    EXPECT_TRUE(p.copy.items.empty());
    EXPECT_EQ(calls, 0);

    catalog->setRole(vaultUUID, DriveRole::working);
    catalog->removeDrive(workUUID);
    p = plan(everything(), false, Place::sameFolders(), true, Date::now(), {backupProject}, counted);
    EXPECT_EQ(p.copy.problemTexts(), (QStringList{"The working drive isn't plugged in.",
                                            "FAKE_VAULT isn't plugged in as a backup drive."}));
    EXPECT_EQ(p.copy.problems.at(0).kind, VerifiedCopy::PlanProblem::Kind::sourceNotThere);
    EXPECT_EQ(p.copy.problems.at(1).kind, VerifiedCopy::PlanProblem::Kind::targetNotThere);
    EXPECT_EQ(p.copy.sourceName(), "The working drive");
    EXPECT_EQ(p.already, 0);
    EXPECT_EQ(calls, 0);
    catalog->removeDrive(vaultUUID);
    p = plan({}, false, Place::sameFolders(), true, Date::now(), {backupProject}, counted);
    EXPECT_EQ(p.copy.problemTexts()[1], "The backup drive isn't plugged in as a backup drive.");
    EXPECT_EQ(p.copy.target.name, "the backup drive");
}

// Drives without a name are named by the folder they were last mounted at,
// and without one either by the words for such a drive, with a capital when
// they open a sentence.
TEST_F(BackupPlanning, NamelessDrivesAreNamedByTheirFolders) {
    write(work + "/" + backupProject + "/A001.mov", 3000, 'a');
    scan();
    const auto rename = [&](const QString& uuid, const QString& lastMount, DriveRole role) {
        DriveRecord d = *catalog->drive(uuid);
        d.name.clear();
        d.lastMount = lastMount;
        d.role = role;
        catalog->upsertDrive(d);
    };
    const QString vaultFolder = QDir(vault).dirName(), workFolder = QDir(work).dirName();
    rename(vaultUUID, vault, DriveRole::backup);
    BackupTo::Plan p = plan(everything(), false, Place::inside("Backups"));
    EXPECT_EQ(p.copy.problemTexts(), QStringList{"The folder chosen for backups on " + vaultFolder +
                                                 ", Backups, isn't there any more. Choose where backups go again."});
    EXPECT_EQ(p.copy.target.name, vaultFolder);

    // Each set to play the other's part: neither is plugged in as itself.
    rename(workUUID, work, DriveRole::backup);
    rename(vaultUUID, vault, DriveRole::working);
    p = plan(everything());
    EXPECT_EQ(p.copy.problemTexts(), (QStringList{workFolder + " isn't plugged in.",
                                                  vaultFolder + " isn't plugged in as a backup drive."}));
    EXPECT_EQ(p.copy.sourceName(), workFolder);
    rename(workUUID, "", DriveRole::backup);
    rename(vaultUUID, "", DriveRole::working);
    p = plan(everything());
    EXPECT_EQ(p.copy.problemTexts(), (QStringList{"Your working drive isn't plugged in.",
                                                  "The backup drive isn't plugged in as a backup drive."}));
    EXPECT_EQ(p.copy.sourceName(), "your working drive");
    EXPECT_EQ(p.copy.target.name, "the backup drive");
}

// A backup drive mounted read-only takes no backup: it is not writable, the
// plan says why nothing can be copied there, and a copy planned before the
// drive went read-only is refused with the same reason and writes nothing.
TEST_F(BackupPlanning, ABackupDriveMountedReadOnlySaysWhyNothingCanBeCopiedThere) {
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    scan();
    const BackupTo::Plan before = plan(everything());
    ASSERT_TRUE(before.canBackUp()) << before.copy.problemTexts().join(" ").toStdString();
    EXPECT_EQ(BackupFolders::make(before, *catalog, true, true), before.missing);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(vault).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    const QString why = "Veskar can't write to FAKE_VAULT: it's mounted read-only, so nothing can be copied there.";
    EXPECT_FALSE(BackupTo::isWritable(vaultUUID, vault, *catalog));
    const BackupTo::Plan now = plan(everything());
    ASSERT_EQ(now.copy.problemTexts(), QStringList{why});
    EXPECT_EQ(now.copy.problems.at(0).kind, VerifiedCopy::PlanProblem::Kind::targetNotThere);
    EXPECT_FALSE(now.canBackUp());

    const VerifiedCopy::Report report = VerifiedCopy::run(before.copy, true, false, *catalog, WorkContext());
    EXPECT_FALSE(report.complete());
    EXPECT_TRUE(report.copied().empty());
    EXPECT_EQ(report.stopped, why);
    EXPECT_FALSE(QFile::exists(vault + "/" + backupProject + "/Footage/A001.mov"));
}

TEST_F(BackupPlanning, ProgressEveryTwentyFiveAndPathsJudgedOnce) {
    QStringList paths;
    for (int i = 0; i < 27; ++i) {
        write(work + QString("/%1/F%2.mov").arg(backupProject).arg(i), 100 + i, 'a');
        paths << QString("%1/F%2.mov").arg(backupProject).arg(i);
    }
    scan();
    paths << paths[0] << paths[1] << paths[2];  // given twice: judged once, counted in progress
    std::vector<BackupTo::Progress> seen;
    const BackupTo::Plan p = plan(paths, false, Place::sameFolders(), true, Date::now(), {backupProject},
                                  [&](const BackupTo::Progress& pr) { seen.push_back(pr); });
    using S = BackupTo::Progress::Step;
    EXPECT_EQ(seen, (std::vector<BackupTo::Progress>{{S::checking, 0, 30}, {S::checking, 25, 30}, {S::checking, 30, 30},
                                                     {S::placing, 0, 27}, {S::placing, 25, 27}, {S::placing, 27, 27}}));
    EXPECT_EQ(p.copy.items.size(), 27u);
}

TEST_F(BackupPlanning, ProjectsAreFollowedWhereTheyAlreadyAre) {
    // The project lives on the vault under another parent, with its name in other letters.
    write(work + "/" + backupProject + "/Footage/A001.mov", 3000, 'a');
    write(vault + "/Archive/31.05.25 WEDDING/Footage/A001.mov", 3000, 'a');
    // Another project whose only copy sits in a folder of another name: never followed.
    const QString other = "2025/Client work/Acme/01.06.25 Launch";
    write(work + "/" + other + "/B001.mov", 5000, 'b');
    write(vault + "/Elsewhere/B001.mov", 5000, 'b');
    scan();
    write(work + "/" + backupProject + "/Footage/A002.mov", 4000, 'c');
    write(work + "/" + other + "/B002.mov", 6000, 'd');
    scan();

    const QStringList fresh{backupProject + "/Footage/A002.mov", other + "/B002.mov"};
    const BackupTo::Plan p = plan(fresh, false, Place::sameFolders(), true, Date::now(), {backupProject, other});
    EXPECT_EQ(p.followed, (std::map<QString, QString>{{backupProject, "Archive/31.05.25 WEDDING"}}));
    EXPECT_EQ(p.copy.from<VerifiedCopy::BackupSource>()->roots, QStringList{"Archive/31.05.25 WEDDING"});
    EXPECT_EQ(destinations(p.copy.items),
              (QStringList{"Archive/31.05.25 WEDDING/Footage/A002.mov", other + "/B002.mov"}));
    EXPECT_EQ(p.missing, (QStringList{"2025", "2025/Client work", "2025/Client work/Acme", other}));
    EXPECT_EQ(p.missingAbove, (QStringList{"2025", "2025/Client work"}));

    // Inside a base folder, a project's year and fixed levels are left out.
    QDir().mkpath(vault + "/Backups");
    const BackupTo::Plan inside = plan({other + "/B002.mov"}, false, Place::inside("Backups"), true, Date::now(), {other});
    EXPECT_EQ(destinations(inside.copy.items), QStringList{"Backups/Acme/01.06.25 Launch/B002.mov"});
    EXPECT_EQ(inside.missing, (QStringList{"Backups/Acme", "Backups/Acme/01.06.25 Launch"}));
    EXPECT_TRUE(inside.missingAbove.isEmpty());
    EXPECT_EQ(inside.copy.from<VerifiedCopy::BackupSource>()->base, "Backups");
}


TEST_F(BackupPlanning, AFileSharedWithASameNamedProjectNeverLeadsIntoItsFolder) {
    // Last year's and this year's promo of one client share the client's logo;
    // last year's is on the vault in its own folders.
    const QString before = "2024/Client work/Acme/Promo", now = "2025/Client work/Acme/Promo";
    write(work + "/" + before + "/Assets/logo.png", 3000, 'l');
    write(work + "/" + before + "/clip.mov", 4000, 'a');
    write(vault + "/" + before + "/Assets/logo.png", 3000, 'l');
    write(vault + "/" + before + "/clip.mov", 4000, 'a');
    write(work + "/" + now + "/Assets/logo.png", 3000, 'l');
    write(work + "/" + now + "/clip.mov", 4000, 'b');
    write(work + "/" + now + "/new.mov", 5000, 'c');
    scan();

    const QStringList projects{before, now};
    const BackupTo::Plan p = plan(BackupTo::files(now, workUUID, *catalog), false, Place::sameFolders(), true,
                                  Date::now(), projects);
    EXPECT_EQ(p.already, 1);
    EXPECT_TRUE(p.followed.empty());
    EXPECT_TRUE(p.changed.empty());
    EXPECT_EQ(destinations(p.copy.items), (QStringList{now + "/clip.mov", now + "/new.mov"}));

    // Moved on the vault, last year's promo is still followed by the files it alone holds.
    ASSERT_TRUE(QDir().mkpath(vault + "/Archive"));
    ASSERT_TRUE(QDir().rename(vault + "/2024", vault + "/Archive/2024"));
    write(work + "/" + before + "/more.mov", 6000, 'd');
    scan();
    const BackupTo::Plan moved = plan(BackupTo::files(before, workUUID, *catalog), false, Place::sameFolders(), true,
                                      Date::now(), projects);
    EXPECT_EQ(moved.followed, (std::map<QString, QString>{{before, "Archive/" + before}}));
    EXPECT_EQ(destinations(moved.copy.items), QStringList{"Archive/" + before + "/more.mov"});
}
TEST_F(BackupPlanning, SpaceForTheFilesAndTheSpare) {
    write(work + "/" + backupProject + "/A001.mov", 10, 'a');
    scan();
    const int64_t free = plan(everything()).copy.free;
    ASSERT_GT(free, VerifiedCopy::spare + 20);
    // A sparse file of exactly what fits: its size is all the plan reads.
    auto sized = [&](int64_t size) {
        QFile f(work + "/" + backupProject + "/big.mov");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(size));
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
        f.close();
        scan(false, false);
    };
    sized(free - VerifiedCopy::spare - 10);
    BackupTo::Plan fits = plan(everything());
    EXPECT_EQ(fits.copy.free, free);
    EXPECT_EQ(fits.copy.bytes, free - VerifiedCopy::spare);
    EXPECT_TRUE(fits.canBackUp()) << fits.copy.problemTexts().join(" ").toStdString();
    sized(free - VerifiedCopy::spare - 9);
    const BackupTo::Plan over = plan(everything());
    ASSERT_EQ(over.copy.problems.size(), 1);
    EXPECT_TRUE(over.copy.problemTexts()[0].startsWith("Not enough space on FAKE_VAULT: these files need "));
    EXPECT_TRUE(over.copy.problemTexts()[0].endsWith(" free. Nothing was backed up."));
    EXPECT_FALSE(over.canBackUp());
    EXPECT_EQ(over.copy.items.size(), 2u);
}

TEST_F(BackupPlanning, TheSearchForAProjectsPlaceStaysSmall) {
    // Twelve files nobody fingerprinted; only the tenth is on the vault.
    const QString far = "2025/Client work/Acme/01.06.25 Far";
    for (int i = 1; i <= 12; ++i) write(work + QString("/%1/a%2.mov").arg(far).arg(i, 2, 10, QChar('0')), 1000 + i, 'a');
    write(vault + "/Archive/01.06.25 Far/a10.mov", 1010, 'a');
    // Nine files, all on the vault: five votes are enough.
    const QString near = "2025/Client work/Acme/02.06.25 Near";
    for (int i = 1; i <= 9; ++i) {
        write(work + QString("/%1/b%2.mov").arg(near).arg(i), 2000 + i, 'b');
        write(vault + QString("/Archive/02.06.25 Near/b%1.mov").arg(i), 2000 + i, 'b');
    }
    write(work + "/" + far + "/new.mov", 9999, 'n');
    write(work + "/" + near + "/new.mov", 9998, 'n');
    scan(false, true);

    const BackupTo::Plan p = plan({far + "/new.mov", near + "/new.mov"}, false, Place::sameFolders(), true, Date::now(),
                                  {far, near});
    EXPECT_EQ(p.followed, (std::map<QString, QString>{{near, "Archive/02.06.25 Near"}}));
    EXPECT_EQ(destinations(p.copy.items), (QStringList{far + "/new.mov", "Archive/02.06.25 Near/new.mov"}));
    QStringList fingerprinted;
    for (const FileRecord& f : catalog->files(workUUID))
        if (f.hash) fingerprinted << f.path.section('/', -1);
    EXPECT_EQ(fingerprinted, (QStringList{"a01.mov", "a02.mov", "a03.mov", "a04.mov", "a05.mov", "a06.mov", "a07.mov",
                                          "a08.mov", "b1.mov", "b2.mov", "b3.mov", "b4.mov", "b5.mov"}));
}
