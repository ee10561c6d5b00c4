// The checks-off notice and the header's switch over a real model: the
// switch's state, tip and refusals as a table, and the notice in the main
// window switching checks on again.
#include "Appearance.h"
#include "Application.h"
#include "BackupRunnerProbe.h"
#include "FocusRing.h"
#include "Harness.h"
#include "Screenshots/LayoutCheck.h"

#include "VeskarModel/ChecksOff.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/ChecksOff/ChecksSwitchButton.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MainWindow/HeaderBar.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class ChecksOffViews : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        canSleep = true;
    }
};

TEST_F(ChecksOffViews, TheSwitchFollowsTheModeAndRefusesWhileWriting) {
    const struct {
        const char* name;
        std::function<void(AppModel&)> set;
        QString tip, value;
        bool enabled;
    } cases[] = {
        {"on, idle", [](AppModel&) {}, ChecksSwitchButton::onTip, "On", true},
        {"off", [](AppModel& m) { m.checksOff().setChecks(false); }, ChecksSwitchButton::offTip, "Off", true},
        {"on, card copy", [](AppModel& m) { m.openCard("C1").setCopying({}); cardSays(m, "C1", CardPart::copying); },
         ChecksSwitchButton::copyingTip, "On", false},
        {"on, backup",
         [](AppModel& m) {
             BackupRunnerProbe::progress(m.backupRunner())["B1"] = {};
             BackupRunnerProbe::announce(m.backupRunner(), BackupRunner::Field::progress);
         },
         ChecksSwitchButton::copyingTip, "On", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        ChecksSwitchButton button(m);
        button.show();
        c.set(m);
        EXPECT_EQ(button.toolTip(), Look::plainTip(c.tip));
        EXPECT_EQ(button.accessibleDescription(), c.value);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        const bool wasOff = m.asleep();
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(m.asleep(), c.enabled ? !wasOff : wasOff);
        clearCardValues(m, &CardSession::dropCopying);
        BackupRunnerProbe::progress(m.backupRunner()).clear();
        release();
    }
}

// Reached by Tab, the switch shows that it has the keyboard (Space switches
// every check off).
TEST_F(ChecksOffViews, TheSwitchReachedByTabShowsAFocusRing) {
    AppModel& m = start();
    {
        ChecksSwitchButton button(m);
        EXPECT_TRUE(ringShowsOnTab(&button));
    }
    release();
}

// The header shows one switch: the checks switch where checks can be
// switched off, else the backup-checks switch. Off, the main window shows the
// notice, whose button switches checks on again.
TEST_F(ChecksOffViews, TheNoticeReplacesThePageAndSwitchesOn) {
    AsleepView::install();
    canSleep = false;
    {
        AppModel& plainModel = start();
        MainView plain(plainModel);
        EXPECT_EQ(plain.findChild<ChecksSwitchButton*>(), nullptr);
        EXPECT_NE(plain.findChild<BackupChecksButton*>(), nullptr);
    }
    release();
    canSleep = true;
    AppModel& m = start();
    MainView view(m);
    view.resize(900, 600);
    view.show();
    auto* header = view.findChild<ChecksSwitchButton*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(view.findChild<BackupChecksButton*>(), nullptr) << "not beside the checks switch";
    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_TRUE(m.asleep());
    auto* notice = qobject_cast<AsleepView*>(view.page());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->findChild<QLabel*>("asleepTitle")->text(), "Veskar checks are off");
    EXPECT_EQ(notice->findChild<QLabel*>("asleepDetail")->text(),
              "Veskar isn't checking cards or drives, copying footage or sorting downloads, and its system tray icon "
              "is hidden. Nothing on your drives has changed.");
    // The whole sentence shows at the window's smallest size.
    view.resize(900, 540);
    QCoreApplication::processEvents();
    EXPECT_EQ(LayoutCheck::problems(*notice), QStringList());
    QTest::mouseClick(notice->switchOnButton(), Qt::LeftButton);
    EXPECT_FALSE(m.asleep());
    EXPECT_EQ(qobject_cast<AsleepView*>(view.page()), nullptr);
    EXPECT_EQ(header->toolTip(), Look::plainTip(ChecksSwitchButton::onTip));
}

// The notice's moon is drawn in the secondary ink of the appearance in force,
// also after the desktop turns dark and back while the notice shows.
TEST_F(ChecksOffViews, TheMoonFollowsTheAppearance) {
    AppModel& m = start();
    QWidget holder;
    const QPalette light = lightAppearance();
    const QPalette dark = darkAppearance();
    holder.setPalette(light);
    auto* notice = new AsleepView(m, &holder);
    holder.show();
    const QLabel* moon = notice->findChild<QLabel*>("moon");
    ASSERT_NE(moon, nullptr);
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        EXPECT_EQ(symbolInk(moon).rgb(), palette->color(QPalette::WindowText).rgb())
            << (palette == &dark ? "in dark" : "in light");
    }
}

}  // namespace
