// The shell: what each launch shows, the windows it owns, its menus, quitting
// during a copy, the updater's delegate and clicks on card notifications.
#include "ShellFixture.h"
#include "Common/ProgramSettings.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/ModelSettings.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/Sorting/SortSession.h"

#include "Support/FakeNotifications.h"
#include "VeskarApp/HotKeys.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/Intro/AccessStep.h"
#include "VeskarUI/Intro/AllSetView.h"
#include "VeskarUI/Intro/DriveStep.h"
#include "VeskarUI/Intro/IntroButtons.h"
#include "VeskarUI/Intro/IntroView.h"
#include "VeskarUI/Intro/LastPage.h"
#include "VeskarApp/Wendle/SampleBoard.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarApp/Wendle/WendleWhatsNew.h"
#include "VeskarUI/Intro/WelcomeStep.h"
#include "VeskarUI/Kit/SetupButton.h"
#include "VeskarUI/Backups/BackupWindow.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

namespace {

class RecordingUpdater : public Updater {
public:
    explicit RecordingUpdater(QStringList& calls) : calls_(calls) {}
    void checkNow() override { calls_ << "checkNow"; }
    bool automatic() const override { return automatic_; }
    void setAutomatic(bool on) override {
        calls_ << QStringLiteral("setAutomatic %1").arg(on);
        automatic_ = on;
    }

private:
    QStringList& calls_;
    bool automatic_ = true;
};

std::unique_ptr<Updates> withUpdater(QStringList& calls) {
    return std::make_unique<Updates>("https://updates.example/feed", "KEY",
                                     [&calls](const QString&, const QString&, UpdaterDelegate&) {
                                         return std::make_unique<RecordingUpdater>(calls);
                                     });
}

// The test mode on, without its install at once: the quiet wait applies.
struct QuietInstallsInTestMode {
    EnvironmentValue testMode{"VeskarTestMode", "true"};
    EnvironmentValue atOnce{"VeskarTestInstallAtOnce", std::nullopt};
};

// The first quiet install's mark held on its way to disk (written, but the
// install waits for `held`); `marks` counts the marks asked for.
void holdFirstMark(UpdaterDelegate& u, HeldJob& held, int& marks) {
    u.beforeQuietInstall = [&held, &marks, before = u.beforeQuietInstall] {
        const Tasks::Task written = before();
        return ++marks == 1 ? Tasks::Task(held.future()) : written;
    };
}

bool visible(QWidget* w) { return w && w->isVisible(); }

QAbstractButton* button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

// Each launch shows what it should: the main window; nothing at login (or quit
// at once when checks are off); the intro before it is done (and no downloads
// watch); nothing after a quiet relaunch, whose mark is used up.
TEST_F(Shell, WhatEachLaunchShows) {
    const struct {
        const char* name;
        bool introDone;
        QStringList arguments;
        bool checksOff;
        bool quietMark;
        bool mainWindow, setupWindow, quit, watch;
    } cases[] = {
        {"plain", true, {"veskar"}, false, false, true, false, false, false},
        {"at login", true, {"veskar", "--login"}, false, false, false, false, false, false},
        {"at login, checks off", true, {"veskar", "--login"}, true, false, false, false, true, false},
        {"before the intro", false, {"veskar"}, false, false, false, true, false, false},
        {"quiet relaunch", true, {"veskar"}, false, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        introDone(c.introDone);
        {
            Catalog catalog(space.catalogPath());
            if (c.quietMark)
                catalog.setSetting(AutoUpdate::relaunchSetting, QString::number(clock.unixSeconds() - 60, 'f', 1));
        }
        // Checks off as the catalog keeps them across launches (the program
        // itself lets them be switched off).
        canSleep = false;
        Catalog(space.catalogPath()).setSetting("checks.asleep", c.checksOff ? std::optional<QString>("on") : std::nullopt);
        record->calls.clear();
        quits = 0;
        AppDelegate& d = launch(c.arguments);
        EXPECT_EQ(visible(d.mainWindow()), c.mainWindow);
        EXPECT_EQ(visible(d.setupWindow()), c.setupWindow);
        EXPECT_EQ(d.model().introFlow().intro().has_value(), c.setupWindow);
        EXPECT_EQ(quits, c.quit ? 1 : 0);
        EXPECT_EQ(d.watchingForReturn(), c.watch);
        ASSERT_TRUE(finished(d.model().downloadsWatch().settled(), 10000));
        EXPECT_EQ(d.model().downloadsWatch().watching(), c.introDone && !c.checksOff);
        ASSERT_TRUE(finished(d.model().idle()));  // the mark's removal is queued with the setting writes
        EXPECT_FALSE(d.model().catalog().setting(AutoUpdate::relaunchSetting).has_value());
        delegate.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    }
}

// After a quiet relaunch the watch goes on while nobody is at the computer and
// ends once someone is back.
TEST_F(Shell, QuietRelaunchWaitsForTheUser) {
    introDone(true);
    Catalog(space.catalogPath()).setSetting(AutoUpdate::relaunchSetting, QString::number(clock.unixSeconds(), 'f', 1));
    idle = 3600;
    AppDelegate& d = launch();
    const int looked = idleLooks;
    ASSERT_TRUE(runUntil([&] { return idleLooks >= looked + 2; }));  // the watch looked twice: nobody back
    EXPECT_TRUE(d.watchingForReturn());
    idle = 5;
    EXPECT_TRUE(runUntil([&] { return !d.watchingForReturn(); }));
    EXPECT_EQ(d.mainWindow(), nullptr);
}

// One main window however often it is asked for or the program started again;
// its size, its minimum, and the frame saved when it closed, restored by the
// next run. Closing it does not quit.
TEST_F(Shell, MainWindowIsMadeOnceAndKeepsItsFrame) {
    introDone(true);
    AppDelegate& d = launch();
    QMainWindow* first = d.mainWindow();
    ASSERT_TRUE(visible(first));
    EXPECT_EQ(first->size(), QSize(1100, 680));
    EXPECT_EQ(first->minimumSize(), QSize(900, 540));
    EXPECT_EQ(first->windowTitle(), "Veskar");
    first->close();
    d.secondLaunch({});
    d.model().hooks().windows.showWindow();
    EXPECT_EQ(d.mainWindow(), first);
    EXPECT_TRUE(visible(first));
    int mainWindows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) mainWindows += w->objectName() == "mainWindow";
    EXPECT_EQ(mainWindows, 1);

    first->resize(1000, 600);
    first->close();
    EXPECT_EQ(quits, 0);
    delegate.reset();
    AppDelegate& again = launch();
    EXPECT_EQ(again.mainWindow()->size(), QSize(1000, 600));
}

// A maximised or full-screen main window put away by "Minimise" comes back
// as it went when the program shows it again (the tray, a second start, a card).
TEST_F(Shell, AMinimisedWindowComesBackAsItWent) {
    introDone(true);
    AppDelegate& d = launch();
    QMainWindow* window = d.mainWindow();
    ASSERT_TRUE(visible(window));
    const struct {
        const char* name;
        Qt::WindowState state;
    } cases[] = {{"maximised", Qt::WindowMaximized}, {"full screen", Qt::WindowFullScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->showNormal();
        window->setWindowState(c.state);
        ASSERT_EQ(window->windowState(), c.state);
        d.action("minimise")->trigger();
        ASSERT_TRUE(window->isMinimized());
        d.model().hooks().windows.showWindow();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, c.state);
    }
}

// A shell window minimised comes back when the program shows it again: the
// set-up window (the folder set-up a card asks for), the sort window (its
// global key) and the backup progress window (its menu item).
TEST_F(Shell, AMinimisedWindowComesBackWhenAskedFor) {
    introDone(false);
    AppDelegate& d = launch();
    AppModel& m = d.model();
    const struct {
        const char* name;
        std::function<void()> show;
        std::function<QWidget*()> window;
    } cases[] = {
        {"set-up", [&] { m.hooks().windows.showSetup(); }, [&] { return d.setupWindow(); }},
        {"sort", [&] { m.hooks().windows.showSort(); }, [&] { return SortWindow::existing(m); }},
        {"backup progress", [&] { m.hooks().windows.showBackupProgress(); },
         [&] { return BackupWindow::existing(m); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        QWidget* window = c.window();
        ASSERT_TRUE(visible(window));
        window->showMinimized();
        ASSERT_TRUE(window->isMinimized());
        c.show();
        EXPECT_FALSE(window->isMinimized()) << "asked for, the window stayed on the taskbar";
        EXPECT_TRUE(visible(window));
    }
}

// The set-up window is made once; its close reaches the model once, whether
// the user closed it or the model's closeSetup hook did.
TEST_F(Shell, SetupWindowTellsTheModelOfEachClose) {
    introDone(false);
    AppDelegate& d = launch();
    AppModel& m = d.model();
    int introsEnded = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::intro && !m.introFlow().intro()) ++introsEnded;
    });
    QWidget* window = d.setupWindow();
    ASSERT_TRUE(visible(window));
    EXPECT_EQ(window->windowTitle(), "Set up Veskar");
    window->close();
    EXPECT_EQ(introsEnded, 1);
    m.introFlow().startIntro(true);
    EXPECT_EQ(d.setupWindow(), window);
    EXPECT_TRUE(visible(window));
    m.hooks().windows.closeSetup();
    m.hooks().windows.closeSetup();
    EXPECT_FALSE(visible(window));
    EXPECT_EQ(introsEnded, 2);
}

