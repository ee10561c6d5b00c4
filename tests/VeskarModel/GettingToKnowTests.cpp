#include "Harness.h"
#include "PoolTaken.h"

#include "VeskarModel/BackgroundGate.h"
#include "VeskarModel/ChecksOff.h"

#include "VeskarCore/Checks/Check2TestFiles.h"

#include <QDateTime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace Check2TestFiles;

// "Today" for the day window: 15 June 2026, noon, local time. With 14 days the
// window opens at the local start of 1 June.
const QDateTime today(QDate(2026, 6, 15), QTime(12, 0));
const QDateTime windowStart(QDate(2026, 6, 1), QTime(0, 0));

void setTime(const QString& full, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000}, {ms / 1000, (ms % 1000) * 1000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, full.toUtf8().constData(), times, 0), 0);
}

class GettingToKnow : public ModelFixture {
protected:
    void SetUp() override {
        beforeStart = [](AppModel::Setup& setup) { setup.knowToday = [] { return Date::fromQDateTime(today); }; };
    }
    // A working drive with the given files (name → modification time), catalogued;
    // "mts" files are marked as not counting (on a working drive the scan counts
    // every file, so the row is changed as a card's judging would).
    bool makeDrive(const std::vector<std::pair<QString, QDateTime>>& files) {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-KNOW");
        if (!work->volume->ok()) return false;
        int n = 0;
        for (const auto& [name, when] : files) {
            ++n;
            put(work->mountPoint(), name, bytes(QByteArray::number(n).constData(), 2000 + n));
            setTime(work->mountPoint() + "/" + name, when);
        }
        Catalog catalog(space.catalogPath());
        id = catalogueVolume(catalog, work->mountPoint(), DriveRole::working).uuid;
        for (FileRecord f : catalog.files(id)) {
            if (!f.path.endsWith(".mts")) continue;
            f.counts = false;
            catalog.upsertFile(f);
        }
        catalog.refreshCounts(id);
        return true;
    }
    // Starts the model and lets its start-up work end: the drive's read (which
    // counts every file again and watches the drive) and the getting to know it
    // starts. Then the drive is as made: no watch, "mts" not counting, nothing
    // fingerprinted.
    AppModel& startQuiet() {
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(finished(m.gettingToKnow().done(), 30000));
        stopWatchingDrive(m, id);
        for (FileRecord f : m.catalog().files(id)) {
            m.catalog().clearHash(id, f.path);
            if (!f.path.endsWith(".mts")) continue;
            f.counts = false;
            f.hash.reset();
            m.catalog().upsertFile(f);
        }
        m.catalog().refreshCounts(id);
        return m;
    }
    std::optional<FileRecord> row(AppModel& m, const QString& path) {
        for (const FileRecord& f : m.catalog().files(id)) {
            if (f.path == path) return f;
        }
        return std::nullopt;
    }
    DriveRecord record(AppModel& m) { return *m.drive(id); }
    // A let-go's follow-up comes long after the test is over: the drive stays let go of.
    void followUpLate() {
        beforeStart = [](AppModel::Setup& setup) {
            setup.knowToday = [] { return Date::fromQDateTime(today); };
            setup.ejectFollowUpSeconds = 600;
        };
    }

    std::unique_ptr<MountedVolume> work;
    QString id;
};

#define REQUIRE_DRIVE(files)                                                          \
    do {                                                                              \
        if (!makeDrive(files)) GTEST_SKIP() << work->volume->skipReason().toStdString(); \
    } while (false)

