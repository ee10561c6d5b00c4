#include "CardFixture.h"
#include "Harness.h"
#include "Support/LogCatcher.h"

#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/VolumeEject.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/MenuBarState.h"
#include "VeskarModel/Messages.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <future>
#include <optional>
#include <thread>
#include <QTimer>
#include <memory>

namespace {

class Eject : public ModelFixture {
protected:
    static bool watched(AppModel& m, const QString& id) { return pluggedSays(m, id, &DriveSession::watched); }
    // The volume's record, catalogued in `role` before the model starts.
    QString catalogued(const MountedVolume& volume, DriveRole role) {
        Catalog c(space.catalogPath());
        return catalogueVolume(c, volume.mountPoint(), role).uuid;
    }
    // A clip written on the card: its path, or nothing when it cannot be written.
    static QString footageOn(const MountedVolume& card) {
        const QString file = card.mountPoint() + "/A001.MOV";
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write("footage") != 7) return {};
        return file;
    }
    // The model started with the eject's follow-up half a second after it;
    // given `readsWait`, a let-go waits up to that many seconds for open files.
    AppModel& startWithQuickFollowUp(std::optional<double> readsWait = std::nullopt) {
        beforeStart = [readsWait](AppModel::Setup& setup) {
            setup.ejectFollowUpSeconds = 0.5;
            if (readsWait) setup.letGoReadsWait = *readsWait;
        };
        return start();
    }
};

// A volume about to leave while a card file is held open: its jobs are
// cancelled and its flag set before anything waits; the wait (3 s, the file
// held throughout) ends in the message; the volume stays, so the follow-up
// takes it back: the flag goes, the card settles again and its files can be
// read again.
TEST_F(Eject, HeldFilesDelayNothingAndAVolumeThatStaysIsTakenBack) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString file = footageOn(card);
    ASSERT_FALSE(file.isEmpty());
    const QString id = catalogued(card, DriveRole::card);
    AppModel& m = startWithQuickFollowUp();
    HeldJob settling, fingerprints;
    m.openCard(id).setVerifyJob(settling.future());
    m.openDrive(id).holdJob(DriveSession::Job::fingerprinting, fingerprints.future());

    auto reader = std::make_unique<ReadOnlyFile::Reader>(file);
    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id));
    EXPECT_TRUE(settling.future().isCanceled());
    EXPECT_TRUE(fingerprints.future().isCanceled());
    EXPECT_FALSE(m.messages().sentence());
    ASSERT_TRUE(finished(letGo));
    // The alert names the card by its record, never by its mount path.
    EXPECT_EQ(m.messages().sentence(), "Still reading FAKE-CARD. Try ejecting again in a moment.");
    reader.reset();

    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); }));
    EXPECT_NO_THROW(ReadOnlyFile::Reader again(file));
}

// The wait for a volume's open files runs off the model's thread: the file
// held when the eject begins is closed by the model's thread itself while the
// wait runs, and that ends the wait, well before its bound, with no message.
// Were the wait on that thread, nothing could close the file until the wait
// gave up, and the message would say the card is still being read.
TEST_F(Eject, TheWaitForHeldFilesLeavesTheModelsThreadFree) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString id = catalogued(card, DriveRole::card);
    const QString file = footageOn(card);
    ASSERT_FALSE(file.isEmpty());
    // The bound never ends the wait here: the closed file does.
    AppModel& m = startWithQuickFollowUp(120);

    auto reader = std::make_unique<ReadOnlyFile::Reader>(file);
    const auto closeAnyway = qScopeGuard([&] { reader.reset(); });  // a failing test ends promptly too
    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    ASSERT_TRUE(m.stopFlags().shouldStop(id));
    std::optional<bool> waitingWhenTurned;
    QTimer::singleShot(0, [&] {
        waitingWhenTurned = !letGo.isFinished();
        reader.reset();
    });
    ASSERT_TRUE(finished(letGo));
    EXPECT_EQ(waitingWhenTurned, std::optional<bool>(true)) << "the model's thread never turned during the wait";
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();

    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
}

