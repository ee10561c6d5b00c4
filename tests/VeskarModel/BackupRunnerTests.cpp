#include "BackupRunning.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QThread>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

// The backup queue: kept across restarts, run drive by drive in order, held
// for card work, stopped.

// The saved form of the queue: what reads as a queue and what leaves it empty.
TEST(BackupQueueText, ReadsWholeQueuesAndNothingElse) {
    const BackupJob withCard{.id = QUuid("{0a1b2c3d-0000-4000-8000-00000000abcd}"), .working = "W", .backup = "B",
                             .folders = {"2025/A"}, .paths = {"2025/B/x.mov"}, .label = "CARD 1", .card = "C1",
                             .keepBoth = true, .aboveOK = false, .wholeCard = false,
                             .fingerprints = std::map<QString, QString>{{"2025/B/x.mov", "00ff"}}};
    BackupJob plain = withCard;
    plain.card.reset();
    plain.wholeCard.reset();
    plain.fingerprints.reset();

    const std::optional<QString> text = BackupJob::saveText({withCard, plain});
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains("\"id\":\"0A1B2C3D-0000-4000-8000-00000000ABCD\"")) << text->toStdString();
    EXPECT_EQ(text->count("\"card\""), 1) << "the key is left out when there is no card";
    EXPECT_EQ(text->count("\"wholeCard\":false"), 1) << text->toStdString();
    EXPECT_EQ(text->count("\"fingerprints\":{\"2025/B/x.mov\":\"00ff\"}"), 1) << text->toStdString();
    EXPECT_EQ(text->count("\"fingerprints\""), 1) << "the key is left out when none are known";
    EXPECT_EQ(BackupJob::fromSaved(text), (std::vector<BackupJob>{withCard, plain}));
    EXPECT_FALSE(BackupJob::saveText({})) << "an empty queue removes the setting";

    const struct {
        const char* what;
        std::optional<QString> text;
        size_t jobs;
    } cases[] = {
        {"no setting", std::nullopt, 0},
        {"an empty array", "[]", 0},
        {"not JSON", "backup me", 0},
        {"an object, not an array", "{}", 0},
        {"a job without backup",
         R"([{"id":"0A1B2C3D-0000-4000-8000-00000000ABCD","working":"W","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":false}])",
         0},
        {"a job with an id that is no uuid",
         R"([{"id":"seven","working":"W","backup":"B","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":false}])",
         0},
        {"a job without card, with an unknown key",
         R"([{"id":"0a1b2c3d-0000-4000-8000-00000000abcd","working":"W","backup":"B","folders":[],"paths":[],"label":"x","keepBoth":false,"aboveOK":true,"colour":"red"}])",
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupJob::fromSaved(c.text).size(), c.jobs) << c.what;
    }
}

// A job queued with the user watching opens the window and writes the setting;
// the copy held by a pause is stopped when the model goes: no half-named file,
// the job stays saved. The next model plans it afresh and finishes it; the
// last job's end removes the setting and the copies are catalogued.
TEST_F(BackupRunning, TheQueueOutlivesTheModelAndFinishesAfterARestart) {
    {
        AppModel& m = start();
        int shown = 0;
        m.hooks().windows.showBackupProgress = [&] { ++shown; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        r.togglePause();
        const BackupJob job = weddingJob(vaultId);
        r.start(job, true);
        EXPECT_TRUE(r.window().shown);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(r.isRunning(vaultId)) << "running from the pump on, before any progress";
        const std::optional<QString> text = saved(m);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains(job.id.toString(QUuid::WithoutBraces).toUpper()));
        ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));
        EXPECT_EQ(r.rows().size(), 1u);
        release();
    }
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere), QStringList{})
        << "the copy held before its first file left nothing behind";

    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    ASSERT_EQ(r.jobs().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(saved(m));
    EXPECT_FALSE(r.result());
    expectWeddingBackedUp(vault->mountPoint());
    int64_t catalogued = 0;
    for (const FileRecord& f : m.catalog().files(vaultId)) catalogued += f.path.startsWith(weddingThere) ? 1 : 0;
    EXPECT_EQ(catalogued, 4);
}