// Which files a job reads: counted footage inside the window; the whole drive
// once asked, after which the request is gone and the window rules again.
TEST_F(GettingToKnow, WhichFilesAreRead) {
    const QDateTime inside = today.addDays(-2);
    const struct {
        QString name;
        QDateTime modified;
        MediaKind kind;
        bool counts;
        bool inWindow, inWholeDrive;
    } files[] = {
        {"clip.mov", inside, MediaKind::video, true, true, true},
        {"still.jpg", inside, MediaKind::photo, true, true, true},
        {"sound.wav", inside, MediaKind::audio, true, true, true},
        {"edge.mov", windowStart, MediaKind::video, true, true, true},
        {"before.mov", windowStart.addSecs(-1), MediaKind::video, true, false, true},
        {"old.jpg", today.addDays(-30), MediaKind::photo, true, false, true},
        {"clip.xmp", inside, MediaKind::sidecar, true, false, false},
        {"notes.txt", inside, MediaKind::other, true, false, false},
        {"skipped.mts", inside, MediaKind::video, false, false, false},
    };
    std::vector<std::pair<QString, QDateTime>> layout;
    for (const auto& f : files) layout.push_back({f.name, f.modified});
    REQUIRE_DRIVE(layout);
    AppModel& m = startQuiet();
    for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        ASSERT_TRUE(row(m, f.name));
        EXPECT_EQ(row(m, f.name)->kind, f.kind);
        // Some kinds may not count on a working drive; the table only needs the footage right.
        if (f.kind != MediaKind::sidecar && f.kind != MediaKind::other) { ASSERT_EQ(row(m, f.name)->counts, f.counts); }
    }

    pluggedSession(m, id).getToKnow(work->mountPoint());
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    for (const auto& f : files) EXPECT_EQ(row(m, f.name)->hash.has_value(), f.inWindow) << f.name.toStdString();
    EXPECT_EQ(m.gettingToKnow().state(record(m)),
              "Knows the last 14 days of footage, and anything Veskar has copied or checked");

    m.gettingToKnow().knowWholeDrive(record(m));
    EXPECT_TRUE(m.gettingToKnow().knowsWholeDrive(id));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    for (const auto& f : files) EXPECT_EQ(row(m, f.name)->hash.has_value(), f.inWholeDrive) << f.name.toStdString();
    EXPECT_FALSE(m.gettingToKnow().knowsWholeDrive(id));
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_FALSE(m.catalog().setting("know.whole." + id));
}

// A whole-drive request outlives a job that was stopped (and one that never
// got to read); only a job that found nothing left deletes it.
TEST_F(GettingToKnow, AWholeDriveRequestOutlivesAStoppedJob) {
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"old.mov", today.addDays(-100)}}));
    AppModel& m = startQuiet();
    m.gateKeeper().standInCardWork(true);
    m.gettingToKnow().knowWholeDrive(record(m));
    ASSERT_TRUE(runUntil([&] { return pluggedValue(m.plugged(id), &DriveSession::gettingToKnow) != nullptr; }));
    EXPECT_EQ(m.gettingToKnow().state(record(m)), "Getting to know the whole drive \u00b7 0%");

    ASSERT_TRUE(m.plugged(id));
    m.plugged(id)->cancelJobs();
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_FALSE(row(m, "old.mov")->hash);
    EXPECT_TRUE(m.gettingToKnow().knowsWholeDrive(id));
    EXPECT_EQ(m.gettingToKnow().state(record(m)), "Whole drive: carries on next time it's plugged in");

    m.gateKeeper().standInCardWork(false);
    pluggedSession(m, id).getToKnow(work->mountPoint());
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_TRUE(row(m, "old.mov")->hash);
    EXPECT_FALSE(m.gettingToKnow().knowsWholeDrive(id));

    // Asked for a drive that is not a plugged-in working drive: stored, nothing starts.
    catalogueDrive(m.catalog(), "FAKE-GONE", "FAKE Gone", DriveRole::working);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    m.gettingToKnow().knowWholeDrive(*m.drive("FAKE-GONE"));
    EXPECT_TRUE(m.gettingToKnow().knowsWholeDrive("FAKE-GONE"));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::knowJob));
}

