#include "Harness.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/Check2TestFiles.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/Messages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace Check2TestFiles;

const QString shoot = "2024/Client work/Acme/2024-05-01 Shoot";
const QString a = shoot + "/Photo/a.jpg";
const QString c = shoot + "/Footage/c.mov";
const QString y = shoot + "/Photo/y.jpg";  // on the backup with other bytes, same size and time
const QString z = shoot + "/Photo/z.jpg";  // not on the backup at all

// Gives `to` the modification time of `from`.
void sameTime(const QString& from, const QString& to) {
    struct stat st {};
    ASSERT_EQ(::stat(from.toUtf8().constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, to.toUtf8().constData(), times, 0), 0);
}

class BackupDrives : public ModelFixture {
protected:
    // The first read of the backup drive, held once it walked the drive until
    // goOn opens (at the latest when the test ends), and the let-go
    // follow-ups, half a second after a let-go, counted.
    struct HeldRead {
        std::shared_ptr<int> followUps = std::make_shared<int>(0);
        std::shared_ptr<Latch> walked = std::make_shared<Latch>(), goOn = std::make_shared<Latch>();
        HeldRead() = default;
        HeldRead(const HeldRead&) = delete;
        HeldRead& operator=(const HeldRead&) = delete;
        ~HeldRead() { goOn->open(); }
    };
    void holdFirstRead(const HeldRead& held) {
        beforeStart = [this, followUps = held.followUps, walked = held.walked, goOn = held.goOn](AppModel::Setup& setup) {
            setup.ejectFollowUpSeconds = 0.5;
            setup.ejectFollowedUp = [followUps] { ++*followUps; };
            setup.backupWalked = [id = backId, walked, goOn](const QString& drive) {
                if (drive != id || walked->isOpen()) return;
                walked->open();
                goOn->wait(60000);
            };
        };
    }
    // A working drive with a project and a backup drive with its copies: two
    // true ones, a look-alike, one missing. Both catalogued, nothing fingerprinted.
    void SetUp() override {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK");
        back = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-BACK");
        if (!work->volume->ok() || !back->volume->ok()) return;
        const QString w = work->mountPoint(), b = back->mountPoint();
        put(w, a, bytes("a", 1000));
        put(w, c, bytes("c", 3000));
        put(w, y, bytes("y", 1200));
        put(w, z, bytes("z", 1300));
        put(b, a, bytes("a", 1000));
        put(b, c, bytes("c", 3000));
        put(b, y, bytes("Y", 1200));
        sameTime(w + "/" + y, b + "/" + y);
        Catalog catalog(space.catalogPath());
        workId = catalogueVolume(catalog, w, DriveRole::working).uuid;
        backId = catalogueVolume(catalog, b, DriveRole::backup).uuid;
    }
    bool ready() const { return work->volume->ok() && back->volume->ok(); }
    std::optional<QString> hashOf(AppModel& m, const QString& drive, const QString& path) {
        for (const FileRecord& f : m.catalog().files(drive)) {
            if (f.path == path) return f.hash;
        }
        return std::nullopt;
    }
    const Check2Result::Project* project(AppModel& m) {
        if (!(check2Of(m, workId) != nullptr)) return nullptr;
        for (const auto& p : (*check2Of(m, workId)).projects) {
            if (p.path == shoot) return &p;
        }
        return nullptr;
    }
    void listen(AppModel& m) {
        QObject::connect(&m, &AppModel::changed, [this](AppModel::Field f) { fields.push_back(f); });
    }
    // The background jobs (and any started meanwhile) have ended, and what they posted has landed.
    static bool settledAndLanded(AppModel& m) {
        return finished(m.backupsSettled(), 30000) && finished(m.gettingToKnow().done(), 30000) && finished(m.idle()) &&
               drained();
    }
    int announced(AppModel::Field f) const { return int(std::count(fields.begin(), fields.end(), f)); }
    // Starts the model with a card being read: the backup drive's fingerprinting,
    // the working drive's settling and its getting to know all start and wait.
    AppModel& startHeldByACard() {
        AppModel& m = start();
        m.gateKeeper().standInCardWork(true);
        EXPECT_TRUE(runUntil([&] { return pluggedValue(m.plugged(backId), &DriveSession::fingerprinting) != nullptr; }, 30000));
        EXPECT_TRUE(runUntil([&] { return pluggedValue(m.plugged(workId), &DriveSession::settling) != nullptr; }, 30000));
        pluggedSession(m, workId).getToKnow(work->mountPoint());
        EXPECT_TRUE(runUntil([&] { return pluggedValue(m.plugged(workId), &DriveSession::gettingToKnow) != nullptr; }));
        return m;
    }

