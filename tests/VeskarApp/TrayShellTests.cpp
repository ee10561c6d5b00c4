// The shell and its tray item: shown from launch, a click opens the popover
// and a card needing the user shows it unactivated; without a tray a launch
// at login shows the window, as a card needing the user does; the model's
// prompt hooks drop and put away the nudge, which reads the model's prompt and
// answers it; where no nudge can be placed the prompt is a notification.
#include "ShellFixture.h"

#include "Support/FakeNotifications.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>

namespace {

bool shown(const QWidget* w) { return w && w->isVisible(); }

TEST_F(Shell, TrayItemAtLaunchAndItsClick) {
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    ASSERT_NE(d.menuBar(), nullptr);
    ASSERT_NE(d.menuBar()->item(), nullptr);
    EXPECT_TRUE(tray->visible);
    EXPECT_EQ(tray->toolTip, "Veskar");
    EXPECT_EQ(tray->icons.size(), 1u);
    EXPECT_FALSE(shown(d.mainWindow()));
    // A click opens the popover, a second one closes it; the window stays away.
    ASSERT_NE(d.trayPopover(), nullptr);
    d.menuBar()->item()->activated();
    EXPECT_TRUE(d.trayPopover()->isShown());
    EXPECT_TRUE(d.model().popover().shown());
    d.menuBar()->item()->activated();
    EXPECT_FALSE(d.trayPopover()->isShown());
    EXPECT_FALSE(d.model().popover().shown());
    EXPECT_FALSE(shown(d.mainWindow()));
    // A card that needs the user shows it again, never activated.
    d.model().hooks().windows.needsAttention("CARD");
    EXPECT_TRUE(d.trayPopover()->isShown());
    EXPECT_TRUE(d.trayPopover()->popover()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(shown(d.mainWindow()));
}

TEST_F(Shell, WithoutATrayALoginLaunchShowsTheWindow) {
    introDone(true);
    AppDelegate::Options o = options({"veskar", "--login"});
    o.statusItem = [](auto, auto, auto) { return std::unique_ptr<StatusItem>(); };
    AppDelegate& d = launch(std::move(o));
    EXPECT_EQ(d.menuBar()->item(), nullptr);
    EXPECT_EQ(d.trayPopover(), nullptr);
    EXPECT_TRUE(shown(d.mainWindow()));
    // A card that needs the user raises the window instead.
    d.mainWindow()->hide();
    d.model().hooks().windows.needsAttention("CARD");
    EXPECT_TRUE(shown(d.mainWindow()));
}

TEST_F(Shell, PromptHooksDropAndPutAwayTheNudge) {
    introDone(true);
    AppDelegate& d = launch();
    d.model().hooks().windows.hideSortPrompt(false);  // before any prompt: nothing
    EXPECT_EQ(d.menuBar()->prompt(), nullptr);
    d.model().hooks().windows.showSortPrompt();
    OrbNudgePanel* nudge = d.menuBar()->prompt();
    ASSERT_NE(nudge, nullptr);
    EXPECT_TRUE(nudge->isVisible());
    EXPECT_EQ(nudge->phase(), OrbNudgePanel::Phase::floating);
    d.model().hooks().windows.hideSortPrompt(true);
    EXPECT_EQ(nudge->phase(), OrbNudgePanel::Phase::opening);
    ASSERT_TRUE(runUntil([&] { return !nudge->isVisible(); }, 30000));
}

// A download arriving in the watched Downloads drops the nudge, named after
// the model's prompt; the pointer on the orb holds the prompt, leaving it
// starts the shorter timer again; a second arrival renames it; a click on the
// orb opens the sort window with both downloads ticked.
TEST_F(Shell, TheNudgeReadsAndAnswersTheModelsPrompt) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 32);
    REQUIRE_VOLUME(work);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    introDone(true);
    AppDelegate& d = launch({"veskar", "--login"});
    AppModel& m = d.model();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    ASSERT_TRUE(m.downloadsWatch().watching());
    m.sortSettings().setPromptSeconds(60);
    const QString downloads = *m.sorting().folder(SortDownloads::Source::downloads);
    const auto arrive = [&](const QString& name) { writeFinishedDownload(downloads + "/" + name); };

    ASSERT_NO_FATAL_FAILURE(arrive("song.wav"));
    ASSERT_TRUE(runUntil([&] { return d.menuBar()->prompt() && d.menuBar()->prompt()->isVisible(); }, 30000));
    OrbNudgePanel& nudge = *d.menuBar()->prompt();
    EXPECT_EQ(nudge.accessibleName(), "New track. Click to move it to a project.");

