#include "Harness.h"
#include "StalledDrive.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Messages.h"

#include <QDir>
#include <QSemaphore>
#include <thread>

namespace {

class DrivesGone : public ModelFixture {
protected:
    // A finished check of the card: not a preview, one file.
    static Check1Result checked(const QString& card) {
        Check1Result r;
        r.cardUUID = card;
        Check1Result::File f;
        f.path = "DCIM/A001.MOV";
        f.size = 10;
        r.files.push_back(f);
        return r;
    }
    // A model over the volume catalogued under the role (its id in `id`),
    // idle, its clock at `seen` and its queue of setting writes held until
    // `writesHeld` is released.
    AppModel& startWithWritesHeld(const MountedVolume& volume, DriveRole role) {
        {
            Catalog c(space.catalogPath());
            id = catalogueVolume(c, volume.mountPoint(), role).uuid;
        }
        AppModel& m = start([this] { return seen; });
        EXPECT_TRUE(finished(m.idle()));
        held = m.writeSettingsLater([this](Catalog&) { writesHeld.acquire(); });
        return m;
    }
    // A drive asked about (or waiting to be), mounted at `mount`.
    static AppModel::PendingDrive pending(const QString& id, const QString& mount) {
        AppModel::PendingDrive p;
        p.id = id;
        p.mount = mount;
        return p;
    }
    void TearDown() override {
        writesHeld.release(1000);  // a test that stopped early must not hold its model's end
        ModelFixture::TearDown();
    }
    QString id;
    const Date seen = Date::fromReference(7000);
    QSemaphore writesHeld;
    AppModel::Task held;
};

// Unplugging, one drive at a time: a card has its check forgotten once and no
// last-seen moment; working and backup drives get theirs stamped and shown in
// `drives`; only the backup drive asks for the backup check. Each drive's
// session goes with it, and with it what the latest read found of it.
TEST_F(DrivesGone, UnpluggingStampsForgetsAndAsksForTheBackupCheck) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume backup(space.volumeRoot(), "FAKE-BACKUP");
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(backup);
    QString ids[3];
    {
        Catalog c(space.catalogPath());
        ids[0] = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        ids[1] = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        ids[2] = catalogueVolume(c, backup.mountPoint(), DriveRole::backup).uuid;
    }
    Date clock = Date::fromReference(5000);
    AppModel& m = start([&] { return clock; });
    ASSERT_EQ(mountedCount(m), 3u);
    ASSERT_TRUE(finished(m.idle()));
    HeldJob check2;
    m.backupCheck().standInRunning(check2.future());  // a backup check runs: a request shows as "again"

    const struct {
        MountedVolume* volume;
        QString id;
        bool stamped, asksCheck;
    } steps[] = {{&card, ids[0], false, false}, {&work, ids[1], true, false}, {&backup, ids[2], true, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.id.toStdString());
        clock = clock.addingSeconds(60);
        const Date seenBefore = m.drive(s.id)->lastSeen;
        const QString point = s.volume->mountPoint();
        ASSERT_TRUE(pluggedValue(m.plugged(s.id), &DriveSession::classification));
        ASSERT_TRUE(s.volume->volume->unmount());
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, s.id); }));
        EXPECT_TRUE(runUntil([&] { return !m.plugged(s.id); }));
        EXPECT_FALSE(pluggedValue(m.plugged(s.id), &DriveSession::classification));
        EXPECT_EQ(m.drive(s.id)->lastSeen, s.stamped ? clock : seenBefore);
        EXPECT_EQ(m.backupCheck().again(), s.asksCheck);
    }
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(ids[0])) << "the card's check is forgotten";
    check2.release();
}

// An unmount whose drives cannot be read again for a moment (the catalog
// fails): the drive that went is cleaned up after once they can be: its
// session goes and it is stamped as last seen.
TEST_F(DrivesGone, AnUnmountWhoseDrivesCannotBeReadIsCleanedUpOnceTheyCan) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    Date clock = Date::fromReference(5000);
    AppModel& m = start([&] { return clock; });
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(mountedAt(m, id));
    execOnCatalog(space.catalogPath(), "ALTER TABLE drives RENAME TO drives_away;");
    clock = clock.addingSeconds(60);
    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(finished(m.drivesGone()));

    execOnCatalog(space.catalogPath(), "ALTER TABLE drives_away RENAME TO drives;");
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(mountedAt(m, id));
    EXPECT_FALSE(m.plugged(id)) << "its session outlived it";
    ASSERT_TRUE(m.drive(id));
    EXPECT_EQ(m.drive(id)->lastSeen, clock) << "not stamped as last seen";
}