// A first launch opens the set-up window at the welcome page, never blank;
// clicks through the access and drive pages reach "You're all set", whose
// "Continue" shows the planning area's two pages; the last one's "Open
// boards" ends the intro (kept as done, Downloads watched, the window closed)
// and shows the main window on the planning area, where the next start opens.
TEST_F(Shell, AFirstLaunchClicksThroughTheIntro) {
    introDone(false);
    AppDelegate& d = launch();
    AppModel& m = d.model();
    QWidget* window = d.setupWindow();
    ASSERT_TRUE(visible(window));
    const auto intro = [&] { return window->findChild<IntroView*>(); };
    const auto press = [&](QAbstractButton* b) {
        ASSERT_TRUE(b);
        QCoreApplication::processEvents();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    ASSERT_TRUE(intro());
    auto* welcome = qobject_cast<WelcomeStep*>(intro()->page());
    ASSERT_TRUE(welcome);
    press(welcome->buttons()->next());
    auto* access = qobject_cast<AccessStep*>(intro()->page());
    ASSERT_TRUE(access);
    press(access->buttons()->next());
    auto* drives = qobject_cast<DriveStep*>(intro()->page());
    ASSERT_TRUE(drives);
    EXPECT_EQ(drives->forward()->text(), "Not now");
    press(drives->forward());
    auto* allSet = qobject_cast<AllSetView*>(intro()->page());
    ASSERT_TRUE(allSet);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_FALSE(visible(d.mainWindow()));
    // The planning area's two pages follow: "Continue", then "Open boards".
    EXPECT_EQ(allSet->forward()->text(), "Continue");
    press(allSet->forward());
    auto* meet = qobject_cast<LastPage*>(intro()->page());
    ASSERT_TRUE(meet);
    ASSERT_TRUE(meet->view());
    EXPECT_EQ(meet->view()->objectName(), "meetWendlePage");
    EXPECT_TRUE(meet->view()->findChild<SampleBoard*>());
    press(meet->forward());
    auto* switching = qobject_cast<LastPage*>(intro()->page());
    ASSERT_TRUE(switching);
    ASSERT_TRUE(switching->view());
    EXPECT_EQ(switching->view()->objectName(), "switchAreasPage");
    ASSERT_TRUE(switching->done());
    EXPECT_EQ(switching->forward()->text(), "Open boards");
    press(switching->forward());
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_FALSE(visible(window));
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_TRUE(visible(d.mainWindow())) << "the intro's end leaves the main window open";
    EXPECT_EQ(d.wendle().area(), Wendle::Area::wendle);
    EXPECT_GE(d.mainWindow()->width(), 1100);
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    EXPECT_TRUE(m.downloadsWatch().watching());
    // The next start opens on the planning area, with no what's-new window.
    delegate.reset();
    AppDelegate& again = launch();
    ASSERT_TRUE(drainGuiQueue());  // the what's-new window would come on the turn after the launch
    ASSERT_TRUE(visible(again.mainWindow()));
    EXPECT_EQ(again.wendle().area(), Wendle::Area::wendle);
    EXPECT_FALSE(visible(WendleWhatsNew::window()));
}

// Two release-notes requests leave one notes window, with the second version.
TEST_F(Shell, NotesWindowShowsTheLatestRequest) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    d.model().hooks().loginAndUpdates.showUpdateNotes("1.1", {{"star", "Old", "old news"}});
    d.model().hooks().loginAndUpdates.showUpdateNotes("1.2", {{"star", "New <b>", "Faster copies"}});
    ASSERT_TRUE(drainGuiQueue());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) shown += w->objectName() == "notesWindow" && w->isVisible();
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(visible(d.notesWindow()));
    EXPECT_EQ(d.notesWindow()->windowTitle(), "What's new in Veskar");
    EXPECT_EQ(d.notesWindow()->findChild<QLabel*>("updatedTo")->text(), "UPDATED TO 1.2");
    EXPECT_EQ(d.notesWindow()->findChild<QLabel*>("noteTitle")->text(), "New <b>");
    EXPECT_EQ(d.notesWindow()->size(), QSize(420, 460));
    // Return presses "Got it", which closes the window.
    QApplication::setActiveWindow(d.notesWindow());
    QTest::keyClick(d.notesWindow(), Qt::Key_Return);
    EXPECT_FALSE(visible(d.notesWindow()));
    // Fixes only: the smaller window.
    d.model().hooks().loginAndUpdates.showUpdateNotes("1.3", {UpdateNotes::fixes()});
    EXPECT_EQ(d.notesWindow()->size(), QSize(420, 300));
}

