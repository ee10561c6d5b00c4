// The tray item following the model: one refresh after a burst of changes,
// nothing redrawn for an equal rounded state, the pop only on turning backed,
// hidden while checks are off; the real tray item's texts and menu.
#include "Application.h"
#include "Harness.h"
#include "RecordingStatusItem.h"

#include "Support/FakePortalSettings.h"
#include "VeskarUI/Kit/DesktopLook.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarUI/MenuBar/MenuBarIcon.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TrayItem : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        made.reset();
        ModelFixture::TearDown();
    }

    MenuBarController& controller(AppModel& m) {
        auto item = std::make_unique<RecordingStatusItem>(tray);
        made = std::make_unique<MenuBarController>(m, std::move(item), NudgePrompt{}, &light);
        return *made;
    }

    // One plugged-in card whose copy is at `done` of 100 bytes.
    void copyAt(AppModel& m, int64_t done) {
        VerifiedCopy::Progress p;
        p.bytesDone = done;
        p.bytesTotal = 100;
        m.openCard("CARD").setCopying(p);
        cardSays(m, "CARD", CardPart::copying);
    }

    void plugCard(AppModel& m) {
        StandInDrives::records(m) = {CatalogRows::drive("CARD", "Card", DriveRole::card)};
        StandInDrives::mounts(m) = {{"CARD", "/media/CARD"}};
    }

    void greenCard(AppModel& m) {
        dropCardValue(m, "CARD", &CardSession::dropCopying);
        Check1Result r;
        r.cardUUID = "CARD";
        r.targetPluggedIn = true;
        Check1Result::File f;
        f.path = "DCIM/A.MOV";
        f.status = Status::green;
        r.files.push_back(f);
        setCheck(m, "CARD", r);
        cardSays(m, "CARD", CardPart::copying);
    }

    std::shared_ptr<StatusRecord> tray = std::make_shared<StatusRecord>();
    // A desktop that asks nobody: a light panel.
    DesktopLook light{QDBusConnection(QStringLiteral("no bus")), QString()};
    std::unique_ptr<MenuBarController> made;
};

TEST_F(TrayItem, FollowsTheCardsRefreshingOnceABurst) {
    AppModel& m = start();
    plugCard(m);
    MenuBarController& c = controller(m);
    ASSERT_EQ(tray->icons.size(), 1u);  // the first state, drawn at once, without a pop
    EXPECT_TRUE(tray->visible);
    EXPECT_EQ(tray->toolTip, "Veskar");

    // A burst of changes: one refresh on the next turn.
    for (int done : {10, 11, 12, 13, 14}) copyAt(m, done);
    EXPECT_EQ(tray->icons.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return tray->icons.size() == 2; }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(tray->icons.size(), 2u);
    EXPECT_EQ(c.shown(), MenuBarState::progress(0.15));
    EXPECT_EQ(tray->toolTip, "Checking… 15%");
    EXPECT_EQ(tray->spokenLabel, "Veskar: checking a card");

    // 15.5 % rounds to the same step: nothing is drawn.
    copyAt(m, 15);
    copyAt(m, 16);
    ASSERT_TRUE(drained());  // the refresh comes on the next turn
    EXPECT_EQ(tray->icons.size(), 2u);

    // Backed: the pop plays, a dozen pictures growing past full size and back.
    greenCard(m);
    ASSERT_TRUE(runUntil([&] { return tray->icons.size() == 2u + 1 + MenuBarIcon::popFrames; }));
    const QTimer* pop = c.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->isActive()) << "the pop has ended";
    ASSERT_TRUE(drained());
    EXPECT_EQ(tray->icons.size(), 2u + 1 + MenuBarIcon::popFrames);
    EXPECT_EQ(tray->toolTip, "Backed up");
    // The last picture is the plain green dot.
    const QImage settled = MenuBarIcon::trayIcon(MenuBarState::backed(), false).pixmap(22, 22).toImage();
    EXPECT_EQ(tray->icons.back(), settled);
    EXPECT_NE(tray->icons[2], settled);  // the first is the small mark
}

TEST_F(TrayItem, PopsOnlyOnTurningBackedAndHidesWhileChecksAreOff) {
    AppModel& m = start();
    plugCard(m);
    greenCard(m);
    controller(m);
    ASSERT_TRUE(drained());
    EXPECT_EQ(tray->icons.size(), 1u);  // backed from the start: no pop

    record->asleep = true;
    m.standInChanged(AppModel::Field::drives);
    ASSERT_TRUE(runUntil([&] { return !tray->visible; }));
    record->asleep = false;
    m.standInChanged(AppModel::Field::drives);
    ASSERT_TRUE(runUntil([&] { return tray->visible; }));
    EXPECT_EQ(tray->icons.size(), 1u);  // the state never changed
}