// Quitting in the middle of a backup that keeps both versions of a changed
// file: after the restart the files copied before the quit count as backed
// up, so none of them is copied a second time under a dated name.
TEST_F(BackupRunning, AfterAQuitMidBackupTheFilesCopiedBeforeAreNotCopiedAgain) {
    {
        holdBackupsAt(3);
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        BackupJob job = weddingJob(vaultId);
        job.keepBoth = true;
        r.start(job, false);
        ASSERT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the backup never reached its third file";
        // Paused there, it waits at its next step for the quit.
        r.togglePause();
        gate->letGo();
        ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));
        release();
    }
    ASSERT_GE(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere).size(), 2) << "two files were copied before the quit";

    backupPace = 0;
    AppModel& m = start();
    BackupRunner& r = m.backupRunner();
    ASSERT_EQ(r.jobs().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
}

// Card work holds a running backup at its next report, with its waiting text;
// a pause wins over it; when both end the copy goes on and finishes whole.
TEST_F(BackupRunning, ABackupGivesWayToCardWorkAndResumes) {
    backupPace = 0.3;
    holdBackupsAt(2);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), false);
    EXPECT_FALSE(r.window().shown) << "a backup that was not started by hand opens no window";
    ASSERT_TRUE(waitingReads(m, vaultId, std::nullopt));
    ASSERT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the backup never reached its second file";

    m.gateKeeper().standInCardWork(true);
    ASSERT_TRUE(runUntil([&] { return BackupRunnerProbe::gate(r).cardBusy(); })) << "the runner never saw the card work";
    gate->letGo();
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::waitingForCard));
    EXPECT_EQ(r.rows().at(0).second.amount, "Waiting for the card");
    const int64_t held = r.progress().at(vaultId).bytesDone;
    ASSERT_TRUE(heldAgain(r, &BackupGate::Held::cardWork));
    EXPECT_EQ(r.progress().at(vaultId).bytesDone, held) << "no byte moves while the card is worked on";

    r.togglePause();
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText)) << "a pause wins over card work";
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(runUntil([&] { return !BackupRunnerProbe::gate(r).cardBusy(); })) << "the runner saw the card work end";
    ASSERT_TRUE(heldAgain(r, &BackupGate::Held::paused));
    EXPECT_EQ(r.progress().at(vaultId).waiting, BackupRunner::pausedText);
    r.togglePause();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result());
    expectWeddingBackedUp(vault->mountPoint());
}

// A stop while the copy is held drops the job; nothing half-copied keeps a
// name, and the window closes once nothing runs or waits.
TEST_F(BackupRunning, AStopWhileHeldDropsTheJobAndLeavesNoHalfFile) {
    holdBackupsAt(2);
    AppModel& m = start();
    int closed = 0;
    m.hooks().windows.closeBackupProgress = [&] { ++closed; };
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), true);
    ASSERT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the backup never reached its second file";
    r.togglePause();
    gate->letGo();
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));

    r.stop(vaultId, false);
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(saved(m));
    ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }));
    EXPECT_TRUE(r.progress().empty());
    EXPECT_FALSE(r.result()) << "a stop by hand is not reported";
    EXPECT_FALSE(r.window().shown);
    EXPECT_GE(closed, 1);
    const QStringList left = runnerFilesUnder(vault->mountPoint() + "/" + weddingThere);
    EXPECT_FALSE(left.isEmpty()) << "the stop came after the first file";
    for (const QString& f : left) {
        EXPECT_FALSE(QFileInfo(f).fileName().startsWith('.')) << f.toStdString();
        EXPECT_EQ(digest(vault->mountPoint() + "/" + weddingThere + "/" + f),
                  digest(work->mountPoint() + "/" + runnerWedding + "/" + f))
            << f.toStdString();
    }
}

// Queueing and stopping keep the catalog off the GUI thread: the queue is
// saved on the setting writes' thread, in the order of the changes, so what
// is stored last is the queue as it is now.
TEST_F(BackupRunning, TheQueueIsSavedOffTheGuiThreadInOrder) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.togglePause();  // the copy stands at the gate, before its first file
    const BackupJob wed = weddingJob(vaultId), launch = launchJob(vaultId);
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        r.start(wed, true);
        r.start(launch, false);
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "queueing used the catalog on the GUI thread";
    EXPECT_EQ(ids(BackupJob::fromSaved(saved(m))), (std::vector<QUuid>{wed.id, launch.id}));
    {
        const CatalogThreadGuard::Forbid noCatalog;
        r.stop(vaultId, false);
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "stopping used the catalog on the GUI thread";
    EXPECT_FALSE(saved(m)) << "the last save, of the empty queue, removed the setting";
    ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }));
}

