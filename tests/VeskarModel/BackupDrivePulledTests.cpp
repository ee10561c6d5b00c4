#include "BackupRunning.h"
#include "HoldBeforeItem.h"
#include "PoolTaken.h"

// Backup and working drives pulled, put back and ejected mid-backup.

namespace {

// Cuts the ext4 volume mounted there off, as a cable pulled without ejecting
// does: from now on every read and write of it fails (what was made durable
// stays, and so does its journal); its mount stays in the table.
bool cutOff(const QString& mount) {
    constexpr unsigned long shutDown = _IOR('X', 125, uint32_t);
    const int fd = ::open(QFile::encodeName(mount).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    uint32_t flags = 1;  // the journal is written; bytes not yet synced are lost
    const bool done = ::ioctl(fd, shutDown, &flags) == 0;
    ::close(fd);
    return done;
}

// The copy's seam pulls the backup drive out as item `item` is about to
// start, each file before it named: cut off, and (`mountGoes`) its mount taken
// away at once, as the system does once it notices. The test tells the model
// of the unmount.
struct PulledAtItem : VerifiedCopy::Seam::Faults {
    PulledAtItem(QString mount, int item, bool mountGoes) : mount(std::move(mount)), item(item), mountGoes(mountGoes) {}
    bool finishEachBeforeNext() const override { return true; }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != item || pulled) return;
        const bool cut = cutOff(mount);
        gone = cut && (!mountGoes || ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH) == 0);
        pulled = true;
    }
    const QString mount;
    const int item;
    const bool mountGoes;
    std::atomic<bool> pulled = false, gone = false;
};

}  // namespace

// A backup drive pulled without ejecting in the middle of a backup, and put
// back: the job waits for it, unreported, and is planned again while the
// drive's read waits its turn, so the catalog does not know the files copied
// before the pull. They count as backed up by their bytes: none is copied a
// second time under a dated name (a backup that keeps both), and a card's
// follow-on backup counts the card as backed up.
TEST_F(BackupRunning, ABackupDrivePulledMidBackupGetsNoSecondCopiesWhenPutBack) {
    const QString point = vault->mountPoint();
    BackupJob keepingBoth = weddingJob(vaultId);
    keepingBoth.keepBoth = true;
    BackupJob card{.id = QUuid::createUuid(), .working = workId, .backup = vaultId, .label = "FAKE-CARD",
                   .card = "CARD-1", .wholeCard = true, .fingerprints = std::map<QString, QString>{}};
    for (int i = 1; i <= 4; ++i) {
        card.paths.push_back(clip(i));
        card.fingerprints->emplace(clip(i), clipPrints.at(i));
    }
    for (const BackupJob& job : {keepingBoth, card}) {
        SCOPED_TRACE(job.label.toStdString());
        AppModel& m = start();
        QStringList notes;
        m.hooks().notifications.notify = [&](const QString& title, const QString&, const QString&) { notes << title; };
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        {
            PulledAtItem pull(point, 2, true);
            const VerifiedCopy::Seam::Install installed(pull);
            r.start(job, false);
            ASSERT_TRUE(runUntil([&] { return pull.pulled && !r.isRunning(vaultId); }, 30000));
            ASSERT_TRUE(pull.gone);
        }
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !m.plugged(vaultId); }));
        EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();

        {
            const PoolTaken reads(m.pool(AppModel::Pool::utility));
            ASSERT_TRUE(vault->volume->remount());
            ASSERT_EQ(runnerFilesUnder(point + "/" + weddingThere), (QStringList{"Footage/A001.MOV", "Footage/A002.MOV"}))
                << "two files were copied before the pull";
            emit events().mounted(point);
            ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        }
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        expectWeddingBackedUp(point);
        if (job.card) {
            EXPECT_EQ(r.cardDone().contains("CARD-1") ? r.cardDone().at("CARD-1") : std::vector<QString>{},
                      std::vector<QString>{"FAKE-VAULT"});
            EXPECT_EQ(notes, QStringList{"FAKE-CARD is backed up"});
        }
        release();
        ASSERT_TRUE(QDir(point + "/Backups/Acme").removeRecursively());
        Catalog c(space.catalogPath());
        catalogueVolume(c, point, DriveRole::backup);
    }
}