// Menus follow the model: the backup items only with a backup drive and checks
// on; "Check for Updates…" disabled and the update hooks empty without an
// updater, and reaching the updater with one.
TEST_F(Shell, MenusFollowTheModelAndTheUpdater) {
    introDone(true);
    {
        AppDelegate& d = launch();
        EXPECT_FALSE(d.action("checkForUpdates")->isEnabled());
        EXPECT_FALSE(d.action("checkForUpdates")->isVisible());
        EXPECT_FALSE(d.action("setUpBackups")->isVisible());
        EXPECT_FALSE(d.action("backupProgress")->isVisible());
        EXPECT_FALSE(bool(d.model().hooks().loginAndUpdates.checkForUpdates));
        EXPECT_FALSE(bool(d.model().hooks().loginAndUpdates.autoUpdates));
        EXPECT_EQ(d.action("settings")->shortcut(), QKeySequence("Ctrl+,"));
        EXPECT_EQ(d.action("quit")->shortcut(), QKeySequence("Ctrl+Q"));
        delegate.reset();
    }
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "FAKE-B1", "FAKE Backup", DriveRole::backup);
    }
    QStringList calls;
    AppDelegate::Options o = options();
    o.updates = withUpdater(calls);
    AppDelegate& d = launch(std::move(o));
    EXPECT_TRUE(d.action("setUpBackups")->isVisible());
    EXPECT_TRUE(d.action("backupProgress")->isVisible());
    d.action("checkForUpdates")->trigger();
    d.model().hooks().loginAndUpdates.checkForUpdates();
    EXPECT_TRUE(d.model().hooks().loginAndUpdates.autoUpdates());
    d.model().hooks().loginAndUpdates.setAutoUpdates(false);
    EXPECT_EQ(calls, (QStringList{"checkNow", "checkNow", "setAutomatic 0"}));

    record->asleep = true;
    d.model().hooks().windows.asleepChanged(true);
    EXPECT_FALSE(d.action("setUpBackups")->isVisible());
    EXPECT_FALSE(d.action("backupProgress")->isVisible());
}