// A stop asked once the backup is planned, while it gets ready: nothing is
// made on the backup drive, and the job is gone.
TEST_F(BackupRunning, AStopWhileGettingReadyMakesNothingOnTheBackupDrive) {
    expectAStopWhileGettingReadyLeavesNothing([](AppModel&) {});
}

// A plan that lands after its backup was stopped is left alone: the job the
// user dropped is not told as one that didn't start.
TEST_F(BackupRunning, APlanThatLandsAfterAStopIsLeftAlone) {
    // A backup drive mounted read-only: the plan has problems to tell.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(vault->mountPoint()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    // The catalog is held on another thread, so the plan waits in it.
    Latch held, letGo;
    Catalog& catalog = m.catalog();
    std::thread holder([&] { catalog.transaction([&] { held.open(); letGo.wait(60000); }); });
    ASSERT_TRUE(held.wait());
    r.start(weddingJob(vaultId), true);
    const bool gettingReady = runUntil([&] { return r.progress().contains(vaultId); });
    letGo.open();
    holder.join();
    ASSERT_TRUE(gettingReady);
    // The plan is made; its landing waits for this thread's next turn, after the stop.
    BackupRunnerProbe::threads(r).waitForDone();
    r.stop(vaultId, false);
    ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }));
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    EXPECT_FALSE(r.window().shown);
}

// The step of a backup that fails: its plan, or its run once planned.
enum class FailingStep { plan, run };
void PrintTo(FailingStep step, std::ostream* os) { *os << (step == FailingStep::plan ? "its plan" : "its run"); }

class BackupStepFails : public BackupRunning, public ::testing::WithParamInterface<FailingStep> {};

// A job whose plan or run fails is told as one that didn't start and leaves
// the queue: it is not taken up again over and over, and the drive's other
// jobs run after it without another pump.
TEST_P(BackupStepFails, TheJobIsToldAndHoldsUpNoOtherJob) {
    // Shared with the backup's thread.
    const auto runs = std::make_shared<std::atomic<int>>(0);
    const std::function<void(const QString&)> failFirst = [runs](const QString&) {
        if (++*runs == 1) throw std::runtime_error("the catalog could not be read");
    };
    if (GetParam() == FailingStep::plan)
        beforeStart = [failFirst](AppModel::Setup& setup) { setup.backupPlanning = failFirst; };
    else
        backupPlanned = failFirst;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    // Both are queued before the first one runs: the drive's task starts at this thread's next turn.
    r.start(weddingJob(vaultId), false);
    r.start(launchJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000))
        << "the failed job was run " << runs->load() << " times; " << r.jobs().size() << " jobs left";
    EXPECT_EQ(runs->load(), 2) << "the failed job was not run again";
    ASSERT_TRUE(r.result());
    EXPECT_EQ(*r.result(), QStringList{"Backing 31.05.25 Wedding to FAKE-VAULT didn't start."});
    expectLaunchBackedUp(vault->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere));
    EXPECT_FALSE(saved(m));
}

INSTANTIATE_TEST_SUITE_P(BackupRunning, BackupStepFails, ::testing::Values(FailingStep::plan, FailingStep::run),
                         [](const ::testing::TestParamInfo<FailingStep>& info) {
                             return std::string(info.param == FailingStep::plan ? "InItsPlan" : "InItsRun");
                         });

// A working drive whose catalogue cannot be read has not nothing to back up:
// the job is told as one that didn't start and leaves the queue, and nothing
// of it reaches the backup drive or counts as backed up.
TEST_F(BackupRunning, AJobWhoseCatalogueCannotBeReadIsToldAsNotStarted) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    execOnCatalog(space.catalogPath(), "ALTER TABLE files RENAME TO files_away;");
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    execOnCatalog(space.catalogPath(), "ALTER TABLE files_away RENAME TO files;");
    ASSERT_TRUE(r.result()) << "the unreadable catalogue was taken for nothing to back up";
    EXPECT_EQ(*r.result(), QStringList{"Backing 31.05.25 Wedding to FAKE-VAULT didn't start."});
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere));
    EXPECT_FALSE(saved(m));
}