    nudge.setHovered(true);
    EXPECT_TRUE(m.downloadsWatch().hovering());
    EXPECT_FALSE(m.downloadsWatch().timerRunning());
    nudge.setHovered(false);
    EXPECT_FALSE(m.downloadsWatch().hovering());
    EXPECT_TRUE(m.downloadsWatch().timerRunning());

    ASSERT_NO_FATAL_FAILURE(arrive("take.wav"));
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt() && m.downloadsWatch().prompt()->size() == 2; }, 30000));
    EXPECT_EQ(nudge.accessibleName(), "2 new downloads. Click to move them to a project.");

    QTest::mouseClick(&nudge, Qt::LeftButton, {}, NudgeMotion::orbRect().center());
    EXPECT_EQ(nudge.phase(), OrbNudgePanel::Phase::opening);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    ASSERT_TRUE(finished(m.sorting().settled(), 30000));
    ASSERT_TRUE(m.sorting().state());
    EXPECT_EQ(m.sorting().state()->picked, (QSet<QString>{downloads + "/song.wav", downloads + "/take.wav"}));
}

// Where no nudge can be placed, the prompt is one notification: the program
// launched that way over a working drive, and one download finished in the
// watched Downloads with a prompt lasting `promptSeconds`.
class PromptNotification : public Shell {
protected:
    void TearDown() override {
        delegate.reset();
        server.stop();
        Shell::TearDown();
    }

    // The notification the prompt showed; `song` is the download it offers.
    void promptFor(double promptSeconds) {
        ASSERT_TRUE(server.start());
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 32);
        REQUIRE_VOLUME(*work);
        {
            Catalog c(space.catalogPath());
            catalogueVolume(c, work->mountPoint(), DriveRole::working);
        }
        introDone(true);
        AppDelegate::Options o = options({"veskar", "--login"});
        o.promptAsNotification = true;
        d = &launch(std::move(o));
        AppModel& m = d->model();
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        ASSERT_TRUE(m.downloadsWatch().watching());
        m.sortSettings().setPromptSeconds(promptSeconds);
        song = *m.sorting().folder(SortDownloads::Source::downloads) + "/song.wav";
        ASSERT_NO_FATAL_FAILURE(writeFinishedDownload(song));
        ASSERT_TRUE(runUntil([&] { return !server.shown().empty(); }, 30000));
        ASSERT_EQ(server.shown().size(), 1u);
        note = server.shown().front();
        ASSERT_TRUE(m.downloadsWatch().prompt());
    }

    bool closedOnTheServer(uint id) const {
        const std::vector<uint> closed = server.closed();
        return std::find(closed.begin(), closed.end(), id) != closed.end();
    }

    FakeNotifications server{false};
    std::unique_ptr<MountedVolume> work;
    AppDelegate* d = nullptr;
    QString song;
    FakeNotifications::Shown note;
};

// The notification has the prompt's title and a "Sort" action; choosing it
// opens the sort window with the download ticked and withdraws the
// notification. No nudge drops.
TEST_F(PromptNotification, ItsSortActionOpensTheSortWindow) {
    ASSERT_NO_FATAL_FAILURE(promptFor(60));
    if (IsSkipped()) return;
    AppModel& m = d->model();
    ASSERT_TRUE(m.downloadsWatch().promptText());
    EXPECT_EQ(note.summary, m.downloadsWatch().promptText()->title);
    EXPECT_FALSE(note.summary.isEmpty());
    ASSERT_EQ(note.actions.size(), 4);
    EXPECT_EQ(note.actions[3], "Sort");
    EXPECT_EQ(d->menuBar()->prompt(), nullptr);

    server.choose(note.id, note.actions[2]);
    ASSERT_TRUE(runUntil([&] { return !m.downloadsWatch().prompt(); }, 30000));
    ASSERT_TRUE(finished(m.sorting().settled(), 30000));
    ASSERT_TRUE(m.sorting().state());
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{song});
    EXPECT_TRUE(runUntil([&] { return closedOnTheServer(note.id); }));
    EXPECT_EQ(d->menuBar()->prompt(), nullptr);
}

// Put away in the server's list, the notification answers the prompt "not
// now" at once, long before the prompt's time would run out: nothing opens.
TEST_F(PromptNotification, PutAwayOnTheServerItIsNotNow) {
    ASSERT_NO_FATAL_FAILURE(promptFor(3600));
    if (IsSkipped()) return;
    AppModel& m = d->model();
    ASSERT_TRUE(m.downloadsWatch().timerRunning());
    server.dismiss(note.id);
    ASSERT_TRUE(runUntil([&] { return !m.downloadsWatch().prompt(); }, 30000));
    EXPECT_FALSE(m.downloadsWatch().timerRunning());
    EXPECT_FALSE(m.sorting().state());
}

}  // namespace
