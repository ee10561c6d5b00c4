// The one main window holds both areas; the switch at the foot of each
// sidebar shows the other one, and the next start shows the area left last.
#include "ShellFixture.h"
#include "Support/FakeNotifications.h"

#include "VeskarApp/Wendle/PlanningSettingsWindow.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarModel/Messages.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/HomeView/DeleteBoardAlert.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/Sidebar.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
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

// The offload sidebar's foot: the footer 176 wide, 10 in from the leading and
// bottom edges; in the fake scope one note line taller, that line empty to the
// eye and to screen readers, the sidebar's own note showing through it.
TEST_F(TwoAreasShell, TheOffloadFooterSitsInTheCornerOverTheSidebarsNote) {
    introDone(true);
    int heights[2] = {};
    for (const bool fake : {true, false}) {
        SCOPED_TRACE(fake ? "fake drives" : "every drive");
        EnvironmentValue scope("VeskarDriveScope", fake ? "fake" : "all");
        delegate.reset();
        launch();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
        wendle::SidebarFooter* foot = areas()->offloadFooter();
        auto* sidebar = areas()->offload()->findChild<Sidebar*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        ASSERT_EQ(foot->parentWidget(), sidebar);
        EXPECT_EQ(foot->width(), TwoAreas::kFooterWidth);
        EXPECT_EQ(foot->x(), 10);
        EXPECT_EQ(sidebar->height() - foot->geometry().bottom() - 1, 10);
        heights[fake ? 0 : 1] = foot->height();
        auto* ownNote = sidebar->findChild<QLabel*>(QStringLiteral("testModeNote"));
        ASSERT_NE(ownNote, nullptr);
        EXPECT_EQ(ownNote->isVisible(), fake);
        if (!fake) {
            EXPECT_EQ(foot->noteLine(), nullptr);
            continue;
        }
        QWidget* line = foot->noteLine();
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->isVisible());
        // The sidebar's own note lies in the room the footer keeps for its line, under the switch.
        const QRect room(foot->mapTo(sidebar, QPoint(0, foot->areaSwitch()->geometry().bottom() + 1)),
                         QSize(foot->width(), foot->height() - foot->areaSwitch()->geometry().bottom() - 1));
        EXPECT_TRUE(room.contains(QRect(ownNote->mapTo(sidebar, QPoint(0, 0)), ownNote->size()))) << room.y();
        // The note is read once, from the sidebar.
        EXPECT_EQ(ownNote->accessibleName(), QStringLiteral("Test mode: FAKE drives"));
    }
    EXPECT_GT(heights[0], heights[1]);
}