// A card's follow-on backup names its files one by one: rows of them that
// cannot be read are no files to pass over. The job is told as one that
// didn't start (it ended untold, the card simply not backed up), and the
// card reads backed up on nothing.
TEST_F(BackupRunning, ACardJobWhoseRowsCannotBeReadIsToldAsNotStarted) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    execOnCatalog(space.catalogPath(), "ALTER TABLE files RENAME TO files_away;");
    r.start(wholeCardJob(), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    execOnCatalog(space.catalogPath(), "ALTER TABLE files_away RENAME TO files;");
    ASSERT_TRUE(r.result()) << "the card's backup ended with nothing told";
    EXPECT_EQ(*r.result(), QStringList{"Backing FAKE-CARD to FAKE-VAULT didn't start."});
    EXPECT_FALSE(r.cardState("CARD-1"));
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere));
}

// A backup drive whose settings cannot be read is not a drive with backups
// off: a card copied meanwhile is told its backup to it didn't start (where it
// queued nothing, untold), and the drive's settings are read again with the
// drives, so a card copied once they read is backed up to it.
TEST_F(BackupRunning, ABackupDriveWhoseSettingsCannotBeReadIsToldAndReadAgain) {
    execOnCatalog(space.catalogPath(), "ALTER TABLE settings RENAME TO settings_away;");
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    const std::map<int, VerifiedCopy::Result> copied = everyClipCopied();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {}), copied);
    EXPECT_TRUE(r.jobs().empty());
    ASSERT_TRUE(r.result()) << "the card's backup was dropped untold";
    EXPECT_EQ(*r.result(), QStringList{"Backing CARD-1 to FAKE-VAULT didn't start."});

    execOnCatalog(space.catalogPath(), "ALTER TABLE settings_away RENAME TO settings;");
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(finished(m.idle()));
    r.setResult(std::nullopt);
    cardCopyEnds(r, "CARD-2", cardCheck("CARD-2", {}), copied);
    ASSERT_EQ(r.jobs().size(), 1u) << "the drive's settings were never read again";
    EXPECT_EQ(r.jobs()[0].backup, vaultId);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
}

// A plan that fails because a drive stopped answering under its mount (pulled
// without an eject) is told, as any step failing so is, and keeps its job for
// the drive's return.
TEST_F(BackupRunning, APlanFailingOnADriveThatStoppedAnsweringIsToldAndKeepsItsJob) {
    const auto runs = std::make_shared<std::atomic<int>>(0);
    beforeStart = [runs](AppModel::Setup& setup) {
        setup.backupPlanning = [runs](const QString&) {
            ++*runs;
            throw std::system_error(EIO, std::generic_category(), "reading the backup drive");
        };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    const BackupJob wedding = weddingJob(vaultId);
    r.start(wedding, false);
    ASSERT_TRUE(runUntil([&] { return runs->load() >= 1 && !r.isRunning(vaultId); }, 30000));
    EXPECT_EQ(runs->load(), 1) << "the job was taken up again at once";
    EXPECT_EQ(ids(r.jobs()), std::vector<QUuid>{wedding.id});
    ASSERT_TRUE(r.result());
    EXPECT_EQ(*r.result(), QStringList{"Backing 31.05.25 Wedding to FAKE-VAULT didn't start."});
}

// A job queued while a stopped backup of the same drive winds down starts
// once the old one has ended, without another pump.
TEST_F(BackupRunning, AJobQueuedWhileAStopWindsDownRunsAfterIt) {
    const std::unique_ptr<PlanHold> hold = holdFirstPlan();
    AppModel* m = startHeldAtPlan(*hold);
    ASSERT_TRUE(m) << "the backup was never planned";
    BackupRunner& r = m->backupRunner();
    r.stop(vaultId, false);
    const BackupJob next = launchJob(vaultId);
    r.start(next, true);
    EXPECT_EQ(ids(r.jobs()), std::vector<QUuid>{next.id});
    hold->goOn->open();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000))
        << "the job queued during the stop never ran";
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectLaunchBackedUp(vault->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere)) << "the stopped backup made something";
}

