/*
 * Checks what the model does around a program start: showing release notes once, switching on
 * opening at login, describing the moment to the automatic updater, and marking a quiet relaunch.
 * Each test starts the model through startWithShell, whose hooks write into a shared ShellRecord,
 * then changes settings, runs a task to its end and compares the record and the stored settings.
 * release() ends a model while the catalogue's settings and the record stay, so a second start in
 * the same test plays the next launch. Where threads matter, semaphores hold a worker or a guard
 * counts catalogue use on the GUI thread.
 */
#include "Harness.h"
#include "BackupRunnerProbe.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>


namespace {

// The hooks the program would fill, recording what the model asks of them.
struct ShellRecord {
    QStringList shown;  // "version: title, title"
    // One entry for each call of the hook, in order, also for calls whose write failed; its size
    // tells how often the model tried.
    std::vector<bool> openAtLoginSet;
    bool openAtLogin = false;
    bool entryWritable = true;  // false: the desktop's autostart entry cannot be written
};

// The hooks hold their own reference to the shell record, so one that runs late on a worker still
// finds it. The record belongs to the fixture and not to a model: a test that starts twice goes on
// with the same lists and has to reset what it wants fresh.
class UpdateNotesAndLogin : public ModelFixture {
protected:
    AppModel& startWithShell(const QString& version, std::function<Date()> clock = {}) {
        // This has to be in place before start() runs. The extra notes are copied at that point,
        // so a test fills notesExtra first; planningBusy is read through the fixture at each call
        // and can be flipped while the model runs.
        beforeStart = [this](AppModel::Setup& setup) {
            setup.updateNotesExtra = notesExtra;
            setup.otherWorkRunning = [this] { return planningBusy; };
        };
        AppModel& m = start(std::move(clock));
        AppModel::Hooks& h = m.hooks();
        h.loginAndUpdates.appVersion = version;
        h.loginAndUpdates.showUpdateNotes = [s = shell](const QString& v, const std::vector<UpdateNote>& notes) {
            QStringList titles;
            for (const UpdateNote& n : notes) titles << n.title;
            s->shown << v + ": " + titles.join(", ");
        };
        // The wish is recorded before the write is tried. With entryWritable off the lambda still
        // returns normally, and the failure shows only in openAtLogin keeping its old answer.
        h.loginAndUpdates.setOpenAtLogin = [s = shell](bool on) {
            s->openAtLoginSet.push_back(on);
            if (s->entryWritable) s->openAtLogin = on;
        };
        h.loginAndUpdates.openAtLogin = [s = shell] { return s->openAtLogin; };
        return m;
    }

    std::optional<QString> setting(const QString& key) { return model().catalog().setting(key); }
    // Written behind the model's back, as another program would: the model reads
    // its kept settings again, as at the next start-up.
    void setSetting(const QString& key, const std::optional<QString>& value) {
        // The order counts: the kept settings are read from the catalogue, so the value must be
        // stored first. Without the second line the model would go on with the settings it read
        // earlier. An empty optional takes the setting away.
        model().catalog().setSetting(key, value);
        model().standInKept(KeptSettings::read(model().catalog()));
    }

    std::shared_ptr<ShellRecord> shell = std::make_shared<ShellRecord>();
    UpdateNotes::Table notesExtra;  // the program's extra release notes
    bool planningBusy = false;      // what the planning area says
};

const UpdateNote extra{"star", "Boards", "Plan shoots on boards."};

}  // namespace

TEST_F(UpdateNotesAndLogin, ReleaseNotesShowOnceAfterTheIntro) {
    notesExtra = {{"7.1", {extra}}};
    AppModel& m = startWithShell("7.0");

    // The intro is not done here, yet the version is stored as seen. The second check then finds
    // 7.0 already recorded and has nothing to show.
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    EXPECT_EQ(setting("notes.seen"), "7.0") << "a first run records its version";
    EXPECT_TRUE(shell->shown.isEmpty());

    setSetting("intro.done", "yes");
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    EXPECT_TRUE(shell->shown.isEmpty()) << "the same version again";

    m.hooks().loginAndUpdates.appVersion = "7.1";
    // Two checks are started back to back, the first not waited for. Both could find 7.0 as the
    // seen version, and still the notes may show only once.
    const AppModel::Task once = m.releaseNotes().checkUpdateNotes(true);
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    ASSERT_TRUE(finished(once));
    EXPECT_EQ(shell->shown, QStringList{"7.1: Boards"});
    EXPECT_EQ(setting("notes.seen"), "7.1");

    // The notes table has no entry for 7.2. Its version must be stored all the same, and the list
    // of shown notes stays at one entry.
    m.hooks().loginAndUpdates.appVersion = "7.2";
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    EXPECT_EQ(setting("notes.seen"), "7.2") << "a version without notes is seen too";
    EXPECT_EQ(shell->shown.size(), 1);
}

