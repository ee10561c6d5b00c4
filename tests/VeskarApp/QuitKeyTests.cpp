// Ctrl+Q quits from every window of the program, through the one quit the
// Quit item asks for, whether or not the main window is open or was ever made.
#include "ShellFixture.h"

#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarUI/Backups/BackupWindow.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Presses Ctrl+Q in one window after another of a launched program and counts the quits that
// follow. The fixture's helpers launch the program, wait until the window under test is active,
// and press the key on its focused widget; the result is the change in the shared count `quits`.
// One test checks the menu item's shortcut, one runs a table of windows and modifiers, and one
// follows the question shown while a card is copying. The window must be active before the key is
// pressed, and the event queue drained before the count is read.
class QuitKey : public Shell {
protected:
    // Launched, with the intro done or not; the main window, when it shows.
    QMainWindow* started(bool intro) {
        introDone(intro);
        launch();
        // Null when the intro is not done: the set-up window then stands alone, so there is
        // nothing to wait for here and the caller gets the null.
        QMainWindow* window = delegate->mainWindow();
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }
    static QWidget* inFront(QWidget* window) {
        // A function that returns a value can't use ASSERT, so a missing window is recorded here
        // and handed on as null, which the caller's own ASSERT_NE then stops at.
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    static void closeMainWindow(QMainWindow* window) {
        ASSERT_NE(window, nullptr);
        window->close();
        ASSERT_FALSE(window->isVisible());
    }
    // How many quits the key asked for, pressed on what has the keyboard in `where`.
    int press(QWidget& where, Qt::KeyboardModifiers modifiers) {
        // A difference, because the count runs on from case to case: 3 before and 4 after gives 1.
        // A key that quit twice would give 2 and fail the case.
        const int before = quits;
        QWidget* focus = where.focusWidget() ? where.focusWidget() : &where;
        QTest::keyClick(focus, Qt::Key_Q, modifiers);
        // Lets queued events run before the count is read, so that a quit asked for through the
        // queue, or a second one behind it, is counted too.
        EXPECT_TRUE(drainGuiQueue());
        return quits - before;
    }
};

TEST_F(QuitKey, TheQuitItemIsOneKeyForTheWholeProgram) {
    QMainWindow* window = started(true);
    ASSERT_NE(window, nullptr);
    QAction* quit = window->menuBar()->findChild<QAction*>(QStringLiteral("quit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), QStringLiteral("Quit"));
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Qt's default context, WindowShortcut, would answer only while the window holding the menu is
    // active; the settings, sort and backup windows need this wider one.
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(QuitKey, TheKeyQuitsOnceFromWhateverWindowIsInFront) {
    struct Case {
        const char* name;
        bool introDone;
        Qt::KeyboardModifiers modifiers;
        // Brings the window to press the key on in front.
        std::function<QWidget*(AppDelegate&, QMainWindow*)> front;
        // Quits expected from a single press: 1 for plain Ctrl+Q, 0 once Shift or Alt is added,
        // since that is a different key sequence.
        int quits;
    };
    const auto mainWindow = [](AppDelegate&, QMainWindow* w) -> QWidget* { return inFront(w); };
    const auto settings = [](AppDelegate& d, QMainWindow*) -> QWidget* {
        d.showSettingsWindow();
        return inFront(d.settingsWindow());
    };
    const auto settingsAlone = [](AppDelegate& d, QMainWindow* w) -> QWidget* {
        closeMainWindow(w);
        d.showSettingsWindow();
        return inFront(d.settingsWindow());
    };
    const auto dialog = [](AppDelegate&, QMainWindow* w) -> QWidget* {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Veskar"), QStringLiteral("A question"),
                                    QMessageBox::Ok, w);
        // Nothing here keeps the box, so it deletes itself on closing, or goes with its parent
        // window.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        // Returns at once, where exec() would hold the test in a loop of its own. Being window
        // modal, the box blocks input to the main window, whose menu holds the Quit item, and the
        // key must quit all the same.
        box->open();
        return inFront(box);
    };
    const auto setup = [](AppDelegate& d, QMainWindow* w) -> QWidget* {
        EXPECT_EQ(w, nullptr) << "a first start opens the set-up window alone";
        // The window may not exist yet, so each look fetches it anew and checks for null before
        // asking whether it is visible.
        EXPECT_TRUE(runUntil([&] { return d.setupWindow() && d.setupWindow()->isVisible(); }));
        return inFront(d.setupWindow());
    };
    const auto sort = [](AppDelegate& d, QMainWindow* w) -> QWidget* {
        closeMainWindow(w);
        d.model().openSort();
        EXPECT_TRUE(runUntil([&] { return SortWindow::existing(d.model()) && SortWindow::existing(d.model())->isVisible(); }));
        return inFront(SortWindow::existing(d.model()));
    };
    const auto backupProgress = [](AppDelegate& d, QMainWindow* w) -> QWidget* {
        closeMainWindow(w);
        d.model().backupRunner().showWindow();
        return inFront(BackupWindow::existing(d.model()));
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"the main window", true, ctrl, mainWindow, 1},
        {"the settings window", true, ctrl, settings, 1},
        {"the settings window, the main window closed", true, ctrl, settingsAlone, 1},
        {"a dialog on the main window", true, ctrl, dialog, 1},
        {"the set-up window of a first start", false, ctrl, setup, 1},
        {"the sort window, the main window closed", true, ctrl, sort, 1},
        {"the backup progress window, the main window closed", true, ctrl, backupProgress, 1},
        {"Ctrl+Shift+Q in the settings window", true, ctrl | Qt::ShiftModifier, settings, 0},
        {"Ctrl+Alt+Q on the main window", true, ctrl | Qt::AltModifier, mainWindow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read while the delegate still lives, since the storage is reached through it. On the
        // first pass there is no delegate and the path stays empty.
        const QString planningRoot =
            delegate && delegate->planning().storage() ? delegate->planning().storage()->root() : QString();
        delegate.reset();
        // Removed only after the delegate has gone, so the next case starts without this one's
        // planning files. The check for empty matters: QDir takes an empty path as the current
        // directory, which would then be deleted.
        if (!planningRoot.isEmpty()) QDir(planningRoot).removeRecursively();
        // Windows left from the case before could otherwise stay active in place of the one this
        // case opens.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QMainWindow* window = started(c.introDone);
        QWidget* front = c.front(*delegate, window);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(press(*front, c.modifiers), c.quits);
    }
}

// During a copy the key brings up the question, which the keyboard answers
// alone: Return and Escape keep copying, and the other button, reached with
// Tab, stops the copy and quits.
TEST_F(QuitKey, TheQuitQuestionIsAnsweredFromTheKeyboard) {
    QMainWindow* window = started(true);
    ASSERT_NE(window, nullptr);
    const WorkContext work;
    // `work` stays with the test, which reads from it whether the copy was asked to stop.
    delegate->model().openCard("FAKE-C1").setCopyWork(work);
    delegate->model().openCard("FAKE-C1").setCopying({});
    const auto ask = [&]() -> QMessageBox* {
        // Back in front once the question has gone (the desktop's part).
        window->activateWindow();
        // Zero quits: while a card is copying the key only brings up the question.
        EXPECT_EQ(press(*inFront(window), Qt::ControlModifier), 0);
        QMessageBox* alert = delegate->quitAlert();
        EXPECT_NE(alert, nullptr);
        if (alert) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(alert));
        }
        return alert;
    };
    // Each key gets a question of its own, as the answer closes it. Afterwards the program must be
    // neither quitting nor have asked the copy to stop, or the next round would not start from a
    // running copy.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QMessageBox* alert = ask();
        ASSERT_NE(alert, nullptr);
        QTest::keyClick(alert->focusWidget() ? alert->focusWidget() : alert, key);
        ASSERT_TRUE(runUntil([&] { return !delegate->quitAlert(); }));
        EXPECT_FALSE(delegate->quitting());
        EXPECT_FALSE(work.stopRequested());
    }
    QMessageBox* alert = ask();
    ASSERT_NE(alert, nullptr);
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* b : alert->buttons())
        if (b->text() == AppDelegate::stopAndQuit) stop = b;
    ASSERT_NE(stop, nullptr);
    // Stops as soon as the button has the focus, and after four Tabs at most, so a button that Tab
    // never reaches fails the check below instead of looping for ever.
    for (int tabs = 0; tabs < 4 && alert->focusWidget() != stop; ++tabs)
        QTest::keyClick(alert->focusWidget() ? alert->focusWidget() : alert, Qt::Key_Tab);
    ASSERT_EQ(alert->focusWidget(), stop) << "the stop cannot be reached with Tab";
    QTest::keyClick(stop, Qt::Key_Space);
    EXPECT_TRUE(work.stopRequested());
    // No real copy runs, so the test ends it by hand. The stop was only a request; the quit
    // follows once the card no longer counts as copying. A total of 1 also shows that neither
    // Return nor Escape led to a quit earlier.
    dropCardValue(delegate->model(), "FAKE-C1", &CardSession::dropCopying);
    ASSERT_TRUE(runUntil([&] { return quits == 1; }));
}

}  // namespace
