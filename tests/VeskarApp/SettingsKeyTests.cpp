// Ctrl+Comma, pressed anywhere in the program, opens the planning settings
// only while the planning area is in front of the active main window with no
// dialog open over it; everywhere else, and the Settings… item chosen in the
// menu always, it opens the offload area's settings.
#include "ShellFixture.h"

#include "VeskarApp/Wendle/PlanningSettingsWindow.h"
#include "VeskarApp/Wendle/Wendle.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class SettingsKey : public Shell {
protected:
    enum class Opens { planning, offload, nothing };

    QMainWindow& started(Wendle::Area area) {
        introDone(true);
        QSettings().setValue(QString::fromLatin1(Wendle::kSetting), Wendle::areaText(area));
        launch();
        QMainWindow* window = delegate->mainWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
    static bool shown(const QWidget* w) { return w && w->isVisible(); }
    // Which settings window the key opened; neither shows before.
    Opens press(QWidget& where, Qt::KeyboardModifiers modifiers) {
        PlanningSettingsWindow* planningBefore = delegate->wendle().settingsWindow();
        const bool planningShown = shown(planningBefore), offloadShown = shown(delegate->settingsWindow());
        QWidget* focus = where.focusWidget() ? where.focusWidget() : &where;
        QTest::keyClick(focus, Qt::Key_Comma, modifiers);
        QCoreApplication::processEvents();
        if (!planningShown && shown(delegate->wendle().settingsWindow())) return Opens::planning;
        if (!offloadShown && shown(delegate->settingsWindow())) return Opens::offload;
        return Opens::nothing;
    }
};

TEST_F(SettingsKey, TheSettingsItemIsOneKeyForTheWholeProgram) {
    QMainWindow& window = started(Wendle::Area::veskar);
    QAction* settings = window.menuBar()->findChild<QAction*>(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(settings->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(SettingsKey, TheKeyOpensTheSettingsOfWhatIsInFront) {
    struct Case {
        const char* name;
        Wendle::Area area;
        Qt::KeyboardModifiers modifiers;
        // What is in front when the key is pressed (the main window when none); the widget to press it on.
        std::function<QWidget*(Wendle&, QMainWindow&)> front;
        Opens opens;
    };
    const auto mainWindow = [](Wendle&, QMainWindow& w) -> QWidget* { return &w; };
    const auto dialog = [](Wendle&, QMainWindow& w) -> QWidget* {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Veskar"), QStringLiteral("A question"),
                                    QMessageBox::Ok, &w);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        return box;
    };
    const auto planningSettings = [](Wendle& wendle, QMainWindow&) -> QWidget* {
        wendle.openSettings();
        QWidget* settings = wendle.settingsWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(settings));
        return settings;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"planning area", Wendle::Area::wendle, ctrl, mainWindow, Opens::planning},
        {"offload area", Wendle::Area::veskar, ctrl, mainWindow, Opens::offload},
        {"a dialog on the main window", Wendle::Area::wendle, ctrl, dialog, Opens::offload},
        {"the planning settings in front", Wendle::Area::wendle, ctrl, planningSettings, Opens::offload},
        {"Ctrl+Shift+Comma", Wendle::Area::wendle, ctrl | Qt::ShiftModifier, mainWindow, Opens::nothing},
        {"Ctrl+Alt+Comma", Wendle::Area::wendle, ctrl | Qt::AltModifier, mainWindow, Opens::nothing},
        {"Ctrl+Shift+Comma in the offload area", Wendle::Area::veskar, ctrl | Qt::ShiftModifier, mainWindow,
         Opens::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QMainWindow& window = started(c.area);
        QWidget* front = c.front(delegate->wendle(), window);
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(press(*front, c.modifiers), c.opens);
    }
}

// Chosen in the menu, the item opens the offload area's settings also while
// the planning area is in front: only the key means the planning settings there.
TEST_F(SettingsKey, TheItemChosenInTheMenuOpensTheOffloadSettings) {
    QMainWindow& window = started(Wendle::Area::wendle);
    QAction* settings = window.menuBar()->findChild<QAction*>(QStringLiteral("settings"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    EXPECT_TRUE(shown(delegate->settingsWindow()));
    EXPECT_FALSE(shown(delegate->wendle().settingsWindow()));
}

// A first start shows the set-up window alone, no main window made: the key
// there opens the offload area's settings, as it does in the offload area.
TEST_F(SettingsKey, TheKeyOpensTheSettingsBeforeTheMainWindowIsMade) {
    introDone(false);
    launch();
    ASSERT_EQ(delegate->mainWindow(), nullptr);
    ASSERT_TRUE(runUntil([&] { return shown(delegate->setupWindow()); }));
    QWidget* setup = delegate->setupWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
    EXPECT_EQ(press(*setup, Qt::ControlModifier), Opens::offload);
    EXPECT_EQ(delegate->mainWindow(), nullptr);
}

// Pressed again from the main window, the key shows the same planning settings window.
TEST_F(SettingsKey, ThePlanningSettingsAreOneWindow) {
    QMainWindow& window = started(Wendle::Area::wendle);
    ASSERT_EQ(press(window, Qt::ControlModifier), Opens::planning);
    PlanningSettingsWindow* settings = delegate->wendle().settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Veskar Wendle Settings"));
    settings->close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(press(window, Qt::ControlModifier), Opens::planning);
    EXPECT_EQ(delegate->wendle().settingsWindow(), settings);
    EXPECT_EQ(delegate->settingsWindow(), nullptr);
}

// The planning settings close with Escape and Ctrl+W, as the offload settings do.
TEST_F(SettingsKey, ThePlanningSettingsCloseWithEscapeAndCtrlW) {
    QMainWindow& window = started(Wendle::Area::wendle);
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(press(window, Qt::ControlModifier), Opens::planning);
        PlanningSettingsWindow* settings = delegate->wendle().settingsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        QWidget* focus = settings->focusWidget() ? settings->focusWidget() : settings;
        QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(settings->isVisible());
    }
}

// The program's keys (this one and Quit's) go before what they reach: a key
// pressed while the program is being taken down (here as its model goes,
// after the main window and its menu went) is no key of the program's, and
// reaches the widget it was pressed on.
TEST_F(SettingsKey, TheKeysGoBeforeWhatTheyReach) {
    started(Wendle::Area::veskar);
    struct Elsewhere : QWidget {
        int presses = 0;
        void keyPressEvent(QKeyEvent* e) override {
            ++presses;
            e->ignore();
        }
    } elsewhere;
    QObject::connect(&delegate->model(), &QObject::destroyed, &elsewhere, [&elsewhere] {
        for (const QKeyCombination key : {AppDelegate::settingsKey, AppDelegate::quitKey}) {
            QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
            QCoreApplication::sendEvent(&elsewhere, &press);
        }
    });
    delegate.reset();
    EXPECT_EQ(elsewhere.presses, 2);
}

}  // namespace
