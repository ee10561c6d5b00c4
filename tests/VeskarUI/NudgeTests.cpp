// The new-downloads nudge: where it goes, its motion on a clock the test
// turns, showing again while it flies away, the hover reports the prompt's
// timeout hangs on, a real click, and the button it is to screen readers
// and the keyboard.
#include "Application.h"
#include "Harness.h"

#include "VeskarUI/MenuBar/NudgeMotion.h"
#include "VeskarUI/MenuBar/OrbNudgePanel.h"

#include <QAccessible>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Nudge : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }

    OrbNudgePanel& panel(int count = 1, QString title = {}) {
        NudgePrompt prompt;
        prompt.title = [title] { return title; };
        prompt.count = [count] { return count; };
        prompt.open = [this] { calls << "open"; };
        prompt.hover = [this](bool h) { calls << (h ? "hover" : "leave"); };
        made = std::make_unique<OrbNudgePanel>(prompt);
        made->clock = [this] { return now; };
        made->pointer = [this] { return pointerAt; };
        return *made;
    }

    double now = 10;
    QPoint pointerAt{5, 5};
    QStringList calls;
    std::unique_ptr<OrbNudgePanel> made;
};

TEST(NudgePlacement, TopRightOfTheAvailableArea) {
    const struct {
        QRect available;
        QPoint at;
    } cases[] = {
        {{0, 0, 1920, 1080}, {1920 - 64 - 4, 0}},
        {{0, 32, 1920, 1048}, {1852, 32}},          // under a panel at the top
        {{1920, 0, 1280, 1024}, {1920 + 1280 - 68, 0}},  // the second screen
    };
    for (const auto& c : cases) EXPECT_EQ(NudgeMotion::place(c.available), c.at);
}

TEST(NudgeMotionTimes, DropFadeBobAndLeave) {
    const NudgeMotion::Pose start = NudgeMotion::entering(0);
    EXPECT_DOUBLE_EQ(start.scale, 0.35);
    EXPECT_DOUBLE_EQ(start.up, 41.6);
    EXPECT_DOUBLE_EQ(start.opacity, 0);
    EXPECT_DOUBLE_EQ(NudgeMotion::entering(0.25).opacity, 1);
    // The spring overshoots a little, then settles within a second and a half.
    double least = 41.6;
    for (int i = 1; i <= 150; ++i) least = std::min(least, NudgeMotion::entering(i / 100.0).up);
    EXPECT_LT(least, 0);
    EXPECT_GT(least, -10);
    EXPECT_NEAR(NudgeMotion::entering(1.5).up, 0, 0.1);
    EXPECT_NEAR(NudgeMotion::entering(1.5).scale, 1, 0.01);
    EXPECT_DOUBLE_EQ(NudgeMotion::bob(0), -2);
    EXPECT_DOUBLE_EQ(NudgeMotion::bob(1.6), 2);
    EXPECT_DOUBLE_EQ(NudgeMotion::bob(3.2), -2);
    const NudgeMotion::Pose gone = NudgeMotion::leaving({1, 0, 1}, false, 0.45);
    EXPECT_DOUBLE_EQ(gone.scale, 0.35);
    EXPECT_DOUBLE_EQ(gone.up, 41.6);
    EXPECT_DOUBLE_EQ(gone.opacity, 0);
    const NudgeMotion::Pose opened = NudgeMotion::leaving({1, 0, 1}, true, 0.22);
    EXPECT_DOUBLE_EQ(opened.scale, 1.25);
    EXPECT_DOUBLE_EQ(opened.opacity, 0);
}

TEST_F(Nudge, ShowsOnTheScreenUnderThePointerAndShowsOnce) {
    OrbNudgePanel& p = panel();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    pointerAt = screen->geometry().center();
    p.showNudge();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.phase(), OrbNudgePanel::Phase::floating);
    EXPECT_EQ(p.pos(), NudgeMotion::place(screen->availableGeometry()));
    EXPECT_EQ(p.size(), QSize(64, 72));
    EXPECT_FALSE(p.isActiveWindow());
    EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(p.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(p.testAttribute(Qt::WA_TranslucentBackground));

    // Shown again while floating: the drop does not start over.
    now = 11;
    p.showNudge();
    EXPECT_NEAR(p.pose().up, NudgeMotion::entering(1).up, 1e-9);
}