    std::unique_ptr<MountedVolume> work, back;
    QString workId, backId;
    std::vector<AppModel::Field> fields;
};

#define REQUIRE_DRIVES()                                                                        \
    do {                                                                                        \
        if (!ready()) GTEST_SKIP() << (work->volume->ok() ? back : work)->volume->skipReason().toStdString(); \
    } while (false)

// A drive pulled mid-job takes its session with it: by the time the clean-up
// returns each of its jobs is cancelled and its progress is gone; no
// step of the jobs lands afterwards, even once the card work that held them ends.
TEST_F(BackupDrives, APulledDriveTakesItsJobsWithIt) {
    REQUIRE_DRIVES();
    AppModel& m = startHeldByACard();
    struct Row {
        const char* job;
        MountedVolume* volume;
        QString id;
        AppModel::Field field;
        std::function<std::optional<AppModel::Task>()> task;
        std::function<bool()> shown;
    };
    const Row rows[] = {
        {"getting to know", work.get(), workId, AppModel::Field::gettingToKnow,
         [&] { return pluggedSays(m, workId, &DriveSession::knowJob); }, [&] { return pluggedValue(m.plugged(workId), &DriveSession::gettingToKnow) != nullptr; }},
        {"settling", work.get(), workId, AppModel::Field::settlingBackups,
         [&] { return pluggedSays(m, workId, &DriveSession::settleJob); }, [&] { return pluggedValue(m.plugged(workId), &DriveSession::settling) != nullptr; }},
        {"fingerprinting", back.get(), backId, AppModel::Field::fingerprinting,
         [&] { return pluggedSays(m, backId, &DriveSession::fingerprintJob); }, [&] { return pluggedValue(m.plugged(backId), &DriveSession::fingerprinting) != nullptr; }},
    };
    std::vector<std::optional<AppModel::Task>> tasks;
    for (const Row& r : rows) tasks.push_back(r.task());
    for (const auto& t : tasks) ASSERT_TRUE(t);
    listen(m);

    for (MountedVolume* volume : {work.get(), back.get()}) {
        const QString point = volume->mountPoint();
        ASSERT_TRUE(volume->volume->unmount());
        emit events().unmounted(point);
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& r = rows[i];
            if (r.volume != volume) continue;
            SCOPED_TRACE(r.job);
            ASSERT_TRUE(runUntil([&] { return !mountedAt(m, r.id); }));
            // Cancelled at once; a worker still inside a read finishes on its own time.
            EXPECT_TRUE(tasks[i]->isCanceled());
            EXPECT_TRUE(runUntil([&] { return tasks[i]->isFinished(); }));
            EXPECT_FALSE(r.task());
            EXPECT_FALSE(r.shown());
        }
    }
    const std::vector<AppModel::Field> afterwards = fields;
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(settledAndLanded(m));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.job);
        EXPECT_FALSE(r.task());
        EXPECT_FALSE(r.shown());
        EXPECT_EQ(std::count(fields.begin(), fields.end(), r.field),
                  std::count(afterwards.begin(), afterwards.end(), r.field))
            << "nothing of the job landed";
    }
}