// A card whose read still waited for its turn when an eject began: the read
// is skipped, and when the volume stays after all it is read in turn then, not
// left showing "Waiting…" with no check.
TEST_F(Eject, ACardWhoseReadWaitedIsReadOnceTakenBack) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    write(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(50000, 1));
    const QString id = catalogued(card, DriveRole::card);
    AppModel& m = startWithQuickFollowUp();
    HeldJob before;  // the card's read, asked for at start-up, waits behind it
    m.addToChain([&before] { return before.future(); });
    ASSERT_TRUE(runUntil([&] { return busyLine(m, id) == QStringLiteral("Waiting\u2026"); }));

    ASSERT_TRUE(finished(m.volumeWillUnmount(card.mountPoint())));
    before.release();
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(busyLine(m, id).has_value());
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the card was never read";
}

// A working drive whose read still waited for its turn when its eject began,
// and the eject was refused (a file held open for writing): the read skipped
// in its turn runs once the drive is taken back, its "Waiting…" line ends,
// and what it lists is in the catalog.
TEST_F(Eject, AWorkingDriveWhoseReadWaitedIsReadOnceARefusedEjectTakesItBack) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    write(work.mountPoint() + "/Footage/A001.MOV", bytes(50000, 1));
    const QString id = catalogued(work, DriveRole::working);
    // Only a read of the drive lists it.
    write(work.mountPoint() + "/Footage/A002.MOV", bytes(50000, 2));
    AppModel& m = startWithQuickFollowUp();
    HeldJob before;  // the drive's read, asked for at start-up, waits behind it
    m.addToChain([&before] { return before.future(); });
    ASSERT_TRUE(runUntil([&] { return busyLine(m, id) == QStringLiteral("Waiting\u2026"); }));
    ASSERT_TRUE(mountedAt(m, id));
    bool turnPassed = false;  // the job after the read in the chain
    m.addToChain([&turnPassed] {
        turnPassed = true;
        return Tasks::done();
    });

    QFile busy(work.mountPoint() + "/open.MOV");
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    // A file still open holds the eject in its wait for the reads to end.
    auto reader = std::make_unique<ReadOnlyFile::Reader>(work.mountPoint() + "/Footage/A001.MOV");
    const AppModel::Task ejecting = m.plugged(id)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
    before.release();
    ASSERT_TRUE(runUntil([&] { return turnPassed; })) << "the read's turn never came";
    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
    ASSERT_TRUE(runUntil([&] { return !busyLine(m, id).has_value(); }, 30000)) << "the \"Waiting…\" line stayed";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.catalog().file(id, "Footage/A002.MOV").has_value()) << "the drive was never read";
    EXPECT_TRUE(watched(m, id));
    busy.close();
}

// A change to a watched working drive when its eject begins, and the eject
// is refused (a file held open for writing): told while the eject waits for
// the drive's files to close (the watcher's report posted before it was
// stopped), or read then, its read held once it has walked the drive. The
// change is not read on the leaving volume (a read stopped there ends), and
// once the drive is taken back it is read: what changed is in the catalog.
enum class ChangeRead { toldDuringTheEject, runningAsItBegins };

class ChangeAcrossAnEject : public Eject, public ::testing::WithParamInterface<ChangeRead> {};

TEST_P(ChangeAcrossAnEject, IsReadOnceARefusedEjectTakesTheDriveBack) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    write(work.mountPoint() + "/Footage/A001.MOV", bytes(50000, 1));
    const QString id = catalogued(work, DriveRole::working);
    // Armed, the next read of the drive is held once it has walked it, until goOn opens.
    const auto armed = std::make_shared<std::atomic<bool>>(false);
    const auto walked = std::make_shared<Latch>(), goOn = std::make_shared<Latch>();
    const auto release = qScopeGuard([goOn] { goOn->open(); });
    beforeStart = [armed, walked, goOn](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.5;
        setup.letGoReadsWait = 120;  // ended by the test closing the file
        setup.watchMinInterval = 0;
        setup.workingWalked = [armed, walked, goOn](const QString&) {
            if (!armed->exchange(false)) return;
            walked->open();
            goOn->wait(60000);
        };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));
    const auto changed = [&] {
        write(work.mountPoint() + "/Footage/A002.MOV", bytes(50000, 2));
        m.plugged(id)->filesChanged();
    };
    if (GetParam() == ChangeRead::runningAsItBegins) {
        *armed = true;
        changed();
        ASSERT_TRUE(runUntil([&] { return walked->isOpen(); }, 30000)) << "the change was never read";
    }

    QFile busy(work.mountPoint() + "/open.MOV");
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    auto reader = std::make_unique<ReadOnlyFile::Reader>(work.mountPoint() + "/Footage/A001.MOV");
    const auto closeAnyway = qScopeGuard([&] { reader.reset(); });
    LogCatcher logs;
    const AppModel::Task ejecting = m.plugged(id)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
    ASSERT_FALSE(watched(m, id));
    if (GetParam() == ChangeRead::toldDuringTheEject) changed();
    goOn->open();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.catalog().file(id, "Footage/A002.MOV").has_value()) << "read while the drive was let go";
    EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "is being ejected"), 0) << "a read began on the leaving volume";
    EXPECT_FALSE(ejecting.isFinished()) << "the let-go did not wait for the file held open";

    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
    ASSERT_TRUE(runUntil([&] { return m.catalog().file(id, "Footage/A002.MOV").has_value(); }, 30000))
        << "the change was never read";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(watched(m, id));
    EXPECT_FALSE(busyLine(m, id).has_value());
    busy.close();
}