TEST_F(UpdateNotesAndLogin, ReleaseNotesStayAwayWhenTheyMust) {
    notesExtra = {{"7.1", {extra}}};
    AppModel& m = startWithShell("?");
    setSetting("intro.done", "yes");
    // With the intro done and 7.0 seen, the notes of 7.1 are due. Each step below therefore stays
    // silent for its own reason: the unknown version, the argument false within the fake scope,
    // and the hold.
    setSetting("notes.seen", "7.0");

    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    EXPECT_EQ(setting("notes.seen"), "7.0") << "an unknown version writes nothing";

    m.hooks().loginAndUpdates.appVersion = "7.1";
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(false)));
    EXPECT_EQ(setting("notes.seen"), "7.0") << "the fake scope runs it only for tests";

    m.releaseNotes().holdUpdateNotes();
    ASSERT_TRUE(finished(m.releaseNotes().checkUpdateNotes(true)));
    EXPECT_EQ(setting("notes.seen"), "7.0") << "held for the rest of the run";
    EXPECT_TRUE(shell->shown.isEmpty());
    // The hold lives in the model and ends with it. The stored version is still 7.0, so the next
    // model finds the notes of 7.1 due.
    release();

    // Set before the start and kept to the end of the test. With this scope the check runs
    // although it is called with false, the call that did nothing above.
    EnvironmentValue drives("VeskarDriveScope", QString("all"));
    AppModel& again = startWithShell("7.1");
    ASSERT_TRUE(finished(again.releaseNotes().checkUpdateNotes(false)));
    EXPECT_EQ(shell->shown, QStringList{"7.1: Boards"}) << "outside the fake scope, and no longer held";
}

// Held while the check reads which version was seen (the queue of setting
// writes held open), the notes stay away all the same, and wait for the
// next start as if held before the check began.
TEST_F(UpdateNotesAndLogin, ReleaseNotesHeldWhileTheCheckRuns) {
    notesExtra = {{"7.1", {extra}}};
    AppModel& m = startWithShell("7.1");
    setSetting("intro.done", "yes");
    setSetting("notes.seen", "7.0");
    auto entered = std::make_shared<QSemaphore>();
    auto let = std::make_shared<QSemaphore>();
    // This write parks the queue's worker until let is released. The semaphores are captured by
    // value as shared pointers, so the worker holds them for as long as it needs them.
    m.settingWrites().write([entered, let](Catalog&) {
        entered->release();
        let->acquire();
    });
    // Only once the worker is inside the blocking write is the check sure to queue up behind it;
    // started earlier, it might finish before the hold is set.
    ASSERT_TRUE(runUntil([&] { return entered->available() > 0; }));
    const AppModel::Task check = m.releaseNotes().checkUpdateNotes(true);
    EXPECT_FALSE(check.isFinished()) << "held behind the queue";
    m.releaseNotes().holdUpdateNotes();
    let->release();
    ASSERT_TRUE(finished(check));
    // Writes the check may still have queued are let through first. Otherwise a wrongly stored 7.1
    // could land after the comparison and go unnoticed.
    m.settingWrites().waitForDone();
    EXPECT_TRUE(shell->shown.isEmpty());
    EXPECT_EQ(setting("notes.seen"), "7.0");
    release();

    EnvironmentValue drives("VeskarDriveScope", QString("all"));
    AppModel& again = startWithShell("7.1");
    ASSERT_TRUE(finished(again.releaseNotes().checkUpdateNotes(false)));
    EXPECT_EQ(shell->shown, QStringList{"7.1: Boards"}) << "the next start shows them";
}