// The last-seen stamp of a working drive that went is shown at once and
// written off the GUI thread, here held behind another write: a refresh that
// reads the catalog before the write keeps showing it, drives read after the
// write show what the catalog says again, and a model started later reads it.
TEST_F(DrivesGone, TheLastSeenStampOutlivesARefreshBeforeItsWrite) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startWithWritesHeld(work, DriveRole::working);
    const Date before = m.drive(id)->lastSeen;
    ASSERT_NE(before, seen);

    const int64_t uses = CatalogThreadGuard::forbiddenUses();
    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    {
        const CatalogThreadGuard::Forbid noCatalog;
        emit events().unmounted(point);
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, id); }));
        EXPECT_EQ(m.drive(id)->lastSeen, seen) << "shown at once";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), uses) << "the stamp was written on the GUI thread";
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(m.catalog().drive(id)->lastSeen, before) << "the write waits its turn";
    EXPECT_EQ(m.drive(id)->lastSeen, seen) << "a refresh before the write keeps the stamp shown";

    writesHeld.release();
    ASSERT_TRUE(finished(held));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().drive(id)->lastSeen, seen);
    EXPECT_EQ(m.drive(id)->lastSeen, seen);
    // Once written, the drives read show the catalog's moment, whatever wrote it.
    m.catalog().setLastSeen(id, before);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(m.drive(id)->lastSeen, before);
    m.catalog().setLastSeen(id, seen);

    release();
    AppModel& again = start();
    EXPECT_EQ(again.drive(id)->lastSeen, seen);
}

// A model let go while the stamp waits for its write stores it before the
// catalog closes.
TEST_F(DrivesGone, AModelLetGoStoresTheStampFirst) {
    MountedVolume backup(space.volumeRoot(), "FAKE-BACKUP");
    REQUIRE_VOLUME(backup);
    AppModel& m = startWithWritesHeld(backup, DriveRole::backup);
    const QString point = backup.mountPoint();
    ASSERT_TRUE(backup.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return m.drive(id) && m.drive(id)->lastSeen == seen; }));

    // The model's end has begun once it stops its drives' background jobs: only
    // then are the writes let go.
    HeldJob endBegun;
    m.openDrive("END-MARK").holdJob(DriveSession::Job::settling, endBegun.future());
    std::thread opener([this, mark = endBegun.future()] {
        pollUntil([&] { return mark.isCanceled(); });
        writesHeld.release();
    });
    release();  // waits for the queue, the held write and then the stamp
    opener.join();
    Catalog c(space.catalogPath());
    EXPECT_EQ(c.drive(id)->lastSeen, seen);
}

// Losing the working drive while a card stays: the card's running check stops
// (its targets now read "~"), and its finished check runs again.
TEST_F(DrivesGone, LosingTheWorkingDriveRerunsTheCardsChecks) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    QString cardId, workId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(m.checkTargets(cardId), (std::vector<Check1::Target>{{workId, work.mountPoint()}}));
    setCheck(m, cardId, checked(cardId));
    m.openCard(cardId).setCheckedAgainst({workId});
    HeldJob settling;
    m.openCard(cardId).setVerifyJob(settling.future());
    m.openCard(cardId).setReading({1, 2});

    ASSERT_TRUE(finished(m.drivesGone()));  // nothing went: the card's check stands
    EXPECT_TRUE(m.cards().values(&CardSession::verifyJob).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId), checked(cardId));

    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
    EXPECT_TRUE(settling.future().isCanceled());
    EXPECT_FALSE(m.cards().values(&CardSession::reading).contains(cardId));
    EXPECT_EQ(m.checkTargets(cardId), (std::vector<Check1::Target>{{workId, std::nullopt}}));
    ASSERT_TRUE(finished(m.idle()));
    // The settle run again lists its files off the GUI thread first: none settle against a drive that went.
    EXPECT_FALSE(m.cards().values(&CardSession::verifyJob).contains(cardId));
    // Checked again against what was on the drive.
    EXPECT_EQ(m.cards().values(&CardSession::checkedAgainst).at(cardId), QStringList{workId + "~"});
    EXPECT_FALSE(m.cards().values(&CardSession::check1).at(cardId).targetPluggedIn);
}