// A backup drive pulled without ejecting, its mount still in the table when
// the copy ends (the system has not taken it away yet): the copy found the
// drive gone, so the job waits for it, and the stop is told, since a drive
// still mounted may be failing. Put back under another mount point, the job
// is planned there afresh and finishes whole.
TEST_F(BackupRunning, ABackupDrivePulledBeforeItsMountWentKeepsItsJobForItsReturn) {
    const QString point = vault->mountPoint();
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    BackupRunner& r = m.backupRunner();
    {
        PulledAtItem pull(point, 2, false);
        const VerifiedCopy::Seam::Install installed(pull);
        r.start(weddingJob(vaultId), false);
        ASSERT_TRUE(runUntil([&] { return pull.pulled && !r.isRunning(vaultId); }, 30000));
        ASSERT_TRUE(pull.gone);
    }
    ASSERT_TRUE(mountedAt(m, vaultId)) << "the model has not seen the drive go";
    EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
    // Still mounted, the drive may as well be failing: the stop is told.
    ASSERT_TRUE(r.result());
    EXPECT_TRUE(r.result()->at(0).startsWith("The backup stopped")) << r.result()->join(" | ").toStdString();
    r.setResult(std::nullopt);

    ASSERT_TRUE(vault->volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !m.plugged(vaultId); }));
    const QString elsewhere = space.volumeRoot() + "/FAKE-VAULT 1";
    ASSERT_TRUE(vault->volume->remount(elsewhere));
    emit events().mounted(elsewhere);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(elsewhere);
}

// A backup drive pulled without ejecting before its job starts, its mount
// still in the table: the making of the plan's folders (an ext4 drive cut
// off) or the plan's drive checks (an exFAT drive whose FUSE program died)
// meet a drive that does not answer. The job could not start, which is told
// (the drive may as well be failing), and it waits for the drive's return:
// put back, the job is planned afresh and finishes whole.
TEST_F(BackupRunning, AJobWhoseBackupDriveWasPulledBeforeItStartedWaitsForItsReturn) {
    MountedVolume fuse(space.volumeRoot(), "FAKE-VAULTX", QString(), 160, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(fuse);
    ASSERT_TRUE(QDir().mkpath(fuse.mountPoint() + "/Backups"));
    QString fuseId;
    {
        Catalog c(space.catalogPath());
        fuseId = catalogueBackup(c, fuse.mountPoint());
    }
    const struct {
        const char* what;
        MountedVolume* drive;
        QString id;
    } cases[] = {{"its folders refused", vault.get(), vaultId}, {"its drive checks failed", &fuse, fuseId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString point = c.drive->mountPoint();
        const QString name = QFileInfo(point).fileName();
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        if (c.drive == &fuse) {
            ASSERT_EQ(::kill(fuse.volume->fuseDaemon(), SIGKILL), 0);
            ASSERT_TRUE(runUntil([&] {
                struct statvfs st {};
                return ::statvfs(QFile::encodeName(point).constData(), &st) != 0 && errno == ENOTCONN;
            })) << "the mount still answers";
        } else {
            ASSERT_TRUE(cutOff(point));
        }
        r.start(weddingJob(c.id), false);
        ASSERT_TRUE(runUntil([&] { return r.result().has_value() && !r.isRunning(c.id); }, 30000));
        ASSERT_TRUE(mountedAt(m, c.id)) << "the model has not seen the drive go";
        EXPECT_EQ(r.result()->at(0), "Backing 31.05.25 Wedding to " + name + " didn't start.")
            << r.result()->join(" | ").toStdString();
        EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for its drive";
        r.setResult(std::nullopt);

        ASSERT_TRUE(c.drive->volume->unmount());
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, c.id); }));
        const QString elsewhere = space.volumeRoot() + "/" + name + " 1";
        ASSERT_TRUE(c.drive->volume->remount(elsewhere));
        emit events().mounted(elsewhere);
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(c.id); }, 30000));
        // A FUSE drive's copies are told as maybe checked from memory; nothing else is told.
        if (r.result()) {
            EXPECT_TRUE(r.result()->at(0).startsWith("Backed up and checked: 4 files"))
                << r.result()->join(" | ").toStdString();
        }
        expectWeddingBackedUp(elsewhere);
        release();
    }
}