TEST_F(Nudge, PutAwayAfterItsMotionAndShownAgainMidFlight) {
    OrbNudgePanel& p = panel();
    p.showNudge();
    now = 12;
    p.hideNudge(false);
    EXPECT_EQ(p.phase(), OrbNudgePanel::Phase::leaving);
    EXPECT_TRUE(p.awayTimer().isActive());
    EXPECT_EQ(p.awayTimer().interval(), 490);
    now = 12.2;
    EXPECT_GT(p.pose().up, 0);  // on its way up
    EXPECT_LT(p.pose().opacity, 1);

    // Shown again before it went: the put-away is cancelled, the drop restarts.
    p.showNudge();
    EXPECT_FALSE(p.awayTimer().isActive());
    EXPECT_EQ(p.phase(), OrbNudgePanel::Phase::floating);
    EXPECT_DOUBLE_EQ(p.pose().up, 41.6);

    now = 14;
    p.hideNudge(true);
    EXPECT_EQ(p.phase(), OrbNudgePanel::Phase::opening);
    EXPECT_EQ(p.awayTimer().interval(), 260);
    ASSERT_TRUE(runUntil([&] { return p.phase() == OrbNudgePanel::Phase::away; }, 30000));
    EXPECT_FALSE(p.isVisible());
    // Put away already: nothing more happens.
    p.hideNudge(false);
    EXPECT_EQ(p.phase(), OrbNudgePanel::Phase::away);
    EXPECT_FALSE(p.awayTimer().isActive());
}

TEST_F(Nudge, HoverHoldsAndALostLeaveIsCleared) {
    OrbNudgePanel& p = panel();
    p.showNudge();
    const QPoint onOrb = NudgeMotion::orbRect().center();
    QTest::mouseMove(&p, onOrb);
    QMouseEvent move(QEvent::MouseMove, QPointF(onOrb), p.mapToGlobal(QPointF(onOrb)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&p, &move);
    EXPECT_TRUE(p.hovered());
    QCoreApplication::sendEvent(&p, &move);  // no second report
    EXPECT_EQ(calls, QStringList({"hover"}));
    EXPECT_TRUE(p.pointerTimer().isActive());
    EXPECT_EQ(p.pointerTimer().interval(), 1000);

    // The pointer still on the orb: the check keeps the hover.
    pointerAt = p.mapToGlobal(onOrb);
    p.checkPointer();
    EXPECT_TRUE(p.hovered());
    // It left without a report: the next check clears it.
    pointerAt = p.mapToGlobal(QPoint(-300, 400));
    p.checkPointer();
    EXPECT_FALSE(p.hovered());
    EXPECT_EQ(calls, QStringList({"hover", "leave"}));
    EXPECT_FALSE(p.pointerTimer().isActive());

    // Moving back re-arms it; putting it away clears the hover without a report.
    QCoreApplication::sendEvent(&p, &move);
    p.hideNudge(false);
    EXPECT_FALSE(p.hovered());
    EXPECT_EQ(calls, QStringList({"hover", "leave", "hover"}));
}

TEST_F(Nudge, LabelAndARealClick) {
    EXPECT_EQ(panel(1).label(), "New download. Click to move it to a project.");
    EXPECT_EQ(panel(3, "3 new downloads").label(), "3 new downloads. Click to move them to a project.");
    OrbNudgePanel& p = panel(1, "<b>site.example</b>");
    EXPECT_EQ(p.label(), "<b>site.example</b>. Click to move it to a project.");
    p.showNudge();
    EXPECT_EQ(p.accessibleName(), p.label());
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(2, 70));  // beside the orb
    EXPECT_TRUE(calls.filter("open").isEmpty());
    QTest::mouseClick(&p, Qt::LeftButton, {}, NudgeMotion::orbRect().center());
    EXPECT_EQ(calls.filter("open"), QStringList({"open"}));
}

// To a screen reader the nudge is a button named by its label, whose press
// accepts the prompt; Space and Return (and Enter) press it too; put away,
// nothing presses it.
TEST_F(Nudge, AButtonForScreenReadersAndKeys) {
    OrbNudgePanel& p = panel(2, "2 new downloads");
    p.showNudge();
    ASSERT_TRUE(p.isVisible());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&p);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "2 new downloads. Click to move them to a project.");
    QAccessibleActionInterface* actions = spoken->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calls.filter("open").size(), 1);

    EXPECT_TRUE(p.focusPolicy() & Qt::TabFocus);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(&p, key);
    EXPECT_EQ(calls.filter("open").size(), 4);
    QTest::keyClick(&p, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&p, Qt::Key_A);
    EXPECT_EQ(calls.filter("open").size(), 4);

    p.hideNudge(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::keyClick(&p, Qt::Key_Space);
    EXPECT_EQ(calls.filter("open").size(), 4) << "on its way out";
}

}  // namespace