// Drives let go that stay (the system's unmount refused, or our eject) carry
// on with the work the let-go stopped once its follow-up has taken them back:
// the working drive is got to know and the backup drive fingerprinted, as far
// as they would have been without the let-go.
TEST_F(BackupDrives, DrivesLetGoThatStayCarryOnGettingKnown) {
    REQUIRE_DRIVES();
    const auto followUps = std::make_shared<int>(0);
    beforeStart = [followUps](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.5;
        setup.ejectFollowedUp = [followUps] { ++*followUps; };
    };
    AppModel& m = startHeldByACard();
    const std::optional<AppModel::Task> knowing = pluggedSays(m, workId, &DriveSession::knowJob);
    const std::optional<AppModel::Task> printing = pluggedSays(m, backId, &DriveSession::fingerprintJob);
    ASSERT_TRUE(knowing && printing);

    for (MountedVolume* volume : {work.get(), back.get()}) ASSERT_TRUE(finished(m.volumeWillUnmount(volume->mountPoint())));
    EXPECT_TRUE(knowing->isCanceled());
    EXPECT_TRUE(printing->isCanceled());
    ASSERT_TRUE(runUntil([&] { return *followUps == 2; })) << "both volumes were looked at again";
    EXPECT_TRUE(mountedAt(m, workId) && mountedAt(m, backId));

    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(settledAndLanded(m));
    // z is on the working drive alone: only getting to know fingerprints it.
    EXPECT_TRUE(hashOf(m, workId, z)) << "getting to know the working drive carried on";
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, backId, path)) << path.toStdString();
    EXPECT_EQ(m.drive(backId)->filesHashed, m.drive(backId)->filesTotal);
}

// A backup drive let go while its read is still walking it, and that stays:
// the read, stopped by the let-go, is read again once it has ended, and what
// only that read lists is fingerprinted too, not left until something else
// starts the work.
TEST_F(BackupDrives, ABackupReadLetGoThatStaysIsReadAgain) {
    REQUIRE_DRIVES();
    // On the backup drive, not yet catalogued: only the read lists it.
    const QString x = shoot + "/Photo/x.jpg";
    put(back->mountPoint(), x, bytes("x", 900));
    // The first read of the backup drive is held once it walked the drive.
    const HeldRead held;
    holdFirstRead(held);
    const auto& [followUps, walked, goOn] = held;
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return walked->isOpen(); }, 30000)) << "the backup drive was never read";
    const std::optional<AppModel::Task> reading = pluggedSays(m, backId, &DriveSession::backupRead);
    ASSERT_TRUE(reading);

    ASSERT_TRUE(finished(m.volumeWillUnmount(back->mountPoint())));
    EXPECT_TRUE(reading->isCanceled());
    ASSERT_TRUE(runUntil([&] { return *followUps == 1; })) << "the volume was looked at again";
    ASSERT_TRUE(mountedAt(m, backId));
    // What runs beside the held read ends before the read writes anything.
    ASSERT_TRUE(runUntil([&] { return !pluggedSays(m, backId, &DriveSession::fingerprintJob); }, 30000));
    goOn->open();

    ASSERT_TRUE(runUntil([&] { return hashOf(m, backId, x).has_value(); }, 30000))
        << "what the read listed was never fingerprinted";
    ASSERT_TRUE(settledAndLanded(m));
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, backId, path)) << path.toStdString();
    EXPECT_EQ(m.drive(backId)->filesHashed, m.drive(backId)->filesTotal);
}