// Quitting with no copy quits at once, without asking.
TEST_F(Shell, QuitWithoutACopyQuitsAtOnce) {
    introDone(true);
    AppDelegate& d = launch();
    d.action("quit")->trigger();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(d.quitAlert(), nullptr);
}

// During a copy the alert asks: "Keep copying" changes nothing; stopping asks
// every copy to stop, also one that starts during the wait, and quits once
// none runs, polled every 0.2 s.
TEST_F(Shell, QuitDuringACopyAsksAndWaitsForTheCopyToStop) {
    introDone(true);
    AppDelegate& d = launch();
    AppModel& m = d.model();
    const WorkContext work;
    m.openCard("FAKE-C1").setCopyWork(work);
    m.openCard("FAKE-C1").setCopying({});

    d.requestQuit();
    QMessageBox* alert = d.quitAlert();
    ASSERT_TRUE(visible(alert));
    EXPECT_EQ(alert->text(), "A copy is still running");
    EXPECT_EQ(alert->informativeText(),
              "If Veskar quits now, the copy stops, and the files it hadn't finished need copying again. "
              "Nothing on the card is changed.");
    ASSERT_NE(button(alert, "Keep copying"), nullptr);
    EXPECT_EQ(static_cast<QAbstractButton*>(alert->defaultButton()), button(alert, "Keep copying"));
    d.requestQuit();
    EXPECT_EQ(d.quitAlert(), alert);  // one alert at a time

    button(alert, "Keep copying")->click();
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_FALSE(d.quitting()) << "no wait for the copies started";
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(work.stopRequested());
    EXPECT_TRUE(m.copyRunning());

    d.requestQuit();
    button(d.quitAlert(), "Stop the copy and quit")->click();
    EXPECT_TRUE(work.stopRequested());
    const int looked = d.quitLooks();
    ASSERT_TRUE(runUntil([&] { return d.quitLooks() >= looked + 2; }));  // it looked twice: the copy still ran
    EXPECT_EQ(quits, 0);
    // A copy that starts meanwhile (one asked for just before, its plan landing
    // now, or one started from a window) is stopped at the next look, not left
    // to run until the time limit cuts it off.
    const WorkContext later;
    m.openCard("FAKE-C2").setCopyWork(later);
    m.openCard("FAKE-C2").setCopying({});
    const int started = d.quitLooks();
    ASSERT_TRUE(runUntil([&] { return d.quitLooks() >= started + 1; }));
    EXPECT_TRUE(later.stopRequested()) << "the copy that started during the wait runs on";
    dropCardValue(m, "FAKE-C2", &CardSession::dropCopying);
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    const int dropped = d.quitLooks();
    ASSERT_TRUE(runUntil([&] { return quits == 1; }));
    EXPECT_EQ(d.quitLooks(), dropped + 1) << "the first look after the copy ended quits";
    EXPECT_EQ(endedNow, 0);
}