INSTANTIATE_TEST_SUITE_P(Eject, ChangeAcrossAnEject,
                         ::testing::Values(ChangeRead::toldDuringTheEject, ChangeRead::runningAsItBegins),
                         [](const ::testing::TestParamInfo<ChangeRead>& info) {
                             return std::string(info.param == ChangeRead::toldDuringTheEject ? "ToldDuringTheEject"
                                                                                             : "RunningAsItBegins");
                         });

// A backup drive's read asked for while its eject waits for the drive's files
// to close (its role's work started again, as a role change does), and the
// eject is refused: the read does not run on the leaving volume (no failure
// told of it), it runs once the drive is taken back, and its line ends.
TEST_F(Eject, ABackupReadAskedDuringARefusedEjectRunsOnceTakenBack) {
    MountedVolume back(space.volumeRoot(), "FAKE-BACK");
    REQUIRE_VOLUME(back);
    write(back.mountPoint() + "/Backups/A001.MOV", bytes(50000, 1));
    const QString id = catalogued(back, DriveRole::backup);
    AppModel& m = startWithQuickFollowUp();
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(mountedAt(m, id));
    // Only a read of the drive lists it.
    write(back.mountPoint() + "/Backups/A002.MOV", bytes(50000, 2));

    QFile busy(back.mountPoint() + "/open.MOV");
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    auto reader = std::make_unique<ReadOnlyFile::Reader>(back.mountPoint() + "/Backups/A001.MOV");
    const AppModel::Task ejecting = m.plugged(id)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
    const std::optional<DriveRecord> record = m.drive(id);
    ASSERT_TRUE(record);
    m.roleKeeping().startNow(*record, back.mountPoint());
    const std::optional<AppModel::Task> reading = pluggedSays(m, id, &DriveSession::backupRead);
    if (reading) {
        EXPECT_TRUE(finished(*reading, 30000));
    }
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-BACK: Device or resource busy");
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); })) << "taken back";
    ASSERT_TRUE(runUntil([&] { return m.catalog().file(id, "Backups/A002.MOV").has_value(); }, 30000))
        << "the read asked for was never run";
    ASSERT_TRUE(finished(m.backupsSettled(), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(busyLine(m, id).has_value());
    EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-BACK: Device or resource busy");
    m.messages().dismiss();
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    busy.close();
}

// Work asked for a card while its eject waits for the card's files to close
// (its role's work started again, as a role change does) leaves the eject's
// stop in place: the read is skipped in its turn, holds nothing open, and the
// volume goes with no "Still reading" message.
TEST_F(Eject, WorkAskedForDuringItsEjectLeavesTheStopInPlace) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString clip = card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV";
    write(clip, bytes(50000, 1));
    const QString id = catalogued(card, DriveRole::card);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.plugged(id));

    // A file still open holds the eject in its wait for the reads to end.
    auto reader = std::make_unique<ReadOnlyFile::Reader>(clip);
    const AppModel::Task ejecting = m.plugged(id)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
    const std::optional<DriveRecord> record = m.drive(id);
    ASSERT_TRUE(record);
    m.roleKeeping().startNow(*record, card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id)) << "the read asked for took back the eject's stop";

    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
    ASSERT_TRUE(finished(m.idle()));
}