// Drives let go of in the middle of a backup: each case starts the wedding's
// backup, paced, and lets it copy two files; afterwards the backup drive is
// made as it was for the next case.
class BackupLetGo : public BackupRunning {
protected:
    // The wedding's backup is held as it reaches its third file, two copied,
    // however quickly the machine copies.
    AppModel& startMidBackup() {
        holdBackupsAt(3);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        r.start(weddingJob(vaultId), false);
        EXPECT_TRUE(waitingReads(m, vaultId, std::nullopt));
        EXPECT_TRUE(runUntil([&] { return gate->reached(); }, 20000)) << "the backup never reached its third file";
        return m;
    }
    // What the case asked of the model has landed (the backup's stop among
    // it): the held backup goes on, and meets that stop at its next step.
    void letTheBackupGoOn() {
        EXPECT_TRUE(drained());
        gate->letGo();
    }
    void nextCase() {
        gate->letGo();
        release();
        ASSERT_TRUE(QDir(vault->mountPoint() + "/Backups/Acme").removeRecursively());
        Catalog c(space.catalogPath());
        catalogueVolume(c, vault->mountPoint(), DriveRole::backup);
    }
};

// Ejecting either drive in the middle of a backup stops the backup first, so
// the drive is unmounted; the job stays, unreported. Between the letting go of
// the backup and the unmount (held here: the volume's wait for its reads needs
// a thread of the user's pool, all taken), a pump of the queue starts no backup
// to the drive or from it. With the drive back, the job is planned afresh and
// finishes whole.
TEST_F(BackupLetGo, EjectingEitherDriveMidBackupUnmountsItAndKeepsTheJob) {
    for (const bool backupDrive : {true, false}) {
        SCOPED_TRACE(backupDrive ? "the backup drive" : "the working drive");
        AppModel& m = startMidBackup();
        BackupRunner& r = m.backupRunner();
        ASSERT_FALSE(HasFailure());

        MountedVolume& ejected = backupDrive ? *vault : *work;
        const QString id = backupDrive ? vaultId : workId;
        ASSERT_TRUE(m.plugged(id));
        AppModel::Task ejecting;
        {
            const PoolTaken users(m.pool(AppModel::Pool::userInitiated));
            ejecting = m.plugged(id)->eject();
            letTheBackupGoOn();
            ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); })) << "the backup was let go of";
            r.pump();
            EXPECT_FALSE(r.isRunning(vaultId)) << "a backup started on a drive being ejected";
            ASSERT_TRUE(drained());
            EXPECT_FALSE(r.isRunning(vaultId));
            EXPECT_TRUE(mountedAt(m, id));
        }
        ASSERT_TRUE(finished(ejecting, 20000));
        EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
        EXPECT_FALSE(mountedAt(m, id));
        EXPECT_FALSE(r.isRunning(vaultId));
        EXPECT_EQ(r.jobs().size(), 1u);
        EXPECT_FALSE(r.result());

        backupPace = 0;
        ASSERT_TRUE(ejected.volume->remount());
        ASSERT_TRUE(finished(m.refreshOffThread()));
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        expectWeddingBackedUp(vault->mountPoint());
        nextCase();
    }
}

// The system telling of an unmount started elsewhere, of either drive, in the
// middle of a backup stops the backup; until the let-go's follow-up has
// looked whether the drive stayed (held here: the volume's wait for its reads
// needs a thread of the user's pool, all taken), a pump of the queue starts no
// backup to the drive or from it. The drive stays: the job goes on and
// finishes whole.
TEST_F(BackupLetGo, AnUnmountToldBeforehandHoldsTheBackupUntilTheDriveStays) {
    beforeStart = [](AppModel::Setup& setup) { setup.ejectFollowUpSeconds = 0.5; };
    for (const bool backupDrive : {true, false}) {
        SCOPED_TRACE(backupDrive ? "the backup drive" : "the working drive");
        AppModel& m = startMidBackup();
        BackupRunner& r = m.backupRunner();
        ASSERT_FALSE(HasFailure());

        const QString id = backupDrive ? vaultId : workId;
        {
            const PoolTaken users(m.pool(AppModel::Pool::userInitiated));
            emit events().aboutToUnmount((backupDrive ? *vault : *work).mountPoint());
            letTheBackupGoOn();
            ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); })) << "the backup was let go of";
            r.pump();
            EXPECT_FALSE(r.isRunning(vaultId)) << "a backup started on a drive leaving";
            ASSERT_TRUE(drained());
            EXPECT_FALSE(r.isRunning(vaultId));
            EXPECT_EQ(r.jobs().size(), 1u);
        }
        backupPace = 0;
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        EXPECT_TRUE(mountedAt(m, id));
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        expectWeddingBackedUp(vault->mountPoint());
        nextCase();
    }
}