// With checks off no drive is got to know: neither the whole drive asked for
// in the settings nor a new reach starts a job. The request is kept, and
// getting to know it starts once checks come on again.
TEST_F(GettingToKnow, NothingWhileChecksAreOff) {
    canSleep = true;
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"old.mov", today.addDays(-100)}}));
    AppModel& m = startQuiet();
    m.checksOff().setChecks(false);
    ASSERT_TRUE(m.asleep());
    m.gettingToKnow().knowWholeDrive(record(m));
    m.gettingToKnow().setKnowDays(30);
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::knowJob));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_FALSE(row(m, "old.mov")->hash);
    EXPECT_TRUE(m.gettingToKnow().knowsWholeDrive(id));
    EXPECT_EQ(m.gettingToKnow().state(record(m)), "Whole drive: carries on next time it's plugged in");

    m.checksOff().setChecks(true);
    ASSERT_TRUE(runUntil([&] { return row(m, "old.mov")->hash.has_value(); }, 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_FALSE(m.gettingToKnow().knowsWholeDrive(id));
}

// The user's pause holds the job (and says so) until resumed.
TEST_F(GettingToKnow, PauseAndResume) {
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"clip.mov", today.addDays(-1)}}));
    AppModel& m = startQuiet();
    m.gettingToKnow().pause(record(m));
    pluggedSession(m, id).getToKnow(work->mountPoint());
    ASSERT_TRUE(runUntil([&] { return pluggedValue(m.plugged(id), &DriveSession::gettingToKnow) != nullptr; }));
    // The job has come to the gate, been told to wait, and looked again.
    ASSERT_TRUE(runUntil([&] { return m.gateKeeper().gate()->held().know >= 2; }));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(row(m, "clip.mov")->hash);
    EXPECT_EQ(m.gettingToKnow().state(record(m)), "Getting to know the last 14 days \u00b7 0% \u00b7 paused");
    ASSERT_TRUE(pluggedSays(m, record(m).uuid, &DriveSession::knowLine));
    EXPECT_TRUE(pluggedSays(m, record(m).uuid, &DriveSession::knowLine)->endsWith(" \u00b7 paused"));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::knowTimeLeft));

    m.gettingToKnow().resume(record(m));
    EXPECT_FALSE((m.known(id) && m.known(id)->knowPaused));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_TRUE(row(m, "clip.mov")->hash);
    EXPECT_FALSE(pluggedSays(m, record(m).uuid, &DriveSession::knowLine));
}

// Starts during a run give one more run (however many), and the awaitable waits
// for it too; a change of days restarts the plugged-in working drives.
TEST_F(GettingToKnow, StartsDuringARunAndDayChanges) {
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"first.mov", today.addDays(-1)}}));
    AppModel& m = startQuiet();
    m.gateKeeper().standInCardWork(true);
    pluggedSession(m, id).getToKnow(work->mountPoint());
    ASSERT_TRUE(runUntil([&] { return pluggedValue(m.plugged(id), &DriveSession::gettingToKnow) != nullptr; }));
    // A file the running job did not select: only a second run reads it.
    put(work->mountPoint(), "second.mov", bytes("s", 3000));
    catalogueVolume(m.catalog(), work->mountPoint(), DriveRole::working);
    pluggedSession(m, id).getToKnow(work->mountPoint());
    pluggedSession(m, id).getToKnow(work->mountPoint());
    EXPECT_TRUE(pluggedSays(m, id, &DriveSession::knowAgain));

    int runsEnded = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::drives) ++runsEnded;  // each end refreshes the drives once
    });
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::knowJob));
    EXPECT_TRUE(row(m, "first.mov")->hash);
    EXPECT_TRUE(row(m, "second.mov")->hash);
    EXPECT_EQ(runsEnded, 2);

    // Days: a running job is stopped and a new one started after it ended.
    put(work->mountPoint(), "third.mov", bytes("t", 3000));
    catalogueVolume(m.catalog(), work->mountPoint(), DriveRole::working);
    m.gateKeeper().standInCardWork(true);
    pluggedSession(m, id).getToKnow(work->mountPoint());
    ASSERT_TRUE(pluggedSays(m, id, &DriveSession::knowJob).has_value());
    AppModel::Task before = *pluggedSays(m, id, &DriveSession::knowJob);
    m.gettingToKnow().setKnowDays(30);
    EXPECT_TRUE(before.isCanceled());
    ASSERT_TRUE(finished(before));
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::knowJob).has_value(); }));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::knowJob)->isCanceled());
    EXPECT_EQ(m.gettingToKnow().knowDays(), 30);
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    EXPECT_TRUE(row(m, "third.mov")->hash);
}