// So it is when the system lets go of the volume (an eject from the file
// manager): a read asked for meanwhile (a look at the volumes that lands
// late) waits for the let-go, and the card is read once it stayed.
TEST_F(Eject, WorkAskedForDuringTheSystemsLetGoWaitsForIt) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    const QString clip = card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV";
    write(clip, bytes(50000, 1));
    const QString id = catalogued(card, DriveRole::card);
    AppModel& m = startWithQuickFollowUp();
    ASSERT_TRUE(finished(m.idle(), 30000));

    auto reader = std::make_unique<ReadOnlyFile::Reader>(clip);
    const AppModel::Task letGo = m.volumeWillUnmount(card.mountPoint());
    ASSERT_TRUE(m.stopFlags().shouldStop(id));
    const std::optional<DriveRecord> record = m.drive(id);
    ASSERT_TRUE(record);
    m.roleKeeping().startNow(*record, card.mountPoint());
    EXPECT_TRUE(m.stopFlags().shouldStop(id)) << "the read asked for took back the let-go's stop";
    reader.reset();
    ASSERT_TRUE(finished(letGo, 20000));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();

    // The volume stayed: taken back and read.
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(id); }));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id)) << "the card was never read again";
}

// A card's copy and the card's eject: a copy whose plan lands while the card
// is being ejected, and one asked for then, are refused; nothing is told as
// copying and nothing is read from the card or written to the drive.
TEST_F(Cards, NoCopyStartsFromACardBeingEjected) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const CardsToOneDrive s = catalogueCardsToOneDrive({&card}, work);
    const QString id = s.cards[0];
    AppModel& m = start();
    ASSERT_NO_FATAL_FAILURE(planEachToItsFolder(m, s));

    // The copy's plan is held as it is looked at, off the model's thread.
    std::atomic<bool> planning = false;
    std::promise<void> planGoesOn;
    const std::shared_future<void> planHeld = planGoesOn.get_future().share();
    auto letPlanGo = qScopeGuard([&] { planGoesOn.set_value(); });
    cardPlanned = [&planning, planHeld](const QString&) {
        planning = true;
        planHeld.wait();
    };
    m.card(id)->copy(false);
    ASSERT_TRUE(runUntil([&] { return planning.load(); }));

    // A file still open holds the eject in its wait for the reads to end.
    auto reader = std::make_unique<ReadOnlyFile::Reader>(card.mountPoint() + "/DCIM/100TEST/CLIP2.MOV");
    ASSERT_TRUE(m.plugged(id));
    const AppModel::Task ejecting = m.plugged(id)->eject();
    ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
    letPlanGo.dismiss();
    planGoesOn.set_value();
    ASSERT_TRUE(runUntil([&] { return !m.cards().has(id, &CardSession::copyPlanning); }));
    EXPECT_FALSE(m.cards().has(id, &CardSession::copying)) << "a copy from the card being ejected shows as running";
    EXPECT_FALSE(m.cards().has(id, &CardSession::copyInFlight));
    cardPlanned = nullptr;
    m.card(id)->copy(false);
    EXPECT_FALSE(m.cards().has(id, &CardSession::copyPlanning)) << "a copy asked for during the eject is planned";
    EXPECT_FALSE(m.cards().has(id, &CardSession::copying));

    reader.reset();
    ASSERT_TRUE(finished(ejecting, 20000));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(filesUnder(work.mountPoint() + u'/' + s.dest + "/Card 0").isEmpty()) << "the copy ran";
}