// A card left with nothing to be checked against (its only working drive, a
// folder on this computer, went away) shows its preview and loses its plan.
TEST_F(DrivesGone, ACardWithNoTargetsLeftShowsItsPreview) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    QString cardId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
    }
    AppModel& m = start();
    const QString folder = AppStorage::testHome() + "/Pictures/Footage";
    ASSERT_TRUE(QDir().mkpath(folder));
    const ComputerFolders::Root root = ComputerFolders::use(folder, m.catalog(), true);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_EQ(m.checkTargets(cardId).size(), 1u);
    setCheck(m, cardId, checked(cardId));
    m.openCard(cardId).setCheckedAgainst({root.id});
    m.openCard(cardId).setCopyPlan({});

    ASSERT_TRUE(QDir().rename(folder, AppStorage::testHome() + "/Footage-away"));
    ASSERT_TRUE(finished(m.drivesGone()));
    ASSERT_TRUE(finished(m.idle()));  // the preview is read off the GUI thread
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).waiting, Check1Result::Waiting::computerFolderMissing);
    EXPECT_EQ(m.cards().values(&CardSession::checkedAgainst).at(cardId), QStringList{});
    EXPECT_FALSE(m.cards().values(&CardSession::copyPlan).contains(cardId));
    EXPECT_FALSE(m.cards().values(&CardSession::verifyJob).contains(cardId));
}

// A folder on this computer whose files changed is looked for off the GUI
// thread: a disk that stops answering never holds the window, and once it
// answers, a folder no longer there is cleaned up as gone.
TEST_F(DrivesGone, AChangedComputerFolderIsLookedForOffTheGuiThread) {
    MountedVolume disk(space.path() + "/disks", "FAKE-HOME", {}, 16, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(disk);
    AppModel& m = start();
    ComputerFolders::setHome(disk.mountPoint());  // the folder is on this computer's own disk
    const QString folder = disk.mountPoint() + "/Pictures/Footage";
    ASSERT_TRUE(QDir().mkpath(folder));
    const ComputerFolders::Root root = ComputerFolders::use(folder, m.catalog(), true);
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(mountedAt(m, root.id));
    ASSERT_TRUE(finished(m.idle()));
    stopWatchingDrive(m, root.id);  // the changes below are told by hand

    ASSERT_TRUE(QDir().rename(folder, disk.mountPoint() + "/Pictures/Footage-away"));
    ASSERT_TRUE(flushFileSystemOf(disk.mountPoint().toLocal8Bit().constData()));
    {
        StalledDrive stalled(disk.volume->fuseDaemon(), std::chrono::seconds(20));
        ASSERT_TRUE(stalled.stopped());
        m.plugged(root.id)->filesChanged();
        EXPECT_TRUE(mountedAt(m, root.id)) << "nothing is cleaned up before the look lands";
        EXPECT_FALSE(stalled.waited()) << "the GUI thread read the stalled disk";
    }
    EXPECT_TRUE(runUntil([&] { return !mountedAt(m, root.id); })) << "the folder that went is cleaned up";
}

// A drive that goes takes the line of its work with its session, and the
// views are told: the work that set the line no longer finds it to clear.
TEST_F(DrivesGone, ADriveThatGoesTakesItsBusyLineAndSaysSo) {
    AppModel& m = start();
    const std::optional<ComputerFolders::Root> made = footageFolder(m);
    ASSERT_TRUE(made);
    const ComputerFolders::Root root = *made;
    const QString folder = root.path;
    StandInDrives::busy(m)[root.id] = "Reading Footage\u2026";
    int told = 0;
    QObject::connect(&m, &AppModel::changed, &m, [&](AppModel::Field f) { told += f == AppModel::Field::busy; });

    ASSERT_TRUE(QDir().rename(folder, AppStorage::testHome() + "/Footage-away"));
    ASSERT_TRUE(finished(m.drivesGone()));
    EXPECT_FALSE(mountedAt(m, root.id));
    EXPECT_FALSE(busyLine(m, root.id).has_value());
    EXPECT_EQ(told, 1) << "the views are told once that the line went";
}

// Whatever was unmounted, volumes whose paths vanished leave the other drives,
// their classifications and the role questions; the question shown moves on to
// the next one waiting.
TEST_F(DrivesGone, VanishedVolumesLeaveTheQuestionsAndOtherDrives) {
    AppModel& m = start();
    const QString here = space.path();  // a path that exists
    const QString gone = space.path() + "/not-there";
    m.roleQuestions().setAsked(pending("P1", gone));
    m.roleQuestions().standIn(m.roleQuestions().asked(), {pending("P2", here), pending("P3", gone), pending("P4", here)});
    StandInDrives::otherDrives(m)["O1"] = {"One", here, "Ignored", {}};
    StandInDrives::otherDrives(m)["O2"] = {"Two", gone, "Ignored", {}};
    for (const char* id : {"O1", "O2", "P1", "P2", "P3", "X"}) StandInDrives::classifications(m)[id] = {};

    ASSERT_TRUE(finished(m.drivesGone()));
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->id, "P2");
    QStringList left;
    for (const auto& p : m.roleQuestions().waiting()) left << p.id;
    EXPECT_EQ(left, QStringList{"P4"});
    ASSERT_EQ(m.volumeMarks().others().size(), 1u);
    EXPECT_EQ(m.volumeMarks().others().front()->id(), "O1");
    auto classified = [&] {
        QStringList ids;
        for (const auto& [id, session] : m.pluggedDrives())
            if (session->classification()) ids << id;
        return ids;
    };
    // Pruned before the questions moved on; the next clean-up drops theirs too.
    EXPECT_EQ(classified(), (QStringList{"O1", "P1", "P2", "P3"}));
    ASSERT_TRUE(finished(m.drivesGone()));
    EXPECT_EQ(classified(), (QStringList{"O1", "P2"}));
}