// Backups meeting a clone of one of their drives (a second volume with the
// drive's id, the backup drive's or the working drive's it reads from),
// plugged in and pulled out again as the desktop tells it.
class BackupMeetsAClone : public BackupRunning {
protected:
    // The backup drive's reads, once they have walked it and before they
    // write anything, wait from hold() until letGo(). Shared with the reads'
    // threads, which may outlive a failed step here.
    struct HeldReads {
        std::atomic<bool> holding = false;
        Latch goOn;
        void hold() { holding = true; }
        void letGo() { goOn.open(); }
    };
    // The model started, its reads of the backup drive held as `reads` says.
    AppModel& startHolding(const std::shared_ptr<HeldReads>& reads) {
        beforeStart = [reads, id = vaultId](AppModel::Setup& setup) {
            setup.backupWalked = [reads, id](const QString& drive) {
                if (drive == id && reads->holding) reads->goOn.wait(60000);
            };
        };
        return start();
    }
    // Plugs the clone in; the model has marked the twin once this returns.
    void plugClone(AppModel& m, const QString& id, bool ofBackup) {
        clone.emplace(space.volumeRoot(), ofBackup ? "FAKE-VAULT-CLONE" : "FAKE-WORK-CLONE", id, 160);
        ASSERT_TRUE(clone->volume->ok()) << clone->volume->skipReason().toStdString();
        ASSERT_EQ(clone->uuid, id);
        ASSERT_TRUE(finished(m.volumeJudging().seen(clone->mountPoint(), false)));
        ASSERT_TRUE(m.volumeMarks().twins().contains(id));
    }
    // Pulls the clone out; the id is its drive's alone again once this returns.
    void pullClone(AppModel& m, const QString& id) {
        const QString clonePoint = clone->mountPoint();
        ASSERT_TRUE(clone->volume->unmount());
        emit events().unmounted(clonePoint);
        ASSERT_TRUE(runUntil([&] { return !m.volumeMarks().twins().contains(id); }));
    }
    // The backup stopped for the clone and said so; its job is kept, and
    // nothing of it is catalogued on the backup drive.
    void expectStoppedForTheClone(AppModel& m) {
        BackupRunner& r = m.backupRunner();
        ASSERT_TRUE(r.result()) << "the stop is told";
        EXPECT_EQ(r.result()->value(0), "The backup stopped: another drive with the same ID number is plugged in.")
            << r.result()->join(" | ").toStdString();
        EXPECT_EQ(r.result()->value(1), "Nothing was backed up.");
        for (int i = 1; i <= 4; ++i) {
            const QString there = QStringLiteral("%1/Footage/A00%2.MOV").arg(weddingThere).arg(i);
            EXPECT_FALSE(m.catalog().file(vaultId, there)) << there.toStdString();
        }
        EXPECT_EQ(r.jobs().size(), 1u) << "the job waits for the drive's id to be its own again";
        r.setResult(std::nullopt);
    }
    // The job, asked again, finished whole; the backup drive is as it was before, for the next round.
    void expectFinishedWhole(BackupRunner& r) {
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
        EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
        const QString point = vault->mountPoint();
        expectWeddingBackedUp(point);
        release();
        clone.reset();
        ASSERT_TRUE(QDir(point + "/Backups/Acme").removeRecursively());
        Catalog c(space.catalogPath());
        catalogueVolume(c, point, DriveRole::backup);
    }

    std::optional<MountedVolume> clone;
};