// Nothing held open: no message; a working drive that stays is watched again
// and leaves the stop flags; one that went is left alone.
TEST_F(Eject, TheFollowUpByWhatHappened) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString id = catalogued(work, DriveRole::working);
    const auto followUps = std::make_shared<int>(0);
    const auto countFollowUps = [followUps] { ++*followUps; };
    // The follow-up waits until the let-go has been looked at, however slow the machine.
    beforeStart = [countFollowUps](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 3600;
        setup.ejectFollowedUp = countFollowUps;
    };
    AppModel& m = start();
    // The start-up look at the volumes lands first: landing after the volume
    // went and its let-go ended, it would read the drive at its old place and
    // that read, accepted, takes its stop out.
    ASSERT_TRUE(finished(m.idle(), 30000));
    pluggedSession(m, id).watch(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));  // its folders are walked off the GUI thread

    ASSERT_TRUE(finished(m.volumeWillUnmount(work.mountPoint())));
    EXPECT_FALSE(watched(m, id));
    EXPECT_FALSE(m.messages().sentence());
    m.gone().setFollowUp(0.1, countFollowUps);
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));
    EXPECT_FALSE(m.stopFlags().shouldStop(id));

    // This time the eject happens. The volume goes before the let-go lands and
    // starts the follow-up's wait, so the follow-up looks only once it has gone,
    // however long the unmount takes on a busy machine.
    const QString point = work.mountPoint();
    const AppModel::Task lettingGo = m.volumeWillUnmount(point);
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(finished(lettingGo));
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
    ASSERT_TRUE(runUntil([&] { return *followUps == 2; })) << "the second follow-up has looked";
    ASSERT_TRUE(drained());
    EXPECT_FALSE(watched(m, id));
    EXPECT_TRUE(m.stopFlags().shouldStop(id));  // cleared when the drive's work is next accepted
}

// Linux may keep a volume's folder once it has gone, and the system's word
// that it went may come after the follow-up has looked: an empty folder
// where the volume was is no volume that stayed, and nothing is taken back.
TEST_F(Eject, AFolderKeptWhereAVolumeWentIsNotTakenBack) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString id = catalogued(work, DriveRole::working);
    const auto followUps = std::make_shared<int>(0);
    beforeStart = [followUps](AppModel::Setup& setup) {
        setup.ejectFollowUpSeconds = 0.1;
        setup.ejectFollowedUp = [followUps] { ++*followUps; };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    pluggedSession(m, id).watch(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));

    const QString point = work.mountPoint();
    const AppModel::Task lettingGo = m.volumeWillUnmount(point);
    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(QFileInfo(point).isDir()) << "the volume's folder went with it";
    ASSERT_TRUE(finished(lettingGo));
    ASSERT_TRUE(runUntil([&] { return *followUps == 1; }));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(watched(m, id)) << "the empty folder is watched as the drive";
    EXPECT_TRUE(m.stopFlags().shouldStop(id));

    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(watched(m, id));
}

// Our own eject: work and reads stop first; a volume in use is refused with
// the system's reason and stays (and is taken back later); an idle one goes.
TEST_F(Eject, EjectingADrive) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString id = catalogued(work, DriveRole::working);
    AppModel& m = startWithQuickFollowUp();
    ASSERT_TRUE(finished(m.idle()));
    pluggedSession(m, id).watch(work.mountPoint());
    HeldJob knowing;
    m.openDrive(id).holdJob(DriveSession::Job::fingerprinting, knowing.future());

    {
        QFile busy(work.mountPoint() + "/open.MOV");
        ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
        ASSERT_TRUE(m.plugged(id));
        ASSERT_TRUE(finished(m.plugged(id)->eject(), 20000));
        EXPECT_TRUE(knowing.future().isCanceled());
        EXPECT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
        EXPECT_TRUE(mountedAt(m, id));
    }
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));  // taken back
    EXPECT_FALSE(m.stopFlags().shouldStop(id));

    m.messages().dismiss();
    ASSERT_TRUE(m.plugged(id));
    ASSERT_TRUE(finished(m.plugged(id)->eject(), 20000));
    EXPECT_FALSE(m.messages().sentence());
    EXPECT_FALSE(mountedAt(m, id));
    EXPECT_FALSE(watched(m, id));
    DriveSession* left = m.plugged(id);
    EXPECT_TRUE(!left || finished(left->eject()));  // not plugged in: nothing
    EXPECT_FALSE(m.messages().sentence());
}