// With no one to ask (SIGTERM) the copies are stopped at once; a copy that
// never stops ends the process at the first poll past 20 seconds, not before.
TEST_F(Shell, ACopyThatNeverStopsEndsTheProcessAfterTwentySeconds) {
    introDone(true);
    AppDelegate& d = launch();
    const WorkContext work;
    d.model().openCard("FAKE-C1").setCopyWork(work);
    d.model().openCard("FAKE-C1").setCopying({});
    const Date start = clock;
    d.requestQuit(false);
    EXPECT_EQ(d.quitAlert(), nullptr);
    EXPECT_TRUE(work.stopRequested());
    clock = Date::fromUnix(start.unixSeconds() + 19.9);
    const int looked = d.quitLooks();
    ASSERT_TRUE(runUntil([&] { return d.quitLooks() >= looked + 2; }));  // two looks before the limit
    EXPECT_EQ(endedNow, 0);
    clock = Date::fromUnix(start.unixSeconds() + 20.1);
    ASSERT_TRUE(runUntil([&] { return endedNow == 1; }));
    EXPECT_EQ(quits, 0);
}

// The computer's clock set back while a copy that never stops is being
// stopped: the process still ends once the limit has passed, counted on the
// monotonic clock too.
TEST_F(Shell, AClockSetBackDoesNotHoldTheQuitPastItsLimit) {
    introDone(true);
    AppDelegate::Options o = options();
    o.quitLimitSeconds = 0.5;
    AppDelegate& d = launch(std::move(o));
    const WorkContext work;
    d.model().openCard("FAKE-C1").setCopyWork(work);
    d.model().openCard("FAKE-C1").setCopying({});
    d.requestQuit(false);
    ASSERT_TRUE(work.stopRequested());
    clock = Date::fromUnix(clock.unixSeconds() - 3600);
    EXPECT_TRUE(runUntil([&] { return endedNow == 1; })) << "the limit never came";
    EXPECT_EQ(quits, 0);
}