// The clone is plugged in while a backup runs, held between its first and
// second file; it stays, or it is pulled out again before the backup goes on
// (a long read-back, or a wait at the gate), so that the copy's next look
// finds each id its drive's alone. Either way the backup stops and the user is
// told why; nothing of it counts: no file is catalogued on the backup drive,
// not even the one finished before the clone came, since which of the two
// volumes holds it cannot be told. The job waits until the drive's id is its
// own again, and then finishes whole.
// Once a clone of the backup drive is pulled out again, the drive is read
// afresh, and that read rightly catalogues what the drive holds, the first
// file among it: it is held until what the backup catalogued has been looked at.
TEST_F(BackupMeetsAClone, MidBackupItStopsItAndNoneOfItIsCatalogued) {
    for (const bool ofBackup : {true, false}) {
        for (const bool goesAgain : {false, true}) {
            SCOPED_TRACE(ofBackup ? "a clone of the backup drive" : "a clone of the working drive");
            SCOPED_TRACE(goesAgain ? "pulled out again before the backup looked" : "staying");
            const auto reads = std::make_shared<HeldReads>();
            const std::unique_ptr<HeldReads, void (*)(HeldReads*)> readsGoOn(reads.get(), [](HeldReads* r) { r->letGo(); });
            AppModel& m = startHolding(reads);
            ASSERT_TRUE(finished(m.idle()));
            BackupRunner& r = m.backupRunner();
            const QString id = ofBackup ? vaultId : workId;
            {
                HoldBeforeItem hold(1);
                const VerifiedCopy::Seam::Install installed(hold);
                r.start(weddingJob(vaultId), false);
                ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 30000)) << "the backup never reached its second file";
                ASSERT_NO_FATAL_FAILURE(plugClone(m, id, ofBackup));
                if (goesAgain) {
                    reads->hold();
                    ASSERT_NO_FATAL_FAILURE(pullClone(m, id));
                }
                hold.letGo();
                ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }, 30000));
            }
            ASSERT_NO_FATAL_FAILURE(expectStoppedForTheClone(m));
            EXPECT_EQ(runnerFilesUnder(vault->mountPoint() + "/" + weddingThere), QStringList{"Footage/A001.MOV"})
                << "nothing written after the mark";
            reads->letGo();
            if (goesAgain) {
                r.pump();
            } else {
                ASSERT_NO_FATAL_FAILURE(pullClone(m, id));
            }
            ASSERT_NO_FATAL_FAILURE(expectFinishedWhole(r));
        }
    }
}

// The clone is plugged in once the backup is planned and before it made its
// folders (held there). The backup makes no folder on a drive that can no
// longer be told apart from its clone: it stops before anything is written
// and says why, and the job waits until the id is its drive's alone again,
// then finishes whole.
TEST_F(BackupMeetsAClone, AfterThePlanItStopsTheBackupBeforeItsFolders) {
    for (const bool ofBackup : {true, false}) {
        SCOPED_TRACE(ofBackup ? "a clone of the backup drive" : "a clone of the working drive");
        const std::unique_ptr<PlanHold> hold = holdFirstPlan();
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        BackupRunner& r = m.backupRunner();
        const QString id = ofBackup ? vaultId : workId;
        r.start(weddingJob(vaultId), false);
        ASSERT_TRUE(runUntil([&] { return hold->planned->isOpen(); }, 30000)) << "the backup was never planned";
        ASSERT_NO_FATAL_FAILURE(plugClone(m, id, ofBackup));
        hold->goOn->open();
        ASSERT_TRUE(runUntil([&] { return !r.isRunning(vaultId); }, 30000));

        EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/Backups/Acme")) << "folders were made after the clone came";
        ASSERT_NO_FATAL_FAILURE(expectStoppedForTheClone(m));
        ASSERT_NO_FATAL_FAILURE(pullClone(m, id));
        ASSERT_NO_FATAL_FAILURE(expectFinishedWhole(r));
        backupPlanned = {};
    }
}

// A backup stopped by hand while it gets ready ends untold, even with a clone
// of its backup drive plugged in meanwhile: nothing is made, the job is gone.
TEST_F(BackupMeetsAClone, AStopWhileGettingReadyIsNotToldAsTheClonesStop) {
    expectAStopWhileGettingReadyLeavesNothing([this](AppModel& m) { plugClone(m, vaultId, true); });
}
