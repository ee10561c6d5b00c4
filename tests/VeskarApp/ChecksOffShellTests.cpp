// Checks off in the running program, end to end: with a card plugged in and
// the intro, the tray popover and the new-downloads nudge open, the header's
// switch closes all three, hides the tray item, clears the selection, lets the
// global keys go and keeps the mode; a volume mounted meanwhile only gets its
// plug-in note; the notice's button brings the card and the tray item back.
#include "ShellFixture.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/ChecksOff/ChecksSwitchButton.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

namespace {

class ChecksOffShell : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // The program itself lets checks be switched off.
        canSleep = false;
    }
};

TEST_F(ChecksOffShell, TheHeaderSwitchQuietsTheProgramAndTheNoticeWakesIt) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    ASSERT_TRUE(QDir().mkpath(card.mountPoint() + "/DCIM/100CANON"));
    {
        QFile f(card.mountPoint() + "/DCIM/100CANON/IMG_0001.JPG");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // A working drive, so that a new download is offered for sorting.
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 32);
    REQUIRE_VOLUME(work);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    introDone(true);
    AppDelegate::Options o = options();
    auto volumeEvents = std::make_unique<VolumeEvents>();
    QPointer<VolumeEvents> volumes = volumeEvents.get();
    o.model.events = std::move(volumeEvents);
    AppDelegate& d = launch(std::move(o));
    AppModel& m = d.model();
    ASSERT_TRUE(runUntil([&] { return (m.plugged(card.uuid) && m.plugged(card.uuid)->mount()) || m.cards().values(&CardSession::check1).contains(card.uuid); }));
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    ASSERT_TRUE(m.downloadsWatch().watching());
    m.sortSettings().setPromptSeconds(60);
    ASSERT_NO_FATAL_FAILURE(writeFinishedDownload(*m.sorting().folder(SortDownloads::Source::downloads) + "/song.wav"));
    ASSERT_TRUE(runUntil([&] { return d.menuBar()->prompt() && d.menuBar()->prompt()->isVisible(); }));
    OrbNudgePanel* nudge = d.menuBar()->prompt();
    ASSERT_TRUE(m.downloadsWatch().prompt());
    m.setSelection(card.uuid);
    m.introFlow().startIntro(true);
    ASSERT_TRUE(d.setupWindow() && d.setupWindow()->isVisible());
    ASSERT_NE(d.trayPopover(), nullptr);
    d.trayPopover()->show(false);
    ASSERT_TRUE(d.trayPopover()->isShown());
    ASSERT_TRUE(m.popover().shown());
    ASSERT_TRUE(nudge->isVisible());
    ASSERT_TRUE(tray->visible);
    ASSERT_TRUE(d.hotKeys()->on());

    auto* header = d.mainWindow()->findChild<ChecksSwitchButton*>();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(runUntil([&] { return header->isEnabled(); }));
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(m.asleep());
    EXPECT_TRUE(runUntil([&] { return m.catalog().setting("checks.asleep") == std::optional<QString>("on"); }));
    EXPECT_FALSE(d.setupWindow()->isVisible());
    EXPECT_FALSE(m.introFlow().intro().has_value());
    EXPECT_EQ(m.selection(), std::nullopt);
    EXPECT_FALSE(d.hotKeys()->on());
    EXPECT_TRUE(runUntil([&] { return !d.trayPopover()->isShown(); }));
    EXPECT_FALSE(m.popover().shown());
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_FALSE(m.downloadsWatch().watching());
    EXPECT_TRUE(runUntil([&] { return !nudge->isVisible(); }, 2000));
    EXPECT_TRUE(runUntil([&] { return !tray->visible; }));
    auto* notice = d.mainWindow()->findChild<AsleepView*>();
    ASSERT_NE(notice, nullptr);

    MountedVolume late(space.volumeRoot(), "FAKE-LATE");
    REQUIRE_VOLUME(late);
    ASSERT_NE(volumes, nullptr);
    emit volumes->mounted(late.mountPoint());
    EXPECT_TRUE(runUntil([&] {
        const QStringList notes = PlugInNotes::all(m.catalog());
        return !notes.isEmpty() && notes.last().contains("FAKE-LATE") && notes.last().contains("not looked at");
    }));
    EXPECT_FALSE(m.roleQuestions().asked().has_value());

    QTest::mouseClick(notice->switchOnButton(), Qt::LeftButton);
    EXPECT_FALSE(m.asleep());
    EXPECT_TRUE(runUntil([&] { return m.catalog().setting("checks.asleep") == std::nullopt; }));
    EXPECT_TRUE(d.hotKeys()->on());
    EXPECT_TRUE(runUntil([&] { return tray->visible; }));
    EXPECT_TRUE(runUntil([&] { return (m.plugged(card.uuid) && m.plugged(card.uuid)->mount()) || m.cards().values(&CardSession::check1).contains(card.uuid); }));
    // Waking reads every volume again: on a loaded machine that takes a while.
    ASSERT_TRUE(finished(m.idle()));
}

}  // namespace
