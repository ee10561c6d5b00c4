// The one main window holds both areas; the switch at the foot of each
// sidebar shows the other one, and the next start shows the area left last.
#include "ShellFixture.h"

#include "VeskarApp/Wendle/PlanningSettingsWindow.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/RootView/Sidebar.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TwoAreasShell : public Shell {
protected:
    TwoAreas* areas() {
        QMainWindow* window = delegate->mainWindow();
        return window ? qobject_cast<TwoAreas*>(window->centralWidget()) : nullptr;
    }
};

TEST_F(TwoAreasShell, TheSwitchShowsTheOtherAreaAndTheChoiceIsKept) {
    introDone(true);
    launch();
    TwoAreas* two = areas();
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    EXPECT_EQ(two->shownArea(), TwoAreas::Area::veskar);

    // The offload sidebar ends in the footer leading to the planning area.
    auto* offloadFoot = two->offload()->findChild<wendle::SidebarFooter*>();
    ASSERT_NE(offloadFoot, nullptr);
    EXPECT_EQ(offloadFoot->areaSwitch()->to(), TwoAreas::Area::wendle);
    EXPECT_EQ(offloadFoot->width(), TwoAreas::kFooterWidth);
    EXPECT_EQ(offloadFoot->areaSwitch()->accessibleName(), QStringLiteral("Switch to Veskar Wendle"));
    QTest::mouseClick(offloadFoot->areaSwitch(), Qt::LeftButton);
    EXPECT_EQ(two->shownArea(), TwoAreas::Area::wendle);
    EXPECT_TRUE(two->planning()->isVisible());
    // The Window menu is never empty there, with no backup drives to show progress for.
    QMenu* windowMenu = nullptr;
    for (QAction* top : delegate->mainWindow()->menuBar()->actions())
        if (top->text() == QLatin1String("Window")) windowMenu = top->menu();
    ASSERT_NE(windowMenu, nullptr);
    QStringList shownItems;
    for (QAction* item : windowMenu->actions())
        if (item->isVisible() && !item->isSeparator()) shownItems << item->text();
    EXPECT_EQ(shownItems, QStringList{"Minimise"});

    // The planning model is hosted: the narrow sidebar, the test-mode note, the way back.
    const wendle::PlanningHost& host = two->planning()->host();
    EXPECT_EQ(host.sidebarWidth, 196);
    EXPECT_EQ(host.note, QStringLiteral("Test mode: FAKE drives"));
    wendle::Sidebar* sidebar = two->planning()->sidebar();
    ASSERT_NE(sidebar->footer(), nullptr);
    EXPECT_EQ(sidebar->panelWidth(), 196);

    // The next start shows the planning area again; its switch leads back.
    delegate.reset();
    launch();
    two = areas();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->shownArea(), TwoAreas::Area::wendle);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    QTest::mouseClick(two->planning()->sidebar()->footer()->areaSwitch(), Qt::LeftButton);
    EXPECT_EQ(two->shownArea(), TwoAreas::Area::veskar);
    delegate.reset();
    launch();
    EXPECT_EQ(areas()->shownArea(), TwoAreas::Area::veskar);
}

// By keys: Space on either switch shows the other area, and the window is
// named after the area in front (the offload area's drive or card, else
// "Veskar"), never after what the other area showed.
TEST_F(TwoAreasShell, SpaceOnTheSwitchShowsTheOtherAreaUnderItsOwnTitle) {
    introDone(true);
    launch();
    TwoAreas* two = areas();
    ASSERT_NE(two, nullptr);
    QMainWindow* main = delegate->mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_EQ(two->shownArea(), TwoAreas::Area::veskar);
    const QString offloadTitle = MainView::windowTitleFor(delegate->model());
    EXPECT_EQ(main->windowTitle(), offloadTitle);

    auto* toPlanning = two->offload()->findChild<wendle::SidebarFooter*>()->areaSwitch();
    toPlanning->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toPlanning, Qt::Key_Space);
    ASSERT_EQ(two->shownArea(), TwoAreas::Area::wendle);
    EXPECT_EQ(main->windowTitle(), "Veskar Wendle");

    auto* toOffload = two->planning()->sidebar()->footer()->areaSwitch();
    toOffload->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toOffload, Qt::Key_Space);
    ASSERT_EQ(two->shownArea(), TwoAreas::Area::veskar);
    EXPECT_EQ(main->windowTitle(), MainView::windowTitleFor(delegate->model()));
}

TEST_F(TwoAreasShell, ThePlanningSettingsRowOpensOneKeptWindow) {
    introDone(true);
    launch();
    TwoAreas* two = areas();
    ASSERT_NE(two, nullptr);
    delegate->wendle().setArea(Wendle::Area::wendle);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    wendle::Sidebar* sidebar = two->planning()->sidebar();
    ASSERT_NE(sidebar->footer(), nullptr);
    QTest::mouseClick(sidebar->footer()->settingsRow(), Qt::LeftButton);
    PlanningSettingsWindow* window = delegate->wendle().settingsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Veskar Wendle Settings"));
    EXPECT_EQ(window->size(), QSize(500, 620));
    EXPECT_EQ(two->planning()->model().screen().kind, wendle::WendleModel::Screen::Kind::home);
    // Centred on the screen: across, and down too unless it is taller than the
    // screen's free area, when it starts at its top.
    ASSERT_NE(window->screen(), nullptr);
    const QRect visible = window->screen()->availableGeometry();
    const auto expectCentred = [&] {
        const QRect frame = window->frameGeometry();
        EXPECT_LE(std::abs(frame.center().x() - visible.center().x()), 1) << frame.x();
        if (frame.height() > visible.height()) {
            EXPECT_EQ(frame.top(), visible.top());
        } else {
            EXPECT_LE(std::abs(frame.center().y() - visible.center().y()), 1) << frame.y();
        }
    };
    expectCentred();

    // Moved aside, closed and asked again: the same window comes back, centred again.
    window->move(visible.topLeft() + QPoint(3, 5));
    ASSERT_NE(window->frameGeometry().center().x(), visible.center().x());
    window->close();
    QTest::mouseClick(sidebar->footer()->settingsRow(), Qt::LeftButton);
    EXPECT_EQ(delegate->wendle().settingsWindow(), window);
    EXPECT_TRUE(window->isVisible());
    expectCentred();
}

}  // namespace