// "Check again" asked while the backup drive's read runs, then a let-go stops
// that read, which lands stopped before the drive is taken back: the check
// asked for still runs once the drive stays, and lists what only it can.
TEST_F(BackupDrives, ACheckAskedDuringAReadThatLandsStoppedRunsOnceTheDriveStays) {
    REQUIRE_DRIVES();
    // The first read of the backup drive is held once it walked the drive.
    const HeldRead held;
    holdFirstRead(held);
    const auto& [followUps, walked, goOn] = held;
    // The let-go's wait for open reads outlasts the stopped read's landing,
    // however slow: the test ends it by closing the file.
    beforeStart = [holding = beforeStart](AppModel::Setup& setup) {
        holding(setup);
        setup.letGoReadsWait = 120;
    };
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return walked->isOpen(); }, 30000)) << "the backup drive was never read";
    // Put there after the held read walked the drive: only the read asked for lists it.
    const QString x = shoot + "/Photo/x.jpg";
    put(back->mountPoint(), x, bytes("x", 900));
    pluggedSession(m, backId).checkAgain();
    ASSERT_TRUE(pluggedSays(m, backId, &DriveSession::backupReadAgain));

    // A file still open holds the let-go in its wait while the stopped read lands.
    auto reader = std::make_unique<ReadOnlyFile::Reader>(back->mountPoint() + u'/' + a);
    // However the test ends, the held read goes on and the file closes before
    // anything else is let go of, so the let-go's wait (up to 120 s) ends with
    // them and never holds the model's teardown.
    auto release = qScopeGuard([&] {
        goOn->open();
        reader.reset();
    });
    const AppModel::Task letGo = m.volumeWillUnmount(back->mountPoint());
    goOn->open();
    ASSERT_TRUE(runUntil([&] { return !pluggedSays(m, backId, &DriveSession::backupRead); }, 30000));
    release.dismiss();
    reader.reset();
    ASSERT_TRUE(finished(letGo));
    ASSERT_TRUE(runUntil([&] { return *followUps == 1; })) << "the volume was looked at again";
    ASSERT_TRUE(mountedAt(m, backId));

    ASSERT_TRUE(runUntil([&] { return hashOf(m, backId, x).has_value(); }, 30000)) << "the check asked for never ran";
    ASSERT_TRUE(settledAndLanded(m));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
}

// Plugged in at start-up: the backup drive is read and fingerprinted (the
// copies the check waits on first), the check runs, the working drive's files
// are settled, and only the true copies count. An unchanged check after that
// publishes nothing.
TEST_F(BackupDrives, OnlyTrueCopiesAreConfirmedAndAnUnchangedCheckIsNotRepublished) {
    REQUIRE_DRIVES();
    AppModel& m = start();
    // Getting to know would fingerprint the working drive's recent files too.
    m.gettingToKnow().pause(*m.drive(workId));
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, backId, &DriveSession::backupRead).has_value(); }));
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));

    EXPECT_FALSE(busyLine(m, backId).has_value());
    EXPECT_FALSE(m.messages().sentence());
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, backId, path)) << path.toStdString();
    // Settling fingerprints exactly the working files a backup file could copy.
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, workId, path)) << path.toStdString();
    EXPECT_FALSE(hashOf(m, workId, z));

    const Check2Result::Project* p = project(m);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, Status::red);
    EXPECT_EQ(p->notBackedUp, (QStringList{y, z}));
    ASSERT_TRUE((marksOf(m, workId) != nullptr));
    const BackupMarks& marks = (*marksOf(m, workId));
    EXPECT_TRUE(marks.waiting.isEmpty());
    EXPECT_EQ(marks.mark(a, false, 1)->state, BackupMarks::State::backedUp);
    EXPECT_EQ(marks.mark(c, false, 1)->state, BackupMarks::State::backedUp);
    EXPECT_EQ(marks.mark(y, false, 1)->state, BackupMarks::State::notBackedUp);
    EXPECT_EQ(marks.mark(z, false, 1)->state, BackupMarks::State::notBackedUp);
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::settling));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::fingerprinting));
    EXPECT_FALSE(pluggedSays(m, m.drive(workId)->uuid, &DriveSession::settleLine));

    listen(m);
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_EQ(announced(AppModel::Field::check2), 0);
    EXPECT_EQ(announced(AppModel::Field::backupMarks), 0);
}