// The quit's time limit ends the process without the GUI thread opening the
// settings file (a stuck disk would hold it there): the window's frame it keeps
// reaches the file through the settings' own writer, waited for.
TEST_F(Shell, TheQuitLimitLeavesTheSettingsFileToItsWriter) {
    introDone(true);
    AppDelegate& d = launch();
    d.showMainWindow();
    ASSERT_TRUE(runUntil([&] { return d.mainWindow() && d.mainWindow()->isVisible(); }));
    // The settings held in memory, their writes going to a file of their own.
    const QString kept = settingsDir.filePath("held.conf");
    ProgramSettings::hold({{}, kept});
    // The program's settings file changed behind its back, as another program
    // may leave it: whoever looks at it now reads it.
    const QString file = QSettings().fileName();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[elsewhere]\nchanged=true\n");
    }
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    const auto closeWatch = qScopeGuard([opens] { ::close(opens); });
    ASSERT_GE(::inotify_add_watch(opens, QFile::encodeName(file).constData(), IN_OPEN | IN_ACCESS), 0);

    d.model().openCard("FAKE-C1").setCopying({});
    const Date start = clock;
    d.requestQuit(false);
    clock = Date::fromUnix(start.unixSeconds() + 20.1);
    EXPECT_TRUE(runUntil([&] { return endedNow == 1; }));
    char events[4096];
    const ssize_t told = ::read(opens, events, sizeof events);
    ProgramSettings::release();  // the fixture's tear-down lets go as well, should the test end before
    EXPECT_LT(told, 1) << "the settings file was opened on the way out";
    EXPECT_TRUE(QSettings(kept, QSettings::IniFormat).contains("veskar main window/geometry"));
}

// The quit's time limit waits for the catalog settings still to be written
// (a backup queued just before) before the process ends: a write held until
// the end is under way is stored by then.
TEST_F(Shell, TheQuitLimitWaitsForTheQueuedBackupsToBeSaved) {
    introDone(true);
    bool storedAtEnd = false;
    // The setting writes are held until the end's last step has begun; the
    // queue's save waits behind them.
    const auto goOn = std::make_shared<Latch>();
    const std::unique_ptr<Latch, void (*)(Latch*)> opened(goOn.get(), [](Latch* l) { l->open(); });
    AppDelegate::Options o = options();
    o.endingSettingWrites = [goOn] { goOn->open(); };
    // Waited for as long as a loaded machine needs: the wait itself is what is tested.
    o.settingWritesLimitMs = 60000;
    o.endNow = [&] {
        ++endedNow;
        Catalog stored(space.catalogPath());
        storedAtEnd = ModelSettings::read(stored, BackupRunner::jobsKey).has_value();
    };
    AppDelegate& d = launch(std::move(o));
    AppModel& model = d.model();
    ASSERT_TRUE(finished(model.idle()));

    model.writeSettingsLater([goOn](Catalog&) { goOn->wait(60000); });
    model.backupRunner().start(BackupJob{.id = QUuid::createUuid(), .working = "W", .backup = "B",
                                         .folders = {"2025/A"}, .label = "A"},
                               false);
    ASSERT_EQ(model.backupRunner().jobs().size(), 1u);

    model.openCard("FAKE-C1").setCopying({});
    const Date start = clock;
    d.requestQuit(false);
    clock = Date::fromUnix(start.unixSeconds() + 20.1);
    ASSERT_TRUE(runUntil([&] { return endedNow == 1; }));
    EXPECT_TRUE(goOn->isOpen());
    EXPECT_TRUE(storedAtEnd) << "the queued backup was not stored when the process ended";
}