// Restarts asked in a row (the days changed, then the whole drive asked for)
// while the run they stop is still ending give one run after it, with the
// settings of the last; so does a start asked while that run was going.
TEST_F(GettingToKnow, RestartsInARowGiveOneRun) {
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"clip.mov", today.addDays(-1)},
                                                               {"old.mov", today.addDays(-100)}}));
    AppModel& m = startQuiet();
    m.gateKeeper().standInCardWork(true);
    DriveSession& drive = pluggedSession(m, id);
    drive.getToKnow(work->mountPoint());
    ASSERT_TRUE(runUntil([&] { return pluggedValue(m.plugged(id), &DriveSession::gettingToKnow) != nullptr; }));
    drive.getToKnow(work->mountPoint());
    ASSERT_TRUE(drive.knowAgain());
    const int64_t runs = drive.knowRuns();

    m.gettingToKnow().setKnowDays(30);
    m.gettingToKnow().knowWholeDrive(record(m));
    drive.getToKnowAgain();
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    ASSERT_TRUE(drained());
    EXPECT_EQ(drive.knowRuns(), runs + 1);
    EXPECT_TRUE(row(m, "clip.mov")->hash);
    EXPECT_TRUE(row(m, "old.mov")->hash) << "the last restart's whole drive";
    EXPECT_FALSE(m.gettingToKnow().knowsWholeDrive(id));
}

// A drive let go of while a run was asked after the one under way, or while a
// restart waited for it: nothing starts on it once the stopped run has ended
// (the let-go's follow-up, not come yet, starts it again if the drive stays).
TEST_F(GettingToKnow, NothingAskedBeforeALetGoStartsAfterIt) {
    followUpLate();
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"clip.mov", today.addDays(-1)}}));
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "a restart waiting" : "a run asked after");
        AppModel& m = startQuiet();
        m.gateKeeper().standInCardWork(true);
        DriveSession& drive = pluggedSession(m, id);
        drive.getToKnow(work->mountPoint());
        ASSERT_TRUE(runUntil([&] { return pluggedValue(m.plugged(id), &DriveSession::gettingToKnow) != nullptr; }));
        if (restart)
            drive.getToKnowAgain();
        else
            drive.getToKnow(work->mountPoint());
        const int64_t runs = drive.knowRuns();

        ASSERT_TRUE(finished(m.volumeWillUnmount(work->mountPoint())));
        m.gateKeeper().standInCardWork(false);
        ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
        ASSERT_TRUE(drained());
        EXPECT_EQ(drive.knowRuns(), runs);
        EXPECT_FALSE(row(m, "clip.mov")->hash);
        EXPECT_FALSE(pluggedSays(m, id, &DriveSession::knowJob));
        release();
    }
}

// Settings that start getting to know again (the days, the whole drive) start
// nothing on a drive being let go: neither while its volume is about to leave
// nor while its eject is held between the let-go and the unmount (its wait for
// the volume's reads needs a thread of the user's pool, all taken here).
TEST_F(GettingToKnow, SettingsStartNothingOnADriveBeingLetGo) {
    followUpLate();
    REQUIRE_DRIVE((std::vector<std::pair<QString, QDateTime>>{{"clip.mov", today.addDays(-1)}}));
    for (const bool eject : {false, true}) {
        SCOPED_TRACE(eject ? "ejected" : "about to leave");
        AppModel& m = startQuiet();
        DriveSession& drive = pluggedSession(m, id);
        const int64_t runs = drive.knowRuns();
        AppModel::Task ejecting = Tasks::done();
        {
            const PoolTaken users(m.pool(AppModel::Pool::userInitiated));
            if (eject)
                ejecting = drive.eject();
            else
                (void)m.volumeWillUnmount(work->mountPoint());
            ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
            m.gettingToKnow().setKnowDays(30);
            m.gettingToKnow().knowWholeDrive(record(m));
            ASSERT_TRUE(drained());
            EXPECT_EQ(drive.knowRuns(), runs) << "getting to know started on a drive being let go";
            EXPECT_FALSE(pluggedSays(m, id, &DriveSession::knowJob));
            EXPECT_FALSE(pluggedSays(m, id, &DriveSession::knowLine));
        }
        ASSERT_TRUE(finished(ejecting, 20000));
        ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
        EXPECT_FALSE(row(m, "clip.mov")->hash);
        release();
    }
    ASSERT_TRUE(work->volume->remount());
}

