// A drive's session owns its background jobs: destroying it mid-job stops the
// job's work and waits for it, and no step of the job lands afterwards.
#include "CardFixture.h"
#include "Harness.h"
#include "NoDriveServices.h"

#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarModel/Drives/DriveServices.h"
#include "VeskarModel/Drives/DriveSession.h"

#include <QThreadPool>
#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

TEST(DriveSessionEnd, NoJobOutlivesItsSessionAndNothingLandsAfterIt) {
    const struct {
        const char* name;
        DriveSession::Job job;
    } cases[] = {
        {"getting to know", DriveSession::Job::knowing},
        {"fingerprinting", DriveSession::Job::fingerprinting},
        {"settling", DriveSession::Job::settling},
    };
    NoDriveServices services;
    QThreadPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        // The session's end waits for the job's work: only then does the work end.
        auto endWaits = std::make_shared<Latch>();
        bool landed = false;
        Tasks::Task task;
        {
            DriveSession session(QStringLiteral("D1"), services);
            session.held()->beforeWaiting([endWaits] { endWaits->open(); });
            task = BackgroundJob::start<bool>(
                &session, pool, QStringLiteral("a test job"),
                [started, ended, endWaits](const std::function<bool()>& stopped) {
                    started->store(true);
                    pollUntil(stopped);
                    endWaits->wait();  // the file it was reading
                    ended->store(true);
                    return true;
                },
                [&landed](bool) { landed = true; }, session.held());
            session.holdJob(c.job, task);
            ASSERT_TRUE(runUntil([&] { return started->load(); }));
        }
        EXPECT_TRUE(endWaits->isOpen()) << "the session's end waited for its job";
        EXPECT_TRUE(ended->load()) << "the session waited for its job's work";
        ASSERT_TRUE(poolIdle(pool));
        ASSERT_TRUE(finished(task));
        ASSERT_TRUE(drained());
        EXPECT_FALSE(landed) << "the job's end step never ran";
        EXPECT_TRUE(task.isCanceled());
    }
}

// Work that ends by itself (a backup read, a copy to the drive) keeps the
// session once its own jobs have ended.
TEST(DriveSessionEnd, EndingWorkKeepsWhatEndsByItself) {
    NoDriveServices services;
    DriveSession session(QStringLiteral("D1"), services);
    session.showProgress(DriveSession::Job::knowing, DriveSession::KnowProgress{1, 2});
    session.holdJob(DriveSession::Job::fingerprinting, Tasks::done());
    session.copyStarted();
    session.endWork();
    EXPECT_FALSE(session.gettingToKnow());
    EXPECT_FALSE(session.fingerprintJob());
    EXPECT_EQ(session.copyingTo(), 1);
    EXPECT_TRUE(session.endsByItself());
    session.copyEnded();
    EXPECT_FALSE(session.endsByItself());
}

// Each copy to a drive takes the drive's turn, and the next copy waits for it.
// The turn goes with the copy that took it last: an earlier copy that ends
// later leaves it alone (else a third copy would start beside the second),
// and a copy that ends after its drive's session went lands on nothing.
TEST(CopyTurnsAlone, TheTurnGoesOnlyWithTheCopyThatTookItLast) {
    NoDriveServices services;
    QObject landing;
    QThreadPool pool;
    DriveSessions drives;
    CopyTurns turns(landing, pool, drives, [&](const QString& id) -> DriveSession& {
        std::unique_ptr<DriveSession>& session = drives[id];
        if (!session) session = std::make_unique<DriveSession>(id, services);
        return *session;
    });
    EXPECT_FALSE(turns.turn(QStringLiteral("W"))) << "no copy runs or waits";
    HeldJob first;
    HeldJob second;
    turns.take(QStringLiteral("W"), first.future());
    turns.take(QStringLiteral("W"), second.future());
    first.release();
    ASSERT_TRUE(drained());
    ASSERT_TRUE(turns.turn(QStringLiteral("W"))) << "the second copy still holds the turn";
    EXPECT_FALSE(turns.turn(QStringLiteral("W"))->isFinished());
    second.release();
    ASSERT_TRUE(runUntil([&] { return !turns.turn(QStringLiteral("W")); }));

    HeldJob orphan;
    turns.take(QStringLiteral("X"), orphan.future());
    drives.erase(QStringLiteral("X"));
    orphan.release();
    ASSERT_TRUE(drained());
    EXPECT_FALSE(turns.turn(QStringLiteral("X")));
}

}  // namespace