// The updater's delegate: a relaunch waits for the copy to end; a ready update
// waits while the user works or a window is open and installs at a quiet
// moment, leaving the mark first and taking it back when the install fails;
// the test switches install at once only both together.
TEST_F(Shell, UpdatesWaitForAQuietMoment) {
    QStringList calls;
    AppDelegate& d = launchAtLogin(withUpdater(calls));
    UpdaterDelegate& u = d.updates().delegate;
    AppModel& m = d.model();
    // The delegate's looks counted, so each wait ends on two looks that found no reason to go on.
    const auto looks = std::make_shared<int>(0);
    u.isCopying = [looks, isCopying = u.isCopying] {
        ++*looks;
        return isCopying();
    };
    u.isQuietMoment = [looks, isQuiet = u.isQuietMoment](std::function<void(bool)> answer) {
        ++*looks;
        isQuiet(std::move(answer));
    };
    const auto twoLooks = [looks] {
        const int from = *looks;
        return runUntil([&] { return *looks >= from + 2; });
    };

    int relaunched = 0;
    EXPECT_FALSE(u.postponeRelaunch([&] { ++relaunched; }));
    m.openCard("FAKE-C1").setCopying({});
    EXPECT_TRUE(u.postponeRelaunch([&] { ++relaunched; }));
    ASSERT_TRUE(twoLooks());
    EXPECT_EQ(relaunched, 0);
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    EXPECT_TRUE(runUntil([&] { return relaunched == 1; }));

    const QuietInstallsInTestMode testMode;
    int installs = 0;
    idle = 100;  // someone is at the computer
    u.installOnQuit([&] {
        ++installs;
        return true;
    });
    ASSERT_TRUE(twoLooks());
    EXPECT_EQ(installs, 0);
    idle = 3600;
    d.showMainWindow();  // a window open
    ASSERT_TRUE(twoLooks());
    EXPECT_EQ(installs, 0);
    EXPECT_FALSE(m.catalog().setting(AutoUpdate::relaunchSetting).has_value());
    d.mainWindow()->close();
    ASSERT_TRUE(runUntil([&] { return installs == 1; }));
    EXPECT_TRUE(m.catalog().setting(AutoUpdate::relaunchSetting).has_value());
    EXPECT_FALSE(u.waitingForQuiet());

    // An install that fails takes its mark back: the next start is not the
    // relaunch after an update.
    ASSERT_TRUE(finished(m.quietUpdates().unmarkQuietRelaunch()));
    std::optional<QString> markAtInstall;
    u.installOnQuit([&] {
        ++installs;
        markAtInstall = m.catalog().setting(AutoUpdate::relaunchSetting);
        return false;
    });
    ASSERT_TRUE(runUntil([&] { return installs == 2; }));
    EXPECT_TRUE(markAtInstall.has_value()) << "the mark was not on disk before the install";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.catalog().setting(AutoUpdate::relaunchSetting).has_value()) << "a failed install left its mark";

    EnvironmentValue both("VeskarTestInstallAtOnce", "true");
    idle = 0;
    u.installOnQuit([&] {
        ++installs;
        return true;
    });
    EXPECT_EQ(installs, 3);
}

// A window minimised counts as open for the quiet install; one closed while
// minimised (from the taskbar) does not, though it keeps its minimised state.
TEST_F(Shell, AWindowClosedWhileMinimisedIsNotOpen) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    ASSERT_TRUE(drainGuiQueue());
    ASSERT_FALSE(AppDelegate::anyWindowOpen());
    d.showMainWindow();
    d.mainWindow()->showMinimized();
    EXPECT_TRUE(AppDelegate::anyWindowOpen());
    d.mainWindow()->close();
    ASSERT_TRUE(d.mainWindow()->isMinimized());
    EXPECT_FALSE(AppDelegate::anyWindowOpen()) << "a closed window holds every quiet install back";
}