// A backup drive without room for the files and the spare: the start-failure
// lines, and the job leaves the queue.
TEST_F(BackupRunning, ABackupDriveWithoutRoomSaysWhyItDidNotStart) {
    MountedVolume small(space.volumeRoot(), "FAKE-SMALL", QString(), 24);
    REQUIRE_VOLUME(small);
    ASSERT_TRUE(QDir().mkpath(small.mountPoint() + "/Backups"));
    QString smallId;
    {
        Catalog c(space.catalogPath());
        smallId = catalogueBackup(c, small.mountPoint());
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(smallId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(smallId); }));
    ASSERT_TRUE(r.result());
    ASSERT_GE(r.result()->size(), 2);
    EXPECT_EQ(r.result()->at(0), "Backing 31.05.25 Wedding to FAKE-SMALL didn't start.");
    EXPECT_TRUE(r.result()->at(1).startsWith("Not enough space on FAKE-SMALL")) << r.result()->at(1).toStdString();

    // A second failure waits behind the first one until it is dismissed.
    r.start(weddingJob(smallId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(smallId); }));
    const QStringList first = *r.result();
    r.setResult(std::nullopt);
    ASSERT_TRUE(r.result());
    EXPECT_EQ(*r.result(), first);
    r.setResult(std::nullopt);
    EXPECT_FALSE(r.result());
}

// A backup drive mounted read-only: the job ends told why nothing could be
// backed up there, rather than failing file by file and never being done.
TEST_F(BackupRunning, ABackupDriveMountedReadOnlySaysWhyItDidNotStart) {
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(vault->mountPoint()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }));
    ASSERT_TRUE(r.result());
    EXPECT_EQ(*r.result(), (QStringList{"Backing 31.05.25 Wedding to FAKE-VAULT didn't start.",
                                        "Veskar can't write to FAKE-VAULT: it's mounted read-only, so nothing can be "
                                        "copied there."}));
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + weddingThere));
    EXPECT_FALSE(saved(m)) << "the job is over, not kept to fail again";
}

// Two backup drives at once: a task for each, side by side, and each works
// through its own jobs one after another, in queue order.
TEST_F(BackupRunning, EachBackupDriveRunsItsOwnJobsInQueueOrder) {
    const QString vault2Id = addSecondVault();
    REQUIRE_VOLUME(*vault2);
    ASSERT_FALSE(vault2Id.isEmpty());
    // Each drive's copy is held at its first report until the other's has come
    // too, so the two are under way together however the machine is loaded.
    struct Meeting {
        std::mutex lock;
        std::condition_variable met;
        std::set<QThread*> arrived;
    };
    auto meeting = std::make_shared<Meeting>();
    beforeStart = [meeting](AppModel::Setup& setup) {
        setup.backupPace = [meeting](int) {
            std::unique_lock hold(meeting->lock);
            meeting->arrived.insert(QThread::currentThread());
            meeting->met.notify_all();
            meeting->met.wait_for(hold, std::chrono::seconds(30), [&] { return meeting->arrived.size() >= 2; });
            return 0.1;
        };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    r.start(weddingJob(vaultId), false);
    r.start(weddingJob(vault2Id), false);
    r.start(launchJob(vaultId), false);
    EXPECT_EQ(BackupRunnerProbe::running(r).size(), 2u) << "one task per drive, whatever its number of jobs";

    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 60000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    EXPECT_EQ(seen.labels[vaultId], (QStringList{"31.05.25 Wedding", "01.06.25 Launch"}));
    EXPECT_EQ(seen.labels[vault2Id], QStringList{"31.05.25 Wedding"});
    EXPECT_EQ(seen.mostTasks, 2u);
    EXPECT_TRUE(seen.sideBySide) << "the two drives' copies ran at the same time";
    expectWeddingBackedUp(vault->mountPoint());
    expectLaunchBackedUp(vault->mountPoint());
    expectWeddingBackedUp(vault2->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault2->mountPoint() + "/" + launchThere));
}