namespace {

class DriveSessionSignals : public ModelFixture {};

// What a drive's work changes is told by that drive's session alone, naming the part.
TEST_F(DriveSessionSignals, AChangeIsToldByItsOwnDriveAlone) {
    AppModel& m = start();
    std::vector<QString> opened;
    QObject::connect(&m, &AppModel::driveOpened, [&](const QString& id) { opened.push_back(id); });
    m.openDrive("W1").holdJob(DriveSession::Job::knowing, Tasks::done());
    m.openDrive("W2");
    EXPECT_EQ(opened, (std::vector<QString>{"W1", "W2"}));
    ASSERT_TRUE(m.plugged("W1") && m.plugged("W2"));
    EXPECT_FALSE(m.plugged("W3"));
    std::vector<DrivePart> one, two;
    QObject::connect(m.plugged("W1"), &DriveSession::changed, [&](DrivePart p) { one.push_back(p); });
    QObject::connect(m.plugged("W2"), &DriveSession::changed, [&](DrivePart p) { two.push_back(p); });

    StandInDrives::knowProgress(m, "W1", 1, 10);
    EXPECT_EQ(one, std::vector<DrivePart>{DrivePart::gettingToKnow});
    EXPECT_TRUE(two.empty());
    ASSERT_TRUE(m.plugged("W1")->gettingToKnow());
    EXPECT_EQ(m.plugged("W1")->gettingToKnow()->doneBytes, 1);

    pluggedSession(m, "W2").showBusy(QStringLiteral("Reading W2\u2026"));
    EXPECT_EQ(two, std::vector<DrivePart>{DrivePart::busy});
    EXPECT_EQ(one.size(), 1u);
}

}  // namespace

namespace {

class DriveWatching : public ModelFixture {};

// Starting to watch a drive walks all its folders: that walk runs off the GUI
// thread, so the call returns before the watcher is there. A stop asked while
// it starts, or the drive going meanwhile, leaves no watcher behind.
TEST_F(DriveWatching, TheFoldersAreWalkedOffTheGuiThread) {
    MountedVolume work(space.volumeRoot(), "FAKE-WATCH");
    REQUIRE_VOLUME(work);
    for (const char* folder : {"/A/B", "/A/C", "/D"}) ASSERT_TRUE(QDir().mkpath(work.mountPoint() + folder));
    {
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
    ASSERT_TRUE(finished(m.idle(), 30000));
    DriveSession& session = pluggedSession(m, work.uuid);
    const auto settled = [&] {
        return poolIdle(m.pool(AppModel::Pool::utility)) && drained() && poolIdle(m.pool(AppModel::Pool::utility)) &&
               drained();
    };

    const struct {
        const char* name;
        std::function<void()> meanwhile;
        bool watched;
    } cases[] = {
        {"left alone", [] {}, true},
        {"stopped while it starts", [&] { session.stopWatching(); }, false},
        {"the drive gone while it starts", [&] { session.setMount(std::nullopt); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.stopWatching();
        session.setMount(work.mountPoint());
        session.watch(work.mountPoint());
        EXPECT_FALSE(session.watched()) << "not walked on the GUI thread";
        c.meanwhile();
        ASSERT_TRUE(settled());
        EXPECT_EQ(session.watched(), c.watched);
    }
    session.setMount(work.mountPoint());
    ASSERT_TRUE(finished(m.idle(), 30000));
}

// A watched working drive that went and came back at another mount point
// before the model looked (one look at the mount table saw both) is watched
// where it is now: each file written there later is read into the catalog.
// Kept on its old mount point, the watcher would tell of the unmount once
// and of nothing after it.
TEST_F(DriveWatching, ADriveBackAtAnotherMountPointIsWatchedThere) {
    MountedVolume work(space.volumeRoot(), "FAKE-WATCH");
    REQUIRE_VOLUME(work);
    {
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work.mountPoint(), DriveRole::working);
    }
    beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 0; };
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
    ASSERT_TRUE(finished(m.idle(), 30000));

    const QString was = work.mountPoint();
    ASSERT_TRUE(work.volume->remount(space.volumeRoot() + "/FAKE-WATCH 1"));
    const QString now = work.mountPoint();
    emit events().unmounted(was);
    emit events().mounted(now);
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, work.uuid) && *mountedAt(m, work.uuid) == now; }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));

    for (const QString& name : {QStringLiteral("CLIP1.MOV"), QStringLiteral("CLIP2.MOV")}) {
        SCOPED_TRACE(name.toStdString());
        write(now + "/Footage/" + name, bytes(5000, 7));
        EXPECT_TRUE(runUntil([&] { return m.catalog().file(work.uuid, "Footage/" + name).has_value(); }, 30000))
            << "the change on the drive where it is now was never read";
    }
    ASSERT_TRUE(finished(m.idle(), 30000));
}