// Drives that go together (a hub or a two-slot reader pulled): the question
// shown moves on past those that went with it, to the first one still there,
// or closes when none is.
TEST_F(DrivesGone, TheQuestionMovesOnPastDrivesThatWentWithIt) {
    AppModel& m = start();
    const QString here = space.path();
    const QString gone = space.path() + "/not-there";
    struct Case {
        const char* what;
        std::vector<AppModel::PendingDrive> waiting;
        std::optional<QString> askedAfter;
    };
    const std::vector<Case> cases{
        {"the next one went too", {pending("P2", gone), pending("P3", here)}, QString("P3")},
        {"every one went", {pending("P2", gone), pending("P3", gone)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.roleQuestions().standIn(pending("P1", gone), c.waiting);
        ASSERT_TRUE(finished(m.drivesGone()));
        const auto& asked = m.roleQuestions().asked();
        EXPECT_EQ(asked ? std::optional(asked->id) : std::nullopt, c.askedAfter);
        EXPECT_TRUE(m.roleQuestions().waiting().empty());
    }
}

// A working drive that goes after its volume was looked at and before its read
// began: the read finds no volume at the mount point (the folder left behind,
// or the folder gone too) and ends as quietly as one the drive left mid-way.
TEST_F(DrivesGone, ADriveGoneJustBeforeItsReadBeganIsNoNews) {
    for (const bool folderStays : {true, false}) {
        SCOPED_TRACE(folderStays ? "the mount folder left behind" : "the mount folder gone");
        const QString mount = space.path() + (folderStays ? "/left-behind" : "/gone");
        if (folderStays) {
            ASSERT_TRUE(QDir().mkpath(mount));
        }
        // The look before the read still saw the drive there.
        facts->answerVolumes([mount](const QString& path) -> std::optional<ReadOnlyFile::VolumeInfo> {
            if (path != mount) return std::nullopt;
            ReadOnlyFile::VolumeInfo info;
            info.mountPoint = mount;
            info.uuid = "W";
            info.name = "FAKE Work";
            return info;
        });
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        DriveRecord w;
        w.uuid = "W";
        w.name = "FAKE Work";
        w.role = DriveRole::working;
        StandInDrives::records(m) = {w};
        StandInDrives::mounts(m) = {{"W", mount}};
        ASSERT_TRUE(m.plugged(w.uuid));
        m.plugged(w.uuid)->checkAgain();
        ASSERT_TRUE(runUntil([&] { return !busyLine(m, "W").has_value(); }));
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.messages().sentence()) << m.messages().sentence().value_or("").toStdString();
        release();
        facts->answerVolumes({});
    }
}

}  // namespace