// Jobs that cannot start now are passed over: one whose working drive is not
// plugged in, one for a backup drive that is not plugged in (no task starts
// for it) and one waiting for its folders; the later job whose drives are
// both there runs. The passed-over jobs keep their places, and the one
// waiting for folders runs once they may be made.
TEST_F(BackupRunning, JobsThatCannotStartNowArePassedOver) {
    const QString awayWork = "FAKE-AWAY-WORK", awayVault = "FAKE-AWAY-VAULT";
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, awayWork, "FAKE-AWAY", DriveRole::working);
        catalogueDrive(c, awayVault, "FAKE-OFFSITE", DriveRole::backup);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    BackupJob fromAway = weddingJob(vaultId);
    fromAway.working = awayWork;
    fromAway.label = "From away";
    const BackupJob toAway = weddingJob(awayVault);
    const BackupJob waitsForFolders = launchJob(vaultId);
    BackupRunnerProbe::needsFolders(r)[waitsForFolders.id] = {"Backups/Acme"};
    const BackupJob ready = weddingJob(vaultId);
    for (const BackupJob& job : {fromAway, toAway, waitsForFolders, ready}) r.start(job, false);
    EXPECT_EQ(BackupRunnerProbe::running(r).size(), 1u);
    EXPECT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));

    ASSERT_TRUE(runUntil([&] { return !r.backingUp(); }, 30000));
    EXPECT_EQ(seen.labels, (std::map<QString, QStringList>{{vaultId, {"31.05.25 Wedding"}}}));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + launchThere));
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{fromAway.id, toAway.id, waitsForFolders.id}));

    r.makeFolders(waitsForFolders.id);
    ASSERT_TRUE(runUntil([&] { return r.jobs().size() == 2 && !r.backingUp(); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{fromAway.id, toAway.id}));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
}

// A job queued for a drive while its task runs is taken by that same task
// after its current job: the task does not end in between.
TEST_F(BackupRunning, AJobQueuedWhileItsDriveRunsIsTakenByTheRunningTask) {
    backupPace = 0.1;
    holdBackupsAt(2);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    watch(r);
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));
    const Tasks::Promise task = BackupRunnerProbe::running(r).at(vaultId).done;
    ASSERT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the wedding's backup never reached its second file";
    r.start(launchJob(vaultId), false);
    gate->letGo();

    ASSERT_TRUE(runUntil([&] {
        const auto p = r.progress().find(vaultId);
        return p != r.progress().end() && p->second.label == "01.06.25 Launch";
    }, 30000));
    ASSERT_TRUE(BackupRunnerProbe::running(r).contains(vaultId));
    EXPECT_EQ(BackupRunnerProbe::running(r).at(vaultId).done, task) << "the same task as for the first job";
    EXPECT_FALSE(task->future().isFinished());
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 30000));
    EXPECT_TRUE(task->future().isFinished());
    EXPECT_EQ(seen.labels[vaultId], (QStringList{"31.05.25 Wedding", "01.06.25 Launch"}));
    expectWeddingBackedUp(vault->mountPoint());
    expectLaunchBackedUp(vault->mountPoint());
}

// While checks are switched off nothing is queued and nothing starts, though
// both drives are plugged in: not the queue saved before, not a new job.
// Switched on, the saved queue runs. A copy already running when checks go
// off goes on to its end; then its drive's task ends and the drive's next job
// waits, still queued, until checks are on again.
TEST_F(BackupRunning, NothingRunsWhileChecksAreOff) {
    canSleep = true;
    const BackupJob wed = weddingJob(vaultId), next = launchJob(vaultId);
    {
        Catalog c(space.catalogPath());
        c.setSetting(BackupRunner::jobsKey, BackupJob::saveText({wed, next}));
        c.setSetting(QString::fromLatin1(ChecksOff::setting), QString("on"));
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    ASSERT_TRUE(m.asleep());
    ASSERT_TRUE(mountedAt(m, workId) && mountedAt(m, vaultId)) << "the jobs could run but for the mode";
    r.start(weddingJob(vaultId), true);
    EXPECT_EQ(ids(r.jobs()), (std::vector<QUuid>{wed.id, next.id})) << "nothing is queued";
    EXPECT_FALSE(r.window().shown);
    r.pump();
    ASSERT_TRUE(drained());  // a run starts on a later turn of this thread
    EXPECT_FALSE(r.backingUp());
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/Backups"), QStringList{});

    // On again: the first job starts, and a pause holds it mid-copy.
    r.togglePause();
    m.checksOff().setChecks(true);
    ASSERT_TRUE(waitingReads(m, vaultId, BackupRunner::pausedText));
    // Off while it copies (switching checks off is refused while a backup
    // runs, so the recorder says they are off).
    record->asleep = true;
    ASSERT_TRUE(m.asleep());
    r.togglePause();
    ASSERT_TRUE(runUntil([&] { return !r.backingUp(); }, 30000));
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_EQ(ids(r.jobs()), std::vector<QUuid>{next.id});
    ASSERT_TRUE(drained());
    EXPECT_FALSE(r.backingUp());
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/" + launchThere));

    record->asleep = false;
    r.pump();
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 30000));
    expectLaunchBackedUp(vault->mountPoint());
}