// Each area's sheets and alerts belong to it: one asked for while the other
// area is in front waits for its area, and one open when the user leaves its
// area waits hidden, as it was left, until the area is back. None lies over
// the other area.
TEST_F(TwoAreasShell, ASheetStaysWithItsArea) {
    introDone(true);
    launch();
    TwoAreas* two = areas();
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->mainWindow()));
    Wendle& wendle = delegate->wendle();
    const auto shows = [](const QDialog* d) { return d && d->isVisible(); };

    // The offload area's message, asked for while the boards are in front.
    wendle.setArea(Wendle::Area::wendle);
    delegate->model().messages().put(ModelMessage::notice("Still reading FAKE. Try ejecting again in a moment."));
    ASSERT_TRUE(drainGuiQueue());
    EXPECT_FALSE(shows(two->offload()->presented())) << "an offload alert over the boards";
    wendle.setArea(Wendle::Area::veskar);
    ASSERT_TRUE(runUntil([&] { return shows(two->offload()->presented()); }));
    QPointer<QDialog> offloadAlert = two->offload()->presented();

    // Left for the boards (the what's-new window's "Open boards" does so over
    // a sheet): it waits hidden, and is the same when the user comes back.
    wendle.setArea(Wendle::Area::wendle);
    ASSERT_TRUE(drainGuiQueue());
    ASSERT_TRUE(offloadAlert);
    EXPECT_FALSE(offloadAlert->isVisible());
    EXPECT_EQ(delegate->model().messages().sentence(), std::optional<QString>("Still reading FAKE. Try ejecting again in a moment."))
        << "still to be read";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the boards take the user's clicks and keys";

    // The planning area's alert shows over the boards, and waits while the offload area is in front.
    delegate->planning().setProblem(QStringLiteral("The boards could not be saved."));
    ASSERT_TRUE(runUntil([&] { return shows(two->planning()->presenter().presented()); }));
    QPointer<QDialog> planningAlert = two->planning()->presenter().presented();
    EXPECT_FALSE(offloadAlert->isVisible());
    wendle.setArea(Wendle::Area::veskar);
    ASSERT_TRUE(drainGuiQueue());
    ASSERT_TRUE(planningAlert);
    EXPECT_FALSE(planningAlert->isVisible()) << "a planning alert over the cards";
    EXPECT_TRUE(delegate->planning().problem().has_value());
    ASSERT_TRUE(runUntil([&] { return shows(offloadAlert); }));
    EXPECT_EQ(two->offload()->presented(), offloadAlert.data());

    wendle.setArea(Wendle::Area::wendle);
    ASSERT_TRUE(runUntil([&] { return shows(planningAlert); }));
    EXPECT_EQ(two->planning()->presenter().presented(), planningAlert.data());
    EXPECT_FALSE(offloadAlert->isVisible());
}

// The planning area's own prompts and questions, opened straight from its
// screens, belong to it as its presented sheets do: a card that needs the user
// brings the cards up without them, and they come back as they were left, the
// name being typed in them included.
TEST_F(TwoAreasShell, APromptOfTheBoardsStaysWithThemWhenTheCardsAsk) {
    introDone(true);
    enum class Prompt { saveLayout, deleteBoard };
    for (const Prompt prompt : {Prompt::saveLayout, Prompt::deleteBoard}) {
        SCOPED_TRACE(static_cast<int>(prompt));
        delegate.reset();
        QSettings().setValue(Wendle::kSetting, "wendle");
        AppDelegate::Options o = options();
        o.statusItem = [](auto, auto, auto) { return std::unique_ptr<StatusItem>(); };
        AppDelegate& d = launch(std::move(o));
        TwoAreas* two = areas();
        ASSERT_NE(two, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.mainWindow()));
        const QUuid board = d.planning().createBoard("Launch", "Acme", wendle::LayoutKind::blank);
        QPointer<QDialog> open;
        QLineEdit* typed = nullptr;
        if (prompt == Prompt::saveLayout) {
            ASSERT_TRUE(runUntil([&] { return two->planning()->boardView() && two->planning()->boardView()->isVisible(); }));
            two->planning()->boardView()->openSaveLayout();
            auto* save = d.mainWindow()->findChild<wendle::SaveLayoutPrompt*>();
            ASSERT_NE(save, nullptr);
            typed = save->nameField();
            typed->setText(QStringLiteral("Launch film, two days"));
            open = save;
        } else {
            d.planning().setScreen({wendle::WendleModel::Screen::Kind::home, {}});
            wendle::ProjectGrid* grid = nullptr;
            ASSERT_TRUE(runUntil([&] {
                grid = two->planning()->findChild<wendle::ProjectGrid*>();
                return grid && grid->isVisible();
            }));
            grid->askDelete(board);
            open = grid->deleteAlert();
        }
        ASSERT_TRUE(open && open->isVisible());

        d.model().hooks().windows.needsAttention("FAKE-C1");
        ASSERT_EQ(two->shownArea(), TwoAreas::Area::veskar);
        ASSERT_TRUE(drainGuiQueue());
        ASSERT_TRUE(open);
        EXPECT_FALSE(open->isVisible()) << "a prompt of the boards over the cards";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the cards take the user's clicks and keys";

        d.wendle().setArea(Wendle::Area::wendle);
        ASSERT_TRUE(runUntil([&] { return open && open->isVisible(); }));
        if (typed) {
            EXPECT_EQ(typed->text(), QStringLiteral("Launch film, two days"));
        }
        EXPECT_TRUE(d.planning().board(board).has_value()) << "nothing answered the question";
    }
}