// Settling waits for the working drive's own getting to know, but not for one
// the user paused: a paused job would hold the backup marks back for good.
TEST_F(BackupDrives, APausedGettingToKnowDoesNotHoldSettling) {
    REQUIRE_DRIVES();
    AppModel& m = startHeldByACard();
    ASSERT_FALSE(HasFailure());
    m.gettingToKnow().pause(*m.drive(workId));
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, workId, path)) << path.toStdString();
    EXPECT_TRUE(pluggedSays(m, workId, &DriveSession::knowJob).has_value()) << "the paused job still waits";
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::settling));
}

// Reads asked for during a read give exactly one more; a read that ends after
// the drive stopped being a backup drive starts nothing and forgets the ask.
TEST_F(BackupDrives, ReadRequestsCollapseAndARoleChangeEndsTheChain) {
    REQUIRE_DRIVES();
    AppModel& m = start();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    // A read is counted as the drive's busy line appears with "Reading": the
    // busy field is announced for other drives' lines and the read's progress too.
    int reads = 0;
    bool shown = false;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::busy) return;
        const std::optional<QString> text = busyLine(m, backId);
        const bool now = text.has_value();
        if (now && !shown && *text == "Reading FAKE-BACK\u2026") ++reads;
        shown = now;
    });
    pluggedSession(m, backId).readBackup(back->mountPoint());
    pluggedSession(m, backId).readBackup(back->mountPoint());
    pluggedSession(m, backId).readBackup(back->mountPoint());
    EXPECT_TRUE(pluggedSays(m, backId, &DriveSession::backupReadAgain));
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_EQ(reads, 2);

    reads = 0;
    pluggedSession(m, backId).readBackup(back->mountPoint());
    pluggedSession(m, backId).readBackup(back->mountPoint());
    m.roleKeeping().setRole(*m.drive(backId), DriveRole::ignore);
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::backupReadAgain));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::fingerprintJob));
}

// "Check again" on a backup drive without a name of its own (a volume without
// a label) tells its read by the drive's folder, never "Reading …".
TEST_F(BackupDrives, CheckAgainOnABackupDriveWithoutANameTellsItByItsFolder) {
    REQUIRE_DRIVES();
    AppModel& m = start();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    DriveRecord nameless = m.catalog().drive(backId).value();
    nameless.name.clear();
    m.catalog().upsertDrive(nameless);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    pluggedSession(m, backId).checkAgain();
    EXPECT_EQ(busyLine(m, backId), QString("Reading FAKE-BACK\u2026"));
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
}

// A read of a backup drive without a name of its own that fails (a folder left
// where the drive was mounted) names the drive by its folder, never by the
// error alone.
TEST_F(BackupDrives, AFailedReadOfABackupDriveWithoutANameTellsItByItsFolder) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    DriveRecord nameless = catalogueDrive(m.catalog(), "B1", QString(), DriveRole::backup);
    nameless.lastMount = "/media/u/FAKE-GONE-BACK";
    m.catalog().upsertDrive(nameless);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    const QString left = space.path() + "/left-behind";
    ASSERT_TRUE(QDir().mkpath(left));
    StandInDrives::mounts(m)["B1"] = left;
    m.messages().dismiss();
    pluggedSession(m, "B1").readBackup(left);
    ASSERT_TRUE(runUntil([&] { return !pluggedSays(m, "B1", &DriveSession::backupRead).has_value(); }));
    const std::optional<ModelMessage> shown = m.messages().shown();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->subject(), "FAKE-GONE-BACK");
    EXPECT_TRUE(shown->sentence().startsWith("FAKE-GONE-BACK: ")) << shown->sentence().toStdString();
    EXPECT_TRUE(shown->sentence().contains("is not the top of a drive")) << shown->sentence().toStdString();
}