TEST_F(UpdateNotesAndLogin, OpenAtLoginOncePerIdentityAfterTheIntro) {
    AppModel& m = startWithShell("7.0");
    // Before the intro neither the hook is called nor the identity stored, so the same identity
    // can still be applied afterwards.
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar")));
    EXPECT_TRUE(shell->openAtLoginSet.empty()) << "never before the intro";
    EXPECT_EQ(setting("login.appliedFor"), std::nullopt);

    setSetting("intro.done", "yes");
    // Again two calls without waiting in between: one switching on must serve both, so the hook's
    // list holds a single true.
    const AppModel::Task applied = m.openAtLogin().applyOpenAtLoginOnce("veskar");
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar")));
    ASSERT_TRUE(finished(applied));
    EXPECT_EQ(shell->openAtLoginSet, std::vector<bool>{true});
    EXPECT_EQ(setting("login.appliedFor"), "veskar");

    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar-beta")));
    EXPECT_EQ(shell->openAtLoginSet.size(), 2u) << "a new identity";

    // The identity "veskar-beta" is already applied, so only this older setting can cause the
    // third call. It has to be deleted in the process, or each later start would switch the
    // program on again; the fourth call shows that the count stays at 3.
    setSetting("login.open", "off");
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar-beta")));
    EXPECT_EQ(shell->openAtLoginSet.size(), 3u) << "the older setting switches it on again";
    EXPECT_EQ(setting("login.open"), std::nullopt) << "and is deleted";
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar-beta")));
    EXPECT_EQ(shell->openAtLoginSet.size(), 3u);
}

// An autostart entry that could not be written is not taken as applied: the
// next launch tries again, and once it is written it is applied once.
TEST_F(UpdateNotesAndLogin, OpenAtLoginThatCouldNotBeWrittenIsTriedAgain) {
    AppModel& m = startWithShell("7.0");
    setSetting("intro.done", "yes");
    // The hook is called and the record gets its true, but openAtLogin stays false. Storing the
    // identity now would make the next call skip an entry that does not exist.
    shell->entryWritable = false;
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar")));
    EXPECT_EQ(shell->openAtLoginSet, std::vector<bool>{true});
    EXPECT_EQ(setting("login.appliedFor"), std::nullopt) << "not applied while the entry is missing";

    shell->entryWritable = true;
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar")));
    EXPECT_EQ(shell->openAtLoginSet.size(), 2u) << "tried again";
    EXPECT_EQ(setting("login.appliedFor"), "veskar");
    ASSERT_TRUE(finished(m.openAtLogin().applyOpenAtLoginOnce("veskar")));
    EXPECT_EQ(shell->openAtLoginSet.size(), 2u) << "and then applied once";
}

// The hook writes the desktop's autostart entry: it runs off the GUI thread,
// which keeps turning while the hook is held, and what lands after it (the
// answer read again) still lands.
TEST_F(UpdateNotesAndLogin, OpenAtLoginIsSwitchedOnOffTheGuiThread) {
    EnvironmentValue drives("VeskarDriveScope", QString("all"));
    AppModel& m = startWithShell("7.0");
    setSetting("intro.done", "yes");
    auto entered = std::make_shared<QSemaphore>();
    auto let = std::make_shared<QSemaphore>();
    auto onGuiThread = std::make_shared<std::atomic<int>>(0);
    // Replaces the recording hook from startWithShell with one that stops halfway. On the GUI
    // thread it only counts and does not wait: blocking there would keep the test from ever
    // reaching let->release(), and it would hang instead of failing.
    m.hooks().loginAndUpdates.setOpenAtLogin = [s = shell, entered, let, onGuiThread](bool on) {
        const bool gui = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (gui) ++*onGuiThread;
        entered->release();
        if (!gui) let->acquire();
        s->openAtLoginSet.push_back(on);
        s->openAtLogin = on;
    };
    const std::vector<std::pair<const char*, std::function<AppModel::Task()>>> ways{
        {"once per identity", [&] { return m.openAtLogin().applyOpenAtLoginOnce("veskar"); }},
        {"switched on", [&] { return m.openAtLogin().switchOn(); }},
    };
    for (const auto& [what, act] : ways) {
        SCOPED_TRACE(what);
        const AppModel::Task task = act();
        bool turned = false;
        // The timer fires only if the GUI thread's event loop turns. Together with the entered
        // permit it shows that the loop ran while the hook was held.
        QTimer::singleShot(0, [&] { turned = true; });
        ASSERT_TRUE(runUntil([&] { return turned && entered->available() > 0; }));
        EXPECT_FALSE(task.isFinished()) << "held in the hook";
        // Takes back the permit of this round. Left in place, it would satisfy the wait of the
        // second way before its own hook had been entered.
        entered->acquire();
        let->release();
        ASSERT_TRUE(finished(task));
    }
    EXPECT_EQ(*onGuiThread, 0);
    EXPECT_EQ(shell->openAtLoginSet, (std::vector<bool>{true, true}));
    // The task can finish before the answer is read again, so this waits for the new value instead
    // of comparing at once.
    EXPECT_TRUE(runUntil([&] { return m.openAtLogin().opensAtLogin() == true; })) << "read again once switched on";
}