// The program's own question at a quit is neither area's: it stays over the
// window whichever area is brought up, and a second quit still finds it.
TEST_F(TwoAreasShell, TheQuitQuestionStaysOverEitherArea) {
    introDone(true);
    QSettings().setValue(Wendle::kSetting, "wendle");
    AppDelegate::Options o = options();
    o.statusItem = [](auto, auto, auto) { return std::unique_ptr<StatusItem>(); };
    AppDelegate& d = launch(std::move(o));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.mainWindow()));
    const WorkContext work;
    d.model().openCard("FAKE-C1").setCopyWork(work);
    d.model().openCard("FAKE-C1").setCopying({});
    d.requestQuit();
    const QPointer<QMessageBox> alert = d.quitAlert();
    ASSERT_TRUE(alert && alert->isVisible());

    d.model().hooks().windows.needsAttention("FAKE-C1");
    ASSERT_EQ(areas()->shownArea(), TwoAreas::Area::veskar);
    ASSERT_TRUE(drainGuiQueue());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    d.requestQuit();
    EXPECT_EQ(d.quitAlert(), alert.data());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(quits, 0);
}

// What is for the cards and drives brings the main window up on their area,
// also from the boards: a card's notification shows that card, "Set up backup
// drives…" its sheet, and a card that needs the user (without a tray) and the
// offload model's own request for its window (a folder to add before opening
// side by side, the tray's "Open Veskar") their area.
TEST_F(TwoAreasShell, WhatTheCardsAskForBringsUpTheirArea) {
    FakeNotifications server(false);
    ASSERT_TRUE(server.start());
    introDone(true);
    enum class Ask { notification, backupSetup, attention, windowHook };
    for (const Ask ask : {Ask::notification, Ask::backupSetup, Ask::attention, Ask::windowHook}) {
        SCOPED_TRACE(static_cast<int>(ask));
        delegate.reset();
        QSettings().setValue(Wendle::kSetting, "wendle");
        AppDelegate::Options o = options();
        if (ask == Ask::attention) o.statusItem = [](auto, auto, auto) { return std::unique_ptr<StatusItem>(); };
        AppDelegate& d = launch(std::move(o));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.mainWindow()));
        ASSERT_EQ(areas()->shownArea(), TwoAreas::Area::wendle);
        d.mainWindow()->hide();
        switch (ask) {
        case Ask::notification: {
            const std::size_t before = server.shown().size();
            d.model().hooks().notifications.notify("Card checked", "Safe to format", "FAKE-C1");
            ASSERT_TRUE(runUntil([&] { return server.shown().size() == before + 1; }));
            server.click(server.shown().back().id);
            ASSERT_TRUE(runUntil([&] { return d.mainWindow()->isVisible(); }));
            EXPECT_EQ(d.model().selection(), std::optional<QString>("FAKE-C1"));
            break;
        }
        case Ask::backupSetup: {
            QAction* item = d.action(QStringLiteral("setUpBackups"));
            ASSERT_NE(item, nullptr);
            item->trigger();
            ASSERT_TRUE(runUntil([&] { return areas()->offload()->presentedName() == QLatin1String("backupSetup"); }));
            EXPECT_TRUE(areas()->offload()->presented()->isVisible());
            break;
        }
        case Ask::attention:
            d.model().hooks().windows.needsAttention("FAKE-C1");
            break;
        case Ask::windowHook:
            d.model().hooks().windows.showWindow();
            break;
        }
        EXPECT_TRUE(d.mainWindow()->isVisible());
        EXPECT_EQ(areas()->shownArea(), TwoAreas::Area::veskar);
        EXPECT_EQ(QSettings().value(Wendle::kSetting).toString(), "veskar");
    }
    delegate.reset();
    server.stop();
}

}  // namespace