// The stored days, read and written.
TEST_F(GettingToKnow, DaysSetting) {
    AppModel& m = startQuiet();
    const struct {
        std::optional<QString> stored;
        int days;
    } reads[] = {{std::nullopt, 14}, {"", 14}, {"abc", 14}, {"7x", 14}, {"+7", 7}, {"-3", -3}, {"30", 30}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.stored.value_or("(none)").toStdString());
        m.catalog().setSetting("know.days", r.stored);
        EXPECT_EQ(KeptSettings::read(m.catalog()).knowDays, r.days);
    }
    const struct {
        int set;
        std::optional<QString> stored;
    } writes[] = {{30, "30"}, {14, std::nullopt}, {0, "1"}, {-5, "1"}, {1, "1"}};
    for (const auto& w : writes) {
        SCOPED_TRACE(w.set);
        m.gettingToKnow().setKnowDays(w.set);
        EXPECT_EQ(m.gettingToKnow().knowDays(), KeptSettings::knowDaysOf(w.stored)) << "kept at once";
        EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
        EXPECT_EQ(m.catalog().setting("know.days"), w.stored);
    }
}

// What the settings row says, and the time left on the model's clock.
TEST_F(GettingToKnow, StateLinesAndTimeLeft) {
    Date now = Date::fromReference(5000);
    AppModel& m = start([&] { return now; });
    catalogueDrive(m.catalog(), "W", "FAKE Work", DriveRole::working);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    const DriveRecord w = *m.drive("W");
    HeldJob job;
    m.openDrive("W").holdJob(DriveSession::Job::knowing, job.future());

    const struct {
        const char* name;
        bool whole, paused;
        std::optional<DriveScanner::KnowProgress> progress;
        QString state;
    } states[] = {
        {"idle", false, false, std::nullopt,
         "Knows the last 14 days of footage, and anything Veskar has copied or checked"},
        {"running", false, false, DriveScanner::KnowProgress{333, 1000}, "Getting to know the last 14 days \u00b7 33%"},
        {"running, paused", false, true, DriveScanner::KnowProgress{0, 0},
         "Getting to know the last 14 days \u00b7 100% \u00b7 paused"},
        // Asked through the model, so the whole-drive cases come last.
        {"idle, whole drive asked", true, false, std::nullopt, "Whole drive: carries on next time it's plugged in"},
        {"running, whole", true, false, DriveScanner::KnowProgress{999, 1000},
         "Getting to know the whole drive \u00b7 99%"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.name);
        if (s.whole) m.gettingToKnow().knowWholeDrive(w);
        ASSERT_EQ(m.gettingToKnow().knowsWholeDrive("W"), s.whole);
        StandInDrives::clearProgress(m, DriveSession::Job::knowing);
        if (s.progress) m.openDrive("W").showProgress(DriveSession::Job::knowing, *s.progress);
        if (s.paused) m.gettingToKnow().pause(w); else m.gettingToKnow().resume(w);
        EXPECT_EQ(m.gettingToKnow().state(w), s.state);
    }
    m.gettingToKnow().resume(w);
    StandInDrives::clearProgress(m, DriveSession::Job::knowing);

    // Samples: none until they span 15 s with a gain; only the last 120 s count.
    const double t0 = now.sinceReference;
    const struct {
        double at;
        int64_t done;
        std::optional<double> left;
    } reports[] = {{0, 0, std::nullopt},       {10, 100, std::nullopt}, {14.9, 149, std::nullopt},
                   // What is left comes from the published progress: 149 (the report
                   // 0.1 s before was the last one shown).
                   {15, 150, 85.1},            {20, 150, 85.0 * 20 / 15}, {200, 500, std::nullopt},
                   {215, 650, 35.0}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.at);
        now = Date::fromReference(t0 + r.at);
        StandInDrives::knowProgress(m, "W", r.done, 1000);
        const std::optional<double> left = pluggedSays(m, "W", &DriveSession::knowTimeLeft);
        ASSERT_EQ(left.has_value(), r.left.has_value());
        if (left) { EXPECT_NEAR(*left, *r.left, 1e-6); }
    }
    // Card work: no estimate, and the line says why.
    m.gateKeeper().standInCardWork(true);
    EXPECT_FALSE(pluggedSays(m, "W", &DriveSession::knowTimeLeft));
    EXPECT_TRUE(pluggedSays(m, w.uuid, &DriveSession::knowLine)->endsWith(" \u00b7 waiting for the card"));
    m.gateKeeper().standInCardWork(false);

    // A report after the job's end publishes nothing.
    StandInDrives::clearJobs(m, DriveSession::Job::knowing);
    StandInDrives::clearProgress(m, DriveSession::Job::knowing);
    StandInDrives::knowProgress(m, "W", 1, 2);
    EXPECT_FALSE(pluggedValue(m.plugged("W"), &DriveSession::gettingToKnow));
    job.release();
}