TEST_F(UpdateNotesAndLogin, OpenAtLoginWaitsOnlyOutsideTheFakeScopeAfterTheIntro) {
    for (const char* scope : {"fake", "all"}) {
        SCOPED_TRACE(scope);
        EnvironmentValue drives("VeskarDriveScope", QString(scope));
        AppModel& m = startWithShell("7.0");
        const bool real = QString(scope) == "all";
        // The record outlives the model, and the first round leaves it at true; the second round
        // has to begin with an entry that is off.
        shell->openAtLogin = false;
        EXPECT_FALSE(m.openAtLogin().openAtLoginWaiting()) << "nothing read yet";
        ASSERT_TRUE(finished(m.openAtLogin().readOpensAtLogin()));
        EXPECT_FALSE(m.openAtLogin().openAtLoginWaiting()) << "the intro is not done";
        setSetting("intro.done", "yes");
        // No new reading is needed here: the answer read above was "off", and the end of the intro
        // alone turns it into a warning, though only in the "all" scope.
        EXPECT_EQ(m.openAtLogin().openAtLoginWaiting(), real);
        shell->openAtLogin = true;
        // The model goes by the answer it last read, so the changed record counts only after
        // another reading.
        ASSERT_TRUE(finished(m.openAtLogin().readOpensAtLogin()));
        EXPECT_FALSE(m.openAtLogin().openAtLoginWaiting());
        EXPECT_TRUE(m.openAtLogin().openAtLoginChoice());
        // Stored settings survive release(). Without this the second round would start with the
        // intro done, and its check before the intro would fail.
        setSetting("intro.done", std::nullopt);
        release();
    }
}

// Read before the intro ended (the settings window open meanwhile, or shown
// again by "Show the welcome again"), the answer is read again once the
// intro's end switched the program on: no warning is left standing.
TEST_F(UpdateNotesAndLogin, TheIntrosEndReadsOpenAtLoginAgain) {
    EnvironmentValue drives("VeskarDriveScope", QString("all"));
    AppModel& m = startWithShell("7.0");
    // This leaves a stored answer of "off" behind. Once the intro is done, that stale answer would
    // give the warning in this scope unless it is read again.
    ASSERT_TRUE(finished(m.openAtLogin().readOpensAtLogin()));
    ASSERT_EQ(m.openAtLogin().opensAtLogin(), false);
    m.sortSettings().setHome(homeWithDownloads());
    m.introFlow().startIntro(false);
    m.introFlow().introNotNow();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(shell->openAtLoginSet, std::vector<bool>{true});
    EXPECT_TRUE(runUntil([&] { return m.openAtLogin().opensAtLogin() == true; }));
    EXPECT_FALSE(m.openAtLogin().openAtLoginWaiting());
}

