// Switching checks off as a whole: the stored mode and its one reading, the
// refusals while something writes to a drive, what switching off stops and
// what switching on brings back (a real working drive on a private volume).
#include "BackupRunnerProbe.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "CardFixture.h"
#include "Harness.h"

#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/Drives/DriveList.h"

namespace {

class SwitchingChecks : public ModelFixture {
protected:
    void SetUp() override { canSleep = true; }
    // A model whose Downloads watch looks at a home of the test's own.
    AppModel::Setup withHome() {
        AppModel::Setup setup;
        setup.catalogPath = space.catalogPath();
        setup.parts = std::make_unique<Recorder>(record);
        setup.events = std::make_unique<FakeVolumeEvents>();
        setup.sortHome = homeWithDownloads();
        return setup;
    }
    QString stored() { return model().catalog().setting("checks.asleep").value_or("(none)"); }
    // Counts the shell's hooks this mode calls.
    void countHooks(AppModel& m) {
        m.hooks().windows.asleepChanged = [this](bool off) { calls << QString("asleepChanged %1").arg(off); };
        m.hooks().windows.closeSort = [this] { calls << "closeSort"; };
        m.hooks().windows.closeSetup = [this] { calls << "closeSetup"; };
        m.hooks().windows.hideSortPrompt = [this](bool) { calls << "hideSortPrompt"; };
        m.hooks().windows.needsAttention = [this](const QString& key) { calls << "needsAttention " + key; };
    }
    QStringList calls;
};

// Without canSleep nothing reads or writes the mode, whatever the catalog holds.
TEST_F(SwitchingChecks, NothingWithoutCanSleep) {
    canSleep = false;
    Catalog(space.catalogPath()).setSetting("checks.asleep", QString("on"));
    AppModel& m = start();
    countHooks(m);
    EXPECT_FALSE(m.asleep());
    m.checksOff().setChecks(false);
    m.checksOff().setChecks(true);
    EXPECT_FALSE(m.asleep());
    EXPECT_EQ(stored(), "on");
    EXPECT_TRUE(calls.isEmpty());
}

// Only "on" means off; the catalog is read once, then the cache answers.
TEST_F(SwitchingChecks, OnlyOnMeansOffAndIsReadOnce) {
    const struct {
        std::optional<QString> value;
        bool off;
    } cases[] = {{"on", true}, {"yes", false}, {"off", false}, {"ON", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(none)").toStdString());
        Catalog(space.catalogPath()).setSetting("checks.asleep", c.value);
        AppModel& m = start();
        EXPECT_EQ(m.asleep(), c.off);
        m.catalog().setSetting("checks.asleep", c.off ? std::nullopt : std::optional<QString>("on"));
        EXPECT_EQ(m.asleep(), c.off);
        release();
    }
}

// An unreadable setting counts as checks on; switching off still holds for
// this run although nothing can be written.
TEST_F(SwitchingChecks, AReadErrorReadsOnAndAWriteErrorStillSwitches) {
    Catalog(space.catalogPath()).exec("DROP TABLE settings");
    AppModel& m = start();
    countHooks(m);
    EXPECT_FALSE(m.asleep());
    m.checksOff().setChecks(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(m.asleep());
    EXPECT_EQ(calls, QStringList{"asleepChanged 1"});
}

// Refused while anything writes to a drive: a card copy or a backup (a sort
// copy counts through copyRunning, as a card copy does). Nothing is written,
// no hook is called, checks stay on.
TEST_F(SwitchingChecks, RefusedWhileACopyOrABackupRuns) {
    const struct {
        const char* name;
        std::function<void(AppModel&)> busy;
    } cases[] = {
        {"card copy", [](AppModel& m) { m.openCard("C1").setCopying({}); }},
        {"backup", [](AppModel& m) { BackupRunnerProbe::progress(m.backupRunner())["B1"] = {}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        countHooks(m);
        calls.clear();
        EXPECT_TRUE(m.checksOff().canSwitchChecksOff());
        c.busy(m);
        EXPECT_FALSE(m.checksOff().canSwitchChecksOff());
        m.checksOff().setChecks(false);
        EXPECT_FALSE(m.asleep());
        EXPECT_EQ(stored(), "(none)");
        EXPECT_TRUE(calls.isEmpty());
        clearCardValues(m, &CardSession::dropCopying);
        BackupRunnerProbe::progress(m.backupRunner()).clear();
        release();
    }
}

// Off twice: one write, one hook call, one announcement; on removes the row.
// Quick switches are written in the order made.
TEST_F(SwitchingChecks, SwitchingTwiceChangesOnce) {
    AppModel& m = start();
    countHooks(m);
    int announced = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::asleep) ++announced;
    });
    m.checksOff().setChecks(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(stored(), "on");
    m.catalog().setSetting("checks.asleep", std::nullopt);  // a second write would put it back
    m.checksOff().setChecks(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(stored(), "(none)");
    m.checksOff().setChecks(true);
    m.checksOff().setChecks(true);
    EXPECT_EQ(calls, (QStringList{"asleepChanged 1", "asleepChanged 0"}));
    EXPECT_EQ(announced, 2);
    for (int i = 0; i < 20; ++i) m.checksOff().setChecks(i % 2 == 0);  // ends off
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(stored(), "on");
    EXPECT_TRUE(m.asleep());
}

// Switching off closes the intro, the sort window and the forms, stops the
// Downloads watch and clears the selection.
TEST_F(SwitchingChecks, SwitchingOffQuietsEverythingDown) {
    Catalog(space.catalogPath()).setSetting("intro.done", QString("yes"));
    AppModel& m = start(withHome());
    countHooks(m);
    m.downloadsWatch().start();
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    ASSERT_TRUE(m.downloadsWatch().watching());
    m.introFlow().startIntro(true);
    m.openSort();
    ASSERT_TRUE(m.sorting().state().has_value());
    m.setSelection(QString("C1"));
    m.shootForms().setNewShootFor(QString("C1"));
    m.backupSetupOffer().setShown(true);
    // A drive waiting for its role, held back behind the intro: going quiet
    // lets nothing pop up.
    m.roleQuestions().setAsked(AppModel::PendingDrive{"D1", "Drive", "/nowhere/D1"});
    m.popover().popUpOrHold("D1");
    m.checksOff().setChecks(false);
    EXPECT_EQ(m.popover().held(), std::nullopt);
    EXPECT_FALSE(m.roleQuestions().asked().has_value());
    EXPECT_TRUE(m.asleep());
    EXPECT_FALSE(m.introFlow().intro().has_value());
    EXPECT_FALSE(m.sorting().state().has_value());
    EXPECT_FALSE(m.downloadsWatch().watching());
    EXPECT_EQ(m.selection(), std::nullopt);
    EXPECT_EQ(m.shootForms().newShootFor(), std::nullopt);
    EXPECT_FALSE(m.backupSetupOffer().shown());
    EXPECT_EQ(calls, (QStringList{"closeSort", "closeSetup", "asleepChanged 1"}));
    // Nothing opens while off.
    m.openSort();
    EXPECT_FALSE(m.sorting().state().has_value());
}

// With checks off (the settings stay open) a drive given another role is not
// read with it, offers no backup set-up, and a card plugged in before is not
// checked again; the role is stored.
TEST_F(SwitchingChecks, NothingIsReadAgainWhileChecksAreOff) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    write(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV", QByteArray(4000, 'c'));
    const QString cardId = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    m.checksOff().setChecks(false);
    ASSERT_TRUE(m.asleep());
    setCheck(m, cardId, Check1Result{});  // stands for the check made before: a new one would list the clip
    m.recheckCards();
    ASSERT_TRUE(finished(m.idle(), 30000));
    std::optional<DriveRecord> drive;
    for (const DriveRecord& d : m.driveList().all())
        if (d.role == DriveRole::working) drive = d;
    ASSERT_TRUE(drive);
    m.roleKeeping().setRole(*drive, DriveRole::backup);
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.catalog().drive(drive->uuid)->role, DriveRole::backup);
    EXPECT_FALSE(m.backupSetupOffer().shown());
    EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::backupRead));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    EXPECT_TRUE(m.cards().values(&CardSession::check1).at(cardId).files.empty());
}

// A working drive's watcher stops when checks go off and comes back when they
// come on; a volume mounted meanwhile only gets its plug-in note; the
// Downloads watch comes back only once the intro is done.
TEST_F(SwitchingChecks, SwitchingOnBringsBackDriveWorkAndTheWatchAfterTheIntro) {
    for (const bool introDone : {false, true}) {
        SCOPED_TRACE(introDone);
        MountedVolume work(space.volumeRoot(), introDone ? "FAKE-WORK2" : "FAKE-WORK1");
        REQUIRE_VOLUME(work);
        {
            Catalog c(space.catalogPath());
            catalogueVolume(c, work.mountPoint(), DriveRole::working);
            c.setSetting("intro.done", introDone ? std::optional<QString>("yes") : std::nullopt);
        }
        AppModel& m = start(withHome());
        ASSERT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
        m.checksOff().setChecks(false);
        EXPECT_FALSE(StandInDrives::anyWatched(m));

        MountedVolume late(space.volumeRoot(), introDone ? "FAKE-LATE2" : "FAKE-LATE1");
        REQUIRE_VOLUME(late);
        ASSERT_TRUE(finished(m.volumeJudging().seen(late.mountPoint(), false)));
        EXPECT_FALSE(mountedAt(m, late.uuid));
        EXPECT_FALSE(m.roleQuestions().asked().has_value());
        EXPECT_TRUE(PlugInNotes::all(m.catalog()).last().contains("not looked at"));

        m.checksOff().setChecks(true);
        EXPECT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        EXPECT_EQ(m.downloadsWatch().watching(), introDone);
        ASSERT_TRUE(finished(m.idle()));
        release();
    }
}

// Work on a working drive asked for just before checks go off lands after
// they are off: a re-read after a change that was waiting reads nothing, and a
// read already under way does not start watching the drive again.
TEST_F(SwitchingChecks, WorkAskedBeforeChecksWentOffLeavesTheDriveAlone) {
    beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 0; };
    const struct {
        const char* name;
        std::function<void(DriveSession&)> ask;
        bool read;  // the drive is read all the same (asked for before)
    } cases[] = {
        {"a change waiting to be read", [](DriveSession& s) { s.filesChanged(); }, false},
        {"a read under way", [](DriveSession& s) { s.checkAgain(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MountedVolume work(space.volumeRoot(), c.read ? "FAKE-WORK4" : "FAKE-WORK3");
        REQUIRE_VOLUME(work);
        {
            Catalog catalog(space.catalogPath());
            catalogueVolume(catalog, work.mountPoint(), DriveRole::working);
            catalog.setSetting("checks.asleep", std::nullopt);  // the case before switched them off
        }
        AppModel& m = start();
        ASSERT_TRUE(runUntil([&] { return pluggedSays(m, work.uuid, &DriveSession::watched); }));
        ASSERT_TRUE(finished(m.idle(), 30000));
        logVolumeFacts(record);
        record->calls.clear();
        // Both in one turn: the re-read's timer and the read's steps land after checks went off.
        c.ask(pluggedSession(m, work.uuid));
        m.checksOff().setChecks(false);
        ASSERT_TRUE(m.asleep());
        ASSERT_TRUE(drained());
        ASSERT_TRUE(finished(m.idle(), 30000) && drained());
        EXPECT_EQ(!record->of("volumeInfo").filter(work.mountPoint()).isEmpty(), c.read);
        EXPECT_FALSE(StandInDrives::anyWatched(m)) << "no watcher while checks are off";
        release();
    }
}

}  // namespace