// The portal answers late: the first glyph is black (a light panel, drawn at
// once), and the portal's dark scheme, when it lands, draws it again in white.
TEST_F(TrayItem, TheGlyphTurnsWhiteWhenTheDesktopSaysItsPanelIsDark) {
    FakePortalSettings portal({{{"org.freedesktop.appearance", "color-scheme"}, QVariant(1u)}}, true);
    ASSERT_TRUE(portal.start());
    AppModel& m = start();
    plugCard(m);
    greenCard(m);
    DesktopLook look(QDBusConnection::sessionBus(), "KDE");
    MenuBarController c(m, std::make_unique<RecordingStatusItem>(tray), NudgePrompt{}, &look);
    const auto drawn = [](bool white) { return MenuBarIcon::trayIcon(MenuBarState::backed(), white).pixmap(22, 22).toImage(); };
    ASSERT_EQ(tray->icons.size(), 1u);
    EXPECT_EQ(tray->icons.back(), drawn(false));
    ASSERT_TRUE(runUntil([&] { return portal.asked() == 2; }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(tray->icons.size(), 1u) << "nothing changes while the portal holds its answers";

    portal.answerHeld();
    ASSERT_TRUE(runUntil([&] { return look.settled(); }));
    ASSERT_TRUE(drained());
    ASSERT_EQ(tray->icons.size(), 2u);
    EXPECT_EQ(tray->icons.back(), drawn(true));
}

// The desktop turning dark while the program runs (the user's switch, a
// theme that follows the time of day): the glyph is drawn again in white, and
// in black again when it turns light. A scheme that keeps the panel light
// (2, prefers light) draws nothing.
TEST_F(TrayItem, TheGlyphFollowsTheDesktopTurningDarkAndLightAgain) {
    const FakePortalSettings::Key scheme{"org.freedesktop.appearance", "color-scheme"};
    FakePortalSettings portal({{scheme, QVariant(0u)}});
    ASSERT_TRUE(portal.start());
    AppModel& m = start();
    plugCard(m);
    greenCard(m);
    DesktopLook look(QDBusConnection::sessionBus(), "KDE");
    ASSERT_TRUE(runUntil([&] { return look.settled(); }));
    MenuBarController c(m, std::make_unique<RecordingStatusItem>(tray), NudgePrompt{}, &look);
    const auto drawn = [](bool white) { return MenuBarIcon::trayIcon(MenuBarState::backed(), white).pixmap(22, 22).toImage(); };
    ASSERT_EQ(tray->icons.size(), 1u);
    EXPECT_EQ(tray->icons.back(), drawn(false));

    portal.announce(scheme.first, scheme.second, 1u);
    ASSERT_TRUE(runUntil([&] { return tray->icons.size() == 2; })) << "the glyph is never drawn again";
    EXPECT_EQ(tray->icons.back(), drawn(true));
    EXPECT_TRUE(look.darkPanel());

    portal.announce(scheme.first, scheme.second, 0u);
    ASSERT_TRUE(runUntil([&] { return tray->icons.size() == 3; }));
    EXPECT_EQ(tray->icons.back(), drawn(false));

    // Signals come in the order sent: once the dark one is drawn, the light
    // one before it has been heard, and drew nothing.
    portal.announce(scheme.first, scheme.second, 2u);
    portal.announce(scheme.first, scheme.second, 1u);
    ASSERT_TRUE(runUntil([&] { return tray->icons.size() >= 4; }));
    ASSERT_TRUE(drained());
    ASSERT_EQ(tray->icons.size(), 4u);
    EXPECT_EQ(tray->icons.back(), drawn(true));
}

// Ends once every call queued on the GUI thread before it has run.
void drainQueuedCalls() {
    bool drained = false;
    QMetaObject::invokeMethod(qApp, [&] { drained = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(runUntil([&] { return drained; }));
}

// The desktop's tray item: tooltip per state, the three menu items doing
// what they say, a click reported, and a double-click reported as the one
// click it is (the X11 tray sends it as two presses and a double-click).
TEST_F(TrayItem, SystemTrayItemTextsAndMenu) {
    QStringList calls;
    SystemTrayItem item({[&] { calls << "open"; }, [&] { calls << "sort"; }, [&] { calls << "quit"; }});
    int clicks = 0;
    item.activated = [&] { ++clicks; };
    item.setTexts(MenuBarState::missing().toolTip(), MenuBarState::missing().spokenLabel());
    EXPECT_EQ(item.icon().toolTip(), "A card has files that aren't on your working drive");
    EXPECT_EQ(item.menu().accessibleName(), "Veskar: a card has files that aren't backed up");
    QStringList texts;
    for (QAction* a : item.menu().actions()) {
        if (a->isSeparator()) continue;
        texts << a->text();
        a->trigger();
    }
    EXPECT_EQ(texts, QStringList({"Open Veskar", "Sort downloads…", "Quit"}));
    EXPECT_EQ(calls, QStringList({"open", "sort", "quit"}));
    emit item.icon().activated(QSystemTrayIcon::Trigger);
    emit item.icon().activated(QSystemTrayIcon::Context);
    ASSERT_NO_FATAL_FAILURE(drainQueuedCalls());
    EXPECT_EQ(clicks, 1);
    emit item.icon().activated(QSystemTrayIcon::Trigger);
    ASSERT_NO_FATAL_FAILURE(drainQueuedCalls());
    emit item.icon().activated(QSystemTrayIcon::Trigger);
    emit item.icon().activated(QSystemTrayIcon::DoubleClick);
    ASSERT_NO_FATAL_FAILURE(drainQueuedCalls());
    EXPECT_EQ(clicks, 2) << "a double-click is one click";
    emit item.icon().activated(QSystemTrayIcon::Trigger);
    ASSERT_NO_FATAL_FAILURE(drainQueuedCalls());
    EXPECT_EQ(clicks, 3) << "and the click after it is one more";
    item.setVisible(true);
    EXPECT_TRUE(item.isVisible());
    item.setVisible(false);
    EXPECT_FALSE(item.isVisible());
}

}  // namespace