// Every field of the moment comes from the model's real state.
TEST_F(UpdateNotesAndLogin, AutoUpdateNowDescribesTheModel) {
    AppModel& m = startWithShell("7.0");
    // A fresh value has its flags off. The idle time and whether the window is open come from the
    // caller's arguments; the rest is gathered from the model.
    AutoUpdate::Now expected;
    expected.idle = 42.5;
    EXPECT_EQ(m.quietUpdates().autoUpdateNow(42.5, false), expected) << "nothing going on, intro not done";

    // Each row changes the model in one way and names the one field that must follow. The busy
    // line, the card read, the fingerprinting and the getting to know all lead to the same field,
    // checking.
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<void(AutoUpdate::Now&)> expect;
    } cases[] = {
        {"a copy", [&] { m.openCard("C1").setCopying({}); }, [](AutoUpdate::Now& n) { n.copying = true; }},
        {"a backup", [&] { BackupRunnerProbe::progress(m.backupRunner())["B1"] = {}; }, [](AutoUpdate::Now& n) { n.backingUp = true; }},
        {"a busy line", [&] { StandInDrives::busy(m)["D1"] = "Waiting…"; }, [](AutoUpdate::Now& n) { n.checking = true; }},
        {"a card read", [&] { m.openCard("C1").setReading({1, 10}); },
         [](AutoUpdate::Now& n) { n.checking = true; }},
        {"fingerprinting", [&] { m.openDrive("D1").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{}); },
         [](AutoUpdate::Now& n) { n.checking = true; }},
        {"getting to know", [&] { m.openDrive("D1").showProgress(DriveSession::Job::knowing, AppModel::KnowProgress{}); },
         [](AutoUpdate::Now& n) { n.checking = true; }},
        {"a mounted volume classified as a card, no card connected",
         [&] {
             // There is a mount and a classification but no drive record, while the next row has a
             // record and a mount but no classification. Either must be enough for cardIn.
             StandInDrives::mounts(m)["V1"] = "/somewhere/V1";
             StandInDrives::classifications(m)["V1"] = VolumeClassification{.kind = VolumeKind::card};
         },
         [](AutoUpdate::Now& n) { n.cardIn = true; }},
        {"a connected card",
         [&] {
             DriveRecord card;
             card.uuid = "C9";
             card.name = "FAKE-C9";
             card.role = DriveRole::card;
             StandInDrives::records(m).push_back(card);
             StandInDrives::mounts(m)["C9"] = "/somewhere/C9";
         },
         [](AutoUpdate::Now& n) { n.cardIn = true; }},
        {"checks off", [&] { record->asleep = true; }, [](AutoUpdate::Now& n) { n.asleep = true; }},
        {"the intro done", [&] { setSetting("intro.done", "yes"); }, [](AutoUpdate::Now& n) { n.introDone = true; }},
        {"the planning area busy", [&] { planningBusy = true; },
         [](AutoUpdate::Now& n) { n.otherWork = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is the only thing going on.
        *record = Record{};
        StandInDrives::busy(m).clear();
        clearCardValues(m, &CardSession::dropCopying);
        clearCardValues(m, &CardSession::dropReading);
        StandInDrives::clearProgress(m, DriveSession::Job::fingerprinting);
        StandInDrives::clearProgress(m, DriveSession::Job::knowing);
        BackupRunnerProbe::progress(m.backupRunner()).clear();
        StandInDrives::mounts(m).clear();
        StandInDrives::classifications(m).clear();
        StandInDrives::records(m).clear();
        setSetting("intro.done", std::nullopt);
        planningBusy = false;
        c.set();
        AutoUpdate::Now want;
        want.idle = 1;
        want.windowOpen = true;
        c.expect(want);
        // The whole value is compared, so a flag that comes on without reason fails the row just
        // as a missing one does.
        EXPECT_EQ(m.quietUpdates().autoUpdateNow(1, true), want);
    }
    // The last row left no mounts, so V2 is the only volume. planningBusy is still on, which is
    // why only cardIn is looked at.
    StandInDrives::mounts(m)["V2"] = "/somewhere/V2";
    StandInDrives::classifications(m)["V2"] = VolumeClassification{.kind = VolumeKind::drive};
    EXPECT_FALSE(m.quietUpdates().autoUpdateNow(1, false).cardIn) << "a drive is not a card";
}