// A drive without a name of its own (a volume without a label) is told by the
// folder it was mounted at in the lines of both jobs, never by an empty text.
TEST_F(GettingToKnow, TheLinesOfADriveWithoutANameTellItByItsFolder) {
    AppModel& m = start();
    DriveRecord nameless = catalogueDrive(m.catalog(), "W", QString(), DriveRole::working);
    nameless.lastMount = "/media/u/FAKE-KNOW";
    m.catalog().upsertDrive(nameless);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    HeldJob knowing, fingerprinting;
    m.openDrive("W").holdJob(DriveSession::Job::knowing, knowing.future());
    m.openDrive("W").holdJob(DriveSession::Job::fingerprinting, fingerprinting.future());
    m.openDrive("W").showProgress(DriveSession::Job::knowing, DriveScanner::KnowProgress{1, 2});
    m.openDrive("W").showProgress(DriveSession::Job::fingerprinting, DriveScanner::KnowProgress{1, 2});
    for (const auto line : {&DriveSession::knowLine, &DriveSession::fingerprintLine}) {
        const std::optional<QString> said = pluggedSays(m, "W", line);
        ASSERT_TRUE(said.has_value());
        EXPECT_TRUE(said->startsWith("Getting to know FAKE-KNOW \u00b7 ")) << said->toStdString();
    }
    knowing.release();
    fingerprinting.release();
}

// The computer's clock set back a day while a drive is got to know: its
// progress goes on being shown (not frozen until the clock catches up with
// the last one shown), and the time left is estimated afresh from the
// samples taken since.
TEST_F(GettingToKnow, AClockSetBackKeepsTheProgressShown) {
    Date now = Date::fromReference(100000);
    AppModel& m = start([&] { return now; });
    catalogueDrive(m.catalog(), "W", "FAKE Work", DriveRole::working);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    HeldJob job;
    m.openDrive("W").holdJob(DriveSession::Job::knowing, job.future());
    const double t0 = now.sinceReference;
    StandInDrives::knowProgress(m, "W", 100, 1000);
    now = Date::fromReference(t0 + 10);
    StandInDrives::knowProgress(m, "W", 200, 1000);

    const double back = t0 - 86400;
    const struct {
        double at;
        int64_t done, shown;
        bool left;
    } reports[] = {{0, 300, 300, false}, {1, 310, 300, false}, {3, 330, 330, false}, {20, 500, 500, true}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.at);
        now = Date::fromReference(back + r.at);
        StandInDrives::knowProgress(m, "W", r.done, 1000);
        const auto shown = pluggedValue(m.plugged("W"), &DriveSession::gettingToKnow);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->doneBytes, r.shown);
        EXPECT_EQ(pluggedSays(m, "W", &DriveSession::knowTimeLeft).has_value(), r.left);
    }
    job.release();
}

}  // namespace