// A saved queue that cannot be read at start-up is not an empty one: the
// first job queued afterwards does not save over it. The saved jobs are read
// again and run after all, beside the one queued since.
TEST_F(BackupRunning, AQueueUnreadAtStartUpIsReadAgainNotSavedOver) {
    AppModel& m = startWithSavedQueueUnread({launchJob(vaultId)});
    BackupRunner& r = m.backupRunner();
    watch(r);
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId) && seen.labels[vaultId].size() == 2; },
                         30000))
        << "the saved job was lost: " << seen.labels[vaultId].join(", ").toStdString();
    expectLaunchBackedUp(vault->mountPoint());
    expectWeddingBackedUp(vault->mountPoint());
    EXPECT_FALSE(saved(m));
}

// A job queued while the saved queue could not be read, and the program quit
// before the queue was read again: both the saved job and the one queued are
// there at the next start, neither saved over by the other.
TEST_F(BackupRunning, AJobQueuedBeforeTheUnreadQueueReadsAgainOutlivesAQuit) {
    const BackupJob launch = launchJob(vaultId);
    const BackupJob wedding = weddingJob(vaultId);
    {
        BackupRunner& r = startWithSavedQueueUnread({launch}).backupRunner();
        r.togglePause();  // nothing runs: the quit comes with both jobs queued
        r.start(wedding, false);
        release();  // the quit, before the read of the saved queue was heard back
    }
    Catalog c(space.catalogPath());
    const std::vector<QUuid> kept = ids(BackupJob::fromSaved(c.setting(BackupRunner::jobsKey)));
    EXPECT_EQ(kept, (std::vector<QUuid>{launch.id, wedding.id}));
}

// A job queued while the saved queue still could not be read, the settings
// readable again only afterwards, with nothing queued, stopped or plugged in
// since: the quit reads the saved queue once more, and both the saved job and
// the one queued are there at the next start.
TEST_F(BackupRunning, AJobQueuedWhileTheQueueStaysUnreadOutlivesAQuitOnceItReads) {
    const BackupJob launch = launchJob(vaultId);
    const BackupJob wedding = weddingJob(vaultId);
    {
        AppModel& m = startWithSettingsAway({launch});
        BackupRunner& r = m.backupRunner();
        r.togglePause();  // nothing runs: the quit comes with both jobs queued
        r.start(wedding, false);
        // The queue's read again and merge has run, and found the settings still away.
        ASSERT_TRUE(finished(m.writeSettingsLater([](Catalog&) {})));
        ASSERT_TRUE(drained());
        EXPECT_EQ(ids(r.jobs()), std::vector<QUuid>{wedding.id});
        settingsBack();
        release();  // the quit
    }
    Catalog c(space.catalogPath());
    const std::vector<QUuid> kept = ids(BackupJob::fromSaved(c.setting(BackupRunner::jobsKey)));
    EXPECT_EQ(kept, (std::vector<QUuid>{launch.id, wedding.id}));
}

// A card's backup waits for the card's files, copied a moment ago, to settle,
// with the user's backup of a project queued behind it on the same drive: the
// progress window the user opened stays open until both have run, rather
// than closing while they wait.
TEST_F(BackupRunning, TheProgressWindowStaysOpenWhileACardsFilesSettle) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const QString copied = work->mountPoint() + "/" + clip(1);
    {
        QFile f(copied);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime));
    }
    std::optional<FileRecord> record = m.catalog().file(workId, clip(1));
    ASSERT_TRUE(record);
    record->mtimeNs = ReadOnlyFile::info(copied)->mtimeNs;
    m.catalog().upsertFile(*record);

    BackupRunner& r = m.backupRunner();
    int closed = 0;
    bool closedWhileQueued = false;
    m.hooks().windows.closeBackupProgress = [&] {
        ++closed;
        closedWhileQueued = closedWhileQueued || !r.jobs().empty();
    };
    r.start(wholeCardJob(), false);
    r.start(launchJob(vaultId), true);
    ASSERT_TRUE(r.window().shown);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.backingUp(); }, 30000));
    EXPECT_FALSE(closedWhileQueued) << "the window closed while the backups waited";
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(r.window().shown);
    expectWeddingBackedUp(vault->mountPoint());
    expectLaunchBackedUp(vault->mountPoint());
}