// A listing of the drive still open when its eject begins, with the drive
// watched: letting go of the volume stops the listing and waits for it to
// close, and the eject unmounts the volume.
TEST_F(Eject, AListingLeftOpenAndTheWatcherNeverKeepTheVolumeBusy) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    write(work.mountPoint() + "/Footage/A001.MOV", bytes(1000, 1));
    const QString id = catalogued(work, DriveRole::working);
    AppModel& m = startWithQuickFollowUp();
    ASSERT_TRUE(finished(m.idle()));
    pluggedSession(m, id).watch(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return watched(m, id); }));

    // The first listing of Footage stays open until the volume is being let
    // go and the let-go counts it, or the test ends.
    const QString top = work.mountPoint();
    const QString footage = top + "/Footage";
    std::promise<void> opened;
    std::atomic<bool> held{false}, ending{false};
    ReadOnlyFile::setListingHook([&](const QString& folder) {
        if (folder != footage || held.exchange(true)) return;
        opened.set_value();
        while (!ending) {
            try {
                ReadOnlyFile::Claim probe(top + "/probe");
            } catch (const ReadOnlyFile::ReadError& e) {
                if (e.kind() == ReadOnlyFile::ReadError::Kind::volumeLeaving && ReadOnlyFile::openFiles(top) > 0)
                    return;
            }
            QThread::msleep(2);
        }
    });
    std::thread lister([&] {
        try {
            (void)ReadOnlyFile::list(footage);
        } catch (const ReadOnlyFile::ReadError&) {
        }
    });
    const auto over = qScopeGuard([&] {
        ending = true;
        lister.join();
        ReadOnlyFile::setListingHook({});
    });
    opened.get_future().wait();

    ASSERT_TRUE(finished(m.plugged(id)->eject(), 20000));
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or(QString()).toStdString();
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
    EXPECT_FALSE(watched(m, id));
    const std::optional<ReadOnlyFile::Info> there = ReadOnlyFile::info(top);
    EXPECT_FALSE(there && there->mountRoot) << "the volume is still mounted";
}

// A mount table that cannot be read says nothing of the volume: the eject
// unmounts it here rather than telling it gone while it stays mounted, and a
// path that no volume is mounted at any more counts as gone.
TEST_F(Eject, AnUnreadableMountTableNeverPassesForAVolumeGone) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    Platform::VolumeSources unreadable;
    unreadable.mountInfo = space.path() + "/no-mount-table";
    const QDBusConnection noBus("no bus");
    ASSERT_FALSE(noBus.isConnected());

    const std::optional<QString> refused = VolumeEject::eject(work.mountPoint(), noBus, unreadable);
    EXPECT_EQ(refused, std::nullopt) << refused.value_or("").toStdString();
    EXPECT_FALSE(Platform::mountAt(work.mountPoint())) << "told as ejected, still mounted";
    EXPECT_EQ(VolumeEject::eject(work.mountPoint(), noBus, unreadable), std::nullopt) << "gone already";
}

// A card leaves while it is read, its walk holding it open: ejected from
// here (the eject stops the read and waits for the walk to let go, then
// unmounts it), or pulled out (unmounted lazily, what the walk holds stays
// readable; the model sees it gone). The walk reads no folder after that, the
// read ends stopped and quietly, and the card is no longer mounted.
enum class CardLeaves { ejected, pulledOut };

class EjectWhileRead : public Eject, public ::testing::WithParamInterface<CardLeaves> {};

TEST_P(EjectWhileRead, TheCardsReadStopsAndLetsGoOfIt) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    write(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(50000, 1));
    write(card.mountPoint() + "/DCIM/101TEST/CLIP2.MOV", bytes(50000, 2));
    const QString id = catalogued(card, DriveRole::card);
    // The card's read at start-up is held once its walk has read the card's top.
    const auto hold = holdFirstFolder();
    AppModel& m = start();
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 60000));
    ASSERT_TRUE(m.plugged(id));
    ASSERT_FALSE(m.stopFlags().shouldStop(id));
    LogCatcher logs;

    if (GetParam() == CardLeaves::ejected) {
        const AppModel::Task ejecting = m.plugged(id)->eject();
        // Its work is stopped as the volume's let-go begins; the walk goes on from there.
        ASSERT_TRUE(runUntil([&] { return m.stopFlags().shouldStop(id); }));
        hold->goOn.release();
        ASSERT_TRUE(finished(ejecting, 20000));
        EXPECT_FALSE(Platform::mountAt(card.mountPoint())) << "the card is still mounted";
    } else {
        QProcess pull;
        pull.start(QStringLiteral("umount"), {QStringLiteral("-l"), card.mountPoint()});
        ASSERT_TRUE(pull.waitForFinished(10000) && pull.exitCode() == 0);
        emit events().unmounted(card.mountPoint());
        // Cleaned up after in the landing that no longer has it mounted.
        ASSERT_TRUE(runUntil([&] { return mountedAt(m, id) == nullptr; }, 30000));
        hold->goOn.release();
    }
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(mountedAt(m, id));
    EXPECT_EQ(hold->times.load(), 1) << "the walk read on after the card left";
    EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "stopped as its volume leaves"), 1);
    EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
    if (GetParam() == CardLeaves::pulledOut) {
        ASSERT_TRUE(card.volume->remount());
    }
}