TEST_F(UpdateNotesAndLogin, AutomaticUpdatesFollowTheUpdaterAndAreOffWithoutOne) {
    AppModel& m = startWithShell("7.0");
    std::vector<bool> set;
    // The setter is filled first and alone: being able to set the choice does not count as having
    // an updater, only the autoUpdates hook does.
    m.hooks().loginAndUpdates.setAutoUpdates = [&](bool on) { set.push_back(on); };
    EXPECT_FALSE(m.quietUpdates().autoUpdatesOn()) << "no updater";

    bool updaterSays = true;
    m.hooks().loginAndUpdates.autoUpdates = [&] { return updaterSays; };
    EXPECT_TRUE(m.quietUpdates().autoUpdatesOn());
    int redraws = 0;
    QObject::connect(&m, &AppModel::modelChanged, [&] { ++redraws; });
    // One change must reach the updater once and announce itself once, so that what is drawn from
    // the model follows.
    m.quietUpdates().setAutoUpdatesOn(false);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(set, std::vector<bool>{false});
}

// The mark is written (and taken back) with the model's clock off the GUI thread.
TEST_F(UpdateNotesAndLogin, QuietRelaunchMarkUsesTheModelClock) {
    Date clock = Date::fromUnix(1'765'900'000);
    AppModel& m = startWithShell("7.0", [&] { return clock; });
    // The count is taken beforehand and compared at the end, so uses from before this point do not
    // matter.
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    auto offTheGuiThread = [&](auto write) {
        Tasks::Task written;
        {
            // The guard covers just the call that starts the write. It ends before the wait, and
            // the settings are read outside it too, because those reads use the catalogue on this
            // very thread.
            const CatalogThreadGuard::Forbid onThisThread;
            written = write();
        }
        return finished(written);
    };
    // Taking back a mark that was not set must work as well and leave nothing behind.
    ASSERT_TRUE(offTheGuiThread([&] { return m.quietUpdates().unmarkQuietRelaunch(); }));
    EXPECT_FALSE(setting(AutoUpdate::relaunchSetting));
    ASSERT_TRUE(offTheGuiThread([&] { return m.quietUpdates().markQuietRelaunch(); }));
    // The stored text is the clock's Unix time in seconds with one decimal, exactly the value the
    // clock was given above.
    EXPECT_EQ(setting(AutoUpdate::relaunchSetting), "1765900000.0");
    ASSERT_TRUE(offTheGuiThread([&] { return m.quietUpdates().unmarkQuietRelaunch(); }));
    EXPECT_FALSE(setting(AutoUpdate::relaunchSetting));
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the GUI thread wrote the mark";
}

// The start after a quiet install takes the mark the start-up read found,
// judged by the model's clock, without the GUI thread reading or removing it;
// once taken it is gone for this start and the next.
TEST_F(UpdateNotesAndLogin, QuietRelaunchIsTakenOnceOffTheGuiThread) {
    struct Case {
        int secondsLater;
        bool quiet;
    };
    // After 30 seconds the start still counts as a quiet relaunch, after 700 it does not.
    for (const Case c : {Case{30, true}, Case{700, false}}) {
        SCOPED_TRACE(c.secondsLater);
        Date clock = Date::fromUnix(1'765'900'000);
        {
            // This first start only leaves the mark and ends; the later ones find it in the
            // catalogue.
            AppModel& m = startWithShell("7.0", [&] { return clock; });
            ASSERT_TRUE(finished(m.quietUpdates().markQuietRelaunch()));
            release();
        }
        // The models' clocks read this variable by reference, and it moves on before the next
        // start, so that start judges the mark at the later time.
        clock = clock.addingSeconds(c.secondsLater);
        // Two starts follow at the same clock time. With 30 seconds the first take gives true and
        // the second start's gives false, so it is the missing mark and not its age that decides;
        // with 700 seconds both give false.
        for (const bool afterTaking : {false, true}) {
            AppModel& m = startWithShell("7.0", [&] { return clock; });
            const int64_t before = CatalogThreadGuard::forbiddenUses();
            {
                const CatalogThreadGuard::Forbid onThisThread;
                EXPECT_EQ(m.quietUpdates().takeQuietRelaunch(), c.quiet && !afterTaking);
                EXPECT_FALSE(m.quietUpdates().takeQuietRelaunch()) << "taken twice";
            }
            EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the GUI thread read or removed the mark";
            // The mark is removed away from this thread and may still be on its way out, so the
            // model must come to rest before the setting is read. A mark that was too old has to
            // be gone as well.
            ASSERT_TRUE(finished(m.idle()));
            EXPECT_FALSE(setting(AutoUpdate::relaunchSetting)) << "the mark outlived its start";
            release();
        }
    }
}