// A newer update notice replaces the wait of an older one even once that wait
// found its quiet moment and waits for the mark's write: only the newer update
// installs, and the older one never does, even when its write ends later.
TEST_F(Shell, ANewerUpdateNoticeReplacesAnInstallWaitingForItsMark) {
    QStringList calls;
    AppDelegate& d = launchAtLogin(withUpdater(calls));
    UpdaterDelegate& u = d.updates().delegate;
    const QuietInstallsInTestMode testMode;
    idle = 3600;
    HeldJob firstMark;
    int marks = 0;
    holdFirstMark(u, firstMark, marks);
    int older = 0, newer = 0;
    u.installOnQuit([&] {
        ++older;
        return true;
    });
    ASSERT_TRUE(runUntil([&] { return marks == 1; }));
    u.installOnQuit([&] {
        ++newer;
        return true;
    });
    ASSERT_TRUE(runUntil([&] { return newer == 1; }));
    firstMark.release();
    ASSERT_TRUE(finished(d.model().idle()));
    drained();
    EXPECT_EQ(older, 0) << "an install a newer notice replaced went in";
    EXPECT_EQ(newer, 1);
}

// A copy that starts once the quiet moment was found, while the mark is on its
// way to disk, holds the install back: it goes in at the next quiet moment,
// after the copy, and the mark is on disk for it.
TEST_F(Shell, ACopyStartedWhileTheMarkIsWrittenHoldsTheInstallBack) {
    QStringList calls;
    AppDelegate& d = launchAtLogin(withUpdater(calls));
    UpdaterDelegate& u = d.updates().delegate;
    AppModel& m = d.model();
    const QuietInstallsInTestMode testMode;
    idle = 3600;
    HeldJob firstMark;
    int marks = 0;
    holdFirstMark(u, firstMark, marks);
    int installs = 0;
    bool copyingAtInstall = false;
    std::optional<QString> markAtInstall;
    u.installOnQuit([&] {
        ++installs;
        copyingAtInstall = m.copyRunning();
        markAtInstall = m.catalog().setting(AutoUpdate::relaunchSetting);
        return true;
    });
    ASSERT_TRUE(runUntil([&] { return marks == 1; }));
    m.openCard("FAKE-C1").setCopying({});
    firstMark.release();
    ASSERT_TRUE(finished(m.idle()));
    drained();
    EXPECT_EQ(installs, 0) << "the update installed while a copy ran";
    dropCardValue(m, "FAKE-C1", &CardSession::dropCopying);
    ASSERT_TRUE(runUntil([&] { return installs == 1; }));
    EXPECT_FALSE(copyingAtInstall);
    EXPECT_TRUE(markAtInstall.has_value()) << "the mark was not on disk before the install";
}

// A click on a card's notification selects the card and shows the main window.
TEST_F(Shell, NotificationClickShowsTheCard) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    d.model().hooks().notifications.notify("Card checked", "Safe to format", "FAKE-C1");
    ASSERT_TRUE(runUntil([&] { return server.shown().size() == 1u; }));  // posted without waiting
    server.click(server.shown()[0].id);
    ASSERT_TRUE(runUntil([&] { return visible(d.mainWindow()); }));
    EXPECT_EQ(d.model().selection(), std::optional<QString>("FAKE-C1"));
    delegate.reset();
    server.stop();
}

// A later start hands its arguments over: the keys' actions, or the main window.
TEST_F(Shell, SecondLaunchActsInTheRunningProgram) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    d.secondLaunch({"--sort"});
    EXPECT_TRUE(d.model().sorting().state().has_value()) << "the sort window's state is open";
    EXPECT_EQ(d.mainWindow(), nullptr);
    d.secondLaunch({"--login"});
    EXPECT_EQ(d.mainWindow(), nullptr);
    d.secondLaunch({});
    EXPECT_TRUE(visible(d.mainWindow()));
}

// A first start for one of the keys' actions (the desktop's shortcut where the
// program holds no global keys) does that action, as a later start would.
TEST_F(Shell, AFirstStartForAKeysActionDoesIt) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--sort"});
    EXPECT_TRUE(d.model().sorting().state().has_value()) << "the sort window's state is open";
    EXPECT_EQ(d.mainWindow(), nullptr);
}