// A working file that cannot be fingerprinted (it changed after it was listed)
// is not asked for again until the drive's listing moves; then it is.
TEST_F(BackupDrives, FailedSettlePathsWaitForTheListingToChange) {
    REQUIRE_DRIVES();
    AppModel& m = start();
    // The start-up read of the working drive runs in the chain, which neither
    // wait after it covers: left to land after the touch below, it would list
    // the new time and the file would be fingerprinted.
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    // The start-up read listed the drive and settled it. Now the file changes
    // behind the listing (no watch to notice) and loses its fingerprint.
    stopWatchingDrive(m, workId);
    m.catalog().clearHash(workId, a);
    touch(work->mountPoint() + "/" + a, 60);
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(pluggedSays(m, workId, &DriveSession::settleTried).has_value());
    EXPECT_EQ(pluggedSays(m, workId, &DriveSession::settleTried)->paths, QSet<QString>{a});
    EXPECT_FALSE(hashOf(m, workId, a));

    // A pass reads the listing off the GUI thread; it stood, so what was tried
    // stays tried and nothing is asked.
    int settling = 0;
    QObject::connect(&m, &AppModel::changed, &m,
                     [&](AppModel::Field f) { settling += f == AppModel::Field::settlingBackups; });
    const int64_t uses = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.settleBackups();
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), uses) << "the settle pass read the catalog on the GUI thread";
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_EQ(settling, 0);
    EXPECT_EQ(pluggedSays(m, workId, &DriveSession::settleTried)->paths, QSet<QString>{a});
    EXPECT_FALSE(hashOf(m, workId, a));

    // Another check: the settle job has nothing to ask and ends at once.
    listen(m);
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_EQ(announced(AppModel::Field::settlingBackups), 0);
    EXPECT_FALSE(hashOf(m, workId, a));

    // Read again, the listing moves and the file is asked for and settled.
    catalogueVolume(m.catalog(), work->mountPoint(), DriveRole::working);
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_TRUE(hashOf(m, workId, a));
    EXPECT_TRUE(pluggedSays(m, workId, &DriveSession::settleTried)->paths.isEmpty());
}

// A backup check that lands while the working drive's eject waits for its
// files to close settles nothing on the leaving drive: none of its files is
// read there, so none is held as failed; once the refused eject has taken the
// drive back, the next check settles the file.
TEST_F(BackupDrives, ACheckDuringTheWorkingDrivesEjectSettlesNothingOnIt) {
    REQUIRE_DRIVES();
    beforeStart = [](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.5;
        // The let-go waits for the file the test holds open, however slow the machine.
        setup.letGoReadsWait = 120;
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    // Taking the drive back gets to know it again: paused, it fingerprints
    // nothing, and only a settle gives the file its fingerprint back.
    m.gettingToKnow().pause(*m.drive(workId));
    m.catalog().clearHash(workId, a);

    // A file open for writing refuses the unmount; one open for reading holds the let-go.
    QFile busy(work->mountPoint() + "/open.MOV");
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    auto reader = std::make_unique<ReadOnlyFile::Reader>(work->mountPoint() + u'/' + c);
    const auto closeAnyway = qScopeGuard([&] { reader.reset(); });
    const AppModel::Task ejecting = m.plugged(workId)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(workId); }));
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_FALSE(ejecting.isFinished()) << "the let-go did not wait for the file held open";
    const std::optional<ModelRecords::SettleTry> tried = pluggedSays(m, workId, &DriveSession::settleTried);
    EXPECT_TRUE(!tried || tried->paths.isEmpty())
        << "held as failed: " << tried->paths.values().join(", ").toStdString();

    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(workId); })) << "taken back";
    m.backupCheck().request();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    EXPECT_TRUE(hashOf(m, workId, a)) << "the file was never settled";
    busy.close();
}

// Settling stopped because another volume took the drive's mount point tried
// none of the drive's files there: none is held as failed (which would keep it
// from being asked again while the listing stands).
TEST_F(BackupDrives, AVolumeSwappedInWhileSettlingFailsNoFile) {
    REQUIRE_DRIVES();
    AppModel& m = startHeldByACard();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(pluggedSays(m, workId, &DriveSession::settleJob));
    const QString point = work->mountPoint();
    ASSERT_TRUE(work->volume->unmount());
    TestVolumes::Volume::Options at;
    at.at = point;
    TestVolumes::Volume other(TestVolumes::Volume::Type::ext4, at);
    ASSERT_TRUE(other.ok()) << other.skipReason().toStdString();
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(runUntil([&] { return !pluggedSays(m, workId, &DriveSession::settleJob); }, 30000));
    EXPECT_FALSE(hashOf(m, workId, a));
    const std::optional<ModelRecords::SettleTry> tried = pluggedSays(m, workId, &DriveSession::settleTried);
    ASSERT_TRUE(tried);
    EXPECT_TRUE(tried->paths.isEmpty()) << "held as failed: " << tried->paths.values().join(", ").toStdString();
}