// The computer's clock set back (by hand, or by a time server after a night
// on battery) puts the last read of a watched drive in the future: the next
// change is still read within the least interval, not once the clock has
// caught up again, and the changes after it are read too.
TEST_F(DriveWatching, AClockSetBackDelaysNoReadPastTheLeastInterval) {
    MountedVolume work(space.volumeRoot(), "FAKE-WATCH");
    REQUIRE_VOLUME(work);
    {
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work.mountPoint(), DriveRole::working);
    }
    auto shift = std::make_shared<std::atomic<double>>(0);
    beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 1; };
    AppModel& m = start([shift] { return Date::now().addingSeconds(shift->load()); });
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
    ASSERT_TRUE(finished(m.idle(), 30000));
    // The drive was read at start-up; the clock goes back a day.
    pluggedSession(m, work.uuid).markRead(m.now());
    shift->store(-86400);

    for (const QString& name : {QStringLiteral("CLIP1.MOV"), QStringLiteral("CLIP2.MOV")}) {
        SCOPED_TRACE(name.toStdString());
        write(work.mountPoint() + "/Footage/" + name, bytes(5000, 7));
        EXPECT_TRUE(runUntil([&] { return m.catalog().file(work.uuid, "Footage/" + name).has_value(); }, 30000))
            << "the change waits for the clock to catch up with the last read";
    }
    ASSERT_TRUE(finished(m.idle(), 30000));
}

}  // namespace

namespace {

class DriveRoom : public ModelFixture {};

// The room read for a drive is its own volume's: another volume found at its
// mount point (the drive pulled, another mounted there before the drives were
// read again) gives it no free space rather than that volume's.
TEST_F(DriveRoom, AnotherVolumeAtTheMountPointIsNotTheDrivesRoom) {
    MountedVolume work(space.volumeRoot(), "FAKE-ROOM");
    MountedVolume other(space.volumeRoot(), "FAKE-OTHER");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    {
        Catalog catalog(space.catalogPath());
        catalogueVolume(catalog, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    // Getting to know the drive reads the drives again as it ends, which puts
    // the session back at the drive's own mount point: it has ended first.
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    DriveSession& session = pluggedSession(m, work.uuid);
    ASSERT_TRUE(finished(m.driveSpace().read()));
    ASSERT_TRUE(session.freeBytes().has_value()) << "its own room is read";

    session.setMount(other.mountPoint());
    ASSERT_TRUE(finished(m.driveSpace().read()));
    EXPECT_FALSE(session.freeBytes().has_value()) << "the room of the volume now at its mount point";
    session.setMount(work.mountPoint());
    ASSERT_TRUE(finished(m.idle(), 30000));
}

}  // namespace