INSTANTIATE_TEST_SUITE_P(Leaving, EjectWhileRead, ::testing::Values(CardLeaves::ejected, CardLeaves::pulledOut),
                         [](const ::testing::TestParamInfo<CardLeaves>& info) {
                             return std::string(info.param == CardLeaves::ejected ? "Ejected" : "PulledOut");
                         });

// A card ejected from the app keeps its finished check once it has gone: its
// page and its row under "Recently checked" still say what it was, while what
// only holds for a plugged-in card (its plan, its busy line) goes.
TEST_F(Eject, ACardEjectedHereKeepsItsVerdict) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.MOV").arg(i);
        write(card.mountPoint() + "/DCIM/100TEST/" + name, bytes(50000, quint32(i)));
        // CLIP2 has other bytes of the same size: the card is red.
        write(work.mountPoint() + "/Copies/" + name, i == 2 ? bytes(50000, 99) : bytes(50000, quint32(i)));
    }
    const QString cardId = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    const Check1Result verdict = m.cards().values(&CardSession::check1).at(cardId);
    ASSERT_FALSE(verdict.waiting);
    ASSERT_EQ(verdict.checkingCount(), 0);
    ASSERT_EQ(m.summary().status(*m.drive(cardId)), Status::red);

    ASSERT_TRUE(m.plugged(cardId));

    ASSERT_TRUE(finished(m.plugged(cardId)->eject(), 20000));
    ASSERT_FALSE(m.messages().sentence());
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, cardId); }));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(drained());
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId)) << "the verdict stays";
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId), verdict);
    EXPECT_EQ(m.summary().status(*m.drive(cardId)), Status::red);
    const std::vector<DriveRecord> recent = m.driveList().recentCards();
    EXPECT_TRUE(std::any_of(recent.begin(), recent.end(), [&](const DriveRecord& d) { return d.uuid == cardId; }));
    EXPECT_FALSE(m.cards().values(&CardSession::copyPlan).contains(cardId));
    EXPECT_FALSE(busyLine(m, cardId).has_value());
    EXPECT_FALSE(m.cards().values(&CardSession::verifyJob).contains(cardId));
}


// A card ejected here while safe, shot on and plugged in again: until it is
// checked again nothing says it is safe, for what it said went with the card.
TEST_F(Eject, ACardPluggedInAgainIsNotSafeUntilCheckedAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    write(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(50000, 1));
    write(work.mountPoint() + "/Copies/CLIP1.MOV", bytes(50000, 1));
    const QString cardId = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_EQ(askCard(m.card(cardId), &CardSession::verdict), CardVerdict::safe);

    const QString point = card.mountPoint();
    ASSERT_TRUE(finished(m.plugged(cardId)->eject(), 20000));
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, cardId); }));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(askCard(m.card(cardId), &CardSession::verdict), CardVerdict::safe) << "the verdict stays";

    const std::shared_ptr<HeldStep> listing = holdFirstListing();
    ASSERT_TRUE(card.volume->remount());
    write(point + "/DCIM/100TEST/CLIP2.MOV", bytes(50000, 2));
    emit events().mounted(point);
    ASSERT_TRUE(runUntil([&] { return listing->reached.tryAcquire(); })) << "the card is listed again";
    const auto held = qScopeGuard([&] { listing->goOn.release(); });
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, cardId); }));
    EXPECT_NE(askCard(m.card(cardId), &CardSession::verdict), CardVerdict::safe);
    EXPECT_NE(m.summary().status(*m.drive(cardId)), Status::green);
    EXPECT_NE(m.summary().menuBarState(), MenuBarState::backed());

    listing->goOn.release();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(askCard(m.card(cardId), &CardSession::verdict), CardVerdict::toCopy);
}

}  // namespace