// While a card is read, fingerprinting and settling make no progress and say
// why; the model's thread stays free; once the card is done they carry on.
TEST_F(BackupDrives, CardWorkComesFirst) {
    REQUIRE_DRIVES();
    AppModel& m = startHeldByACard();
    ASSERT_FALSE(HasFailure());

    // The model's thread answers while the jobs wait: the card work holds
    // them until the test ends it, so the answer came while they were held.
    bool ran = false;
    QTimer::singleShot(0, &m, [&] { ran = true; });
    ASSERT_TRUE(runUntil([&] { return ran; }));
    EXPECT_NE(pluggedValue(m.plugged(backId), &DriveSession::fingerprinting), nullptr);
    EXPECT_NE(pluggedValue(m.plugged(workId), &DriveSession::settling), nullptr);

    // Each job has looked at the gate, been told to wait, and looked again.
    ASSERT_TRUE(runUntil([&] {
        const BackgroundGate::Held held = m.gateKeeper().gate()->held();
        return held.know >= 2 && held.settle >= 2 && held.backup >= 2;
    }, 30000));
    ASSERT_TRUE(drained());
    const DriveRecord w = *m.drive(workId), b = *m.drive(backId);
    EXPECT_EQ(pluggedSays(m, backId, &DriveSession::fingerprinting).value().doneBytes, 0);
    EXPECT_EQ(pluggedSays(m, workId, &DriveSession::settling).value().doneBytes, 0);
    EXPECT_EQ(pluggedSays(m, workId, &DriveSession::gettingToKnow).value().doneBytes, 0);
    for (const QString& path : {a, c, y}) EXPECT_FALSE(hashOf(m, backId, path));
    for (const std::optional<QString>& line :
         {pluggedSays(m, w.uuid, &DriveSession::settleLine), pluggedSays(m, b.uuid, &DriveSession::fingerprintLine),
          pluggedSays(m, w.uuid, &DriveSession::knowLine)}) {
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->endsWith(" \u00b7 waiting for the card")) << line->toStdString();
    }
    // The total is what the settle job asked for: the three files a backup file could copy.
    EXPECT_EQ(*pluggedSays(m, w.uuid, &DriveSession::settleLine), "Checking against backups \u00b7 " + Summary::bytes(0) + " of " + Summary::bytes(5200) +
                                    " \u00b7 waiting for the card");

    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    for (const QString& path : {a, c, y}) EXPECT_TRUE(hashOf(m, backId, path));
    EXPECT_EQ(project(m)->notBackedUp, (QStringList{y, z}));
}

// A drive pulled while its job waits: the job ends, no message, nothing is
// published about it afterwards.
TEST_F(BackupDrives, ADrivePulledMidJobEndsItQuietly) {
    REQUIRE_DRIVES();
    AppModel& m = startHeldByACard();
    ASSERT_FALSE(HasFailure());

    for (MountedVolume* v : {back.get(), work.get()}) {
        const QString point = v->mountPoint();
        emit events().aboutToUnmount(point);
        ASSERT_TRUE(v->volume->unmount());
        emit events().unmounted(point);
    }
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::fingerprinting));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::settling));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::gettingToKnow));
    EXPECT_FALSE(m.messages().sentence());

    listen(m);
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(settledAndLanded(m));
    EXPECT_EQ(announced(AppModel::Field::fingerprinting), 0);
    EXPECT_EQ(announced(AppModel::Field::settlingBackups), 0);
    EXPECT_EQ(announced(AppModel::Field::gettingToKnow), 0);
}

// A backup drive's state for the set-up sheet, first match wins.
TEST_F(BackupDrives, BackupDriveReadiness) {
    const struct {
        const char* name;
        bool busy, fingerprinting, mounted;
        int64_t total, hashed;
        QString text;
        bool ready;
    } cases[] = {
        {"being read", true, true, true, 10, 0, "Indexing\u2026", false},
        {"being fingerprinted", false, true, true, 10, 0, "Fingerprinting \u00b7 25%", false},
        {"no files, read whole", false, false, false, 0, 0, "Ready", true},
        {"no files, never read whole", false, false, false, -1, 0, "Unplugged at 0% \u2014 plug it in to carry on", false},
        {"all fingerprinted", false, false, false, 1000, 1000, "Ready", true},
        {"almost, plugged in", false, false, true, 1000, 999, "99% fingerprinted", false},
        {"almost, unplugged", false, false, false, 1000, 999, "Unplugged at 99% \u2014 plug it in to carry on", false},
    };
    AppModel& m = start();
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        DriveRecord d;
        d.uuid = "BACK";
        d.name = "FAKE Back";
        d.role = DriveRole::backup;
        // -1: no files, and no read of the drive ended.
        d.filesTotal = std::max<int64_t>(t.total, 0);
        d.filesHashed = t.hashed;
        if (t.total >= 0) d.readAt = Date::fromReference(0);
        StandInDrives::records(m) = {d};
        StandInDrives::mounts(m).clear();
        if (t.mounted) StandInDrives::mounts(m)["BACK"] = "/back";
        StandInDrives::busy(m).clear();
        if (t.busy) StandInDrives::busy(m)["BACK"] = "Reading";
        StandInDrives::clearProgress(m, DriveSession::Job::fingerprinting);
        if (t.fingerprinting) m.openDrive("BACK").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{250, 1000});
        EXPECT_EQ(m.gettingToKnow().backupReadiness(d), (BackupReadiness{t.text, t.ready}));
    }
    m.backupSetupOffer().setShown(true);
    m.backupSetupOffer().finish();
    EXPECT_FALSE(m.backupSetupOffer().shown());
    ASSERT_TRUE(finished(m.idle()));  // written off the GUI thread
    EXPECT_EQ(m.catalog().setting("setup.backupsOffered"), QString("yes"));
}

// Settle progress: the first report and the final one always, others at most
// every 2 s; the backup check asked again only when it is due. A clock set
// back a day does not freeze it until the clock catches up again.
TEST_F(BackupDrives, SettleProgressIsThrottledOnTheModelClock) {
    Date now = Date::fromReference(100000);
    AppModel& m = start([&] { return now; });
    ASSERT_TRUE(finished(m.backupsSettled()));
    HeldJob settling;
    m.openDrive("W").holdJob(DriveSession::Job::settling, settling.future());
    const struct {
        double at;
        int64_t done;
        bool shown;
    } reports[] = {{0, 10, true},  {1, 20, false},       {1.5, 100, true},     {3.4, 40, false},
                   {3.6, 50, true}, {-86400, 60, true}, {-86399, 70, false}, {-86397, 80, true}};
    const double start = now.sinceReference;
    for (const auto& r : reports) {
        SCOPED_TRACE(r.at);
        now = Date::fromReference(start + r.at);
        const auto before = pluggedSays(m, "W", &DriveSession::settling);
        StandInDrives::settleProgress(m, "W", r.done, 100);
        EXPECT_EQ(pluggedSays(m, "W", &DriveSession::settling).value().doneBytes,
                  r.shown ? r.done : before.value().doneBytes);
    }
    // A report for a job that has ended is dropped.
    StandInDrives::clearJobs(m, DriveSession::Job::settling);
    StandInDrives::settleProgress(m, "X", 1, 2);
    EXPECT_FALSE(pluggedValue(m.plugged("X"), &DriveSession::settling));
    settling.release();
}

}  // namespace
