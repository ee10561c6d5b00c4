// The area the main window shows is kept from one start to the next, and the
// main window is always at least as large as that area needs.
#include "ShellFixture.h"

#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarApp/Wendle/Wendle.h"

#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <optional>

namespace {

class WendleArea : public Shell {
protected:
    Wendle& wendle() { return delegate->wendle(); }
    static QVariant kept() { return QSettings().value(QString::fromLatin1(Wendle::kSetting)); }
    TwoAreas* areas() {
        QMainWindow* window = delegate->mainWindow();
        return window ? qobject_cast<TwoAreas*>(window->centralWidget()) : nullptr;
    }
    // The program started with the main window in front.
    QMainWindow& started() {
        introDone(true);
        launch();
        QMainWindow* window = delegate->mainWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return *window;
    }
};

// What the last run kept, and the area the window opens on. A `true` is what
// the program kept before the area was kept as text: the planning area, kept
// from then on as its text.
TEST_F(WendleArea, TheWindowOpensOnTheAreaKept) {
    struct Case {
        const char* name;
        std::optional<QVariant> stored;
        Wendle::Area opens;
        QVariant keptAfter;
    };
    const Case cases[] = {
        {"none", std::nullopt, Wendle::Area::veskar, QVariant()},
        {"veskar", QVariant(QStringLiteral("veskar")), Wendle::Area::veskar, QStringLiteral("veskar")},
        {"Wendle", QVariant(QStringLiteral("Wendle")), Wendle::Area::veskar, QStringLiteral("Wendle")},
        {"wendle", QVariant(QStringLiteral("wendle")), Wendle::Area::wendle, QStringLiteral("wendle")},
        {"true", QVariant(true), Wendle::Area::wendle, QStringLiteral("wendle")},
        {"yes", QVariant(QStringLiteral("yes")), Wendle::Area::veskar, QStringLiteral("yes")},
    };
    introDone(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.reset();
        if (c.stored) QSettings().setValue(QString::fromLatin1(Wendle::kSetting), *c.stored);
        else QSettings().remove(QString::fromLatin1(Wendle::kSetting));
        QSettings().sync();
        launch();
        EXPECT_EQ(wendle().area(), c.opens);
        ASSERT_NE(areas(), nullptr);
        EXPECT_EQ(areas()->shownArea(), c.opens);
        // Only the old boolean is written back at the start.
        EXPECT_EQ(kept().toString(), c.keptAfter.toString());
    }
}

TEST_F(WendleArea, EverySwitchKeepsTheAreaAlsoToTheAreaShown) {
    started();
    ASSERT_EQ(wendle().area(), Wendle::Area::veskar);
    QSettings().remove(QString::fromLatin1(Wendle::kSetting));
    wendle().setArea(Wendle::Area::veskar);
    EXPECT_EQ(kept().toString(), QStringLiteral("veskar"));
    wendle().setArea(Wendle::Area::wendle);
    EXPECT_EQ(kept().toString(), QStringLiteral("wendle"));
    EXPECT_EQ(areas()->shownArea(), Wendle::Area::wendle);
    delegate.reset();
    launch();
    EXPECT_EQ(wendle().area(), Wendle::Area::wendle);
}

// The planning area needs 1100 × 700, the offload area 900 × 540: a smaller
// window grows from its top-left corner, and no window shrinks.
TEST_F(WendleArea, TheWindowGrowsToTheAreaAndNeverShrinks) {
    QMainWindow& window = started();
    struct Case {
        QSize before;
        QSize planning;
    };
    const Case cases[] = {
        {QSize(1000, 650), QSize(1100, 700)},
        {QSize(1200, 650), QSize(1200, 700)},
        {QSize(1300, 800), QSize(1300, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.width());
        wendle().setArea(Wendle::Area::veskar);
        EXPECT_EQ(window.minimumSize(), QSize(900, 540));
        window.setGeometry(QRect(QPoint(40, 30), c.before));
        ASSERT_EQ(window.size(), c.before);
        wendle().setArea(Wendle::Area::wendle);
        EXPECT_EQ(window.minimumSize(), QSize(1100, 700));
        EXPECT_EQ(window.geometry(), QRect(QPoint(40, 30), c.planning));
        // Back to the offload area: its minimum, and the window stays as large.
        wendle().setArea(Wendle::Area::veskar);
        EXPECT_EQ(window.minimumSize(), QSize(900, 540));
        EXPECT_EQ(window.geometry(), QRect(QPoint(40, 30), c.planning));
    }
}

TEST_F(WendleArea, InFullScreenOnlyTheMinimumChanges) {
    QMainWindow& window = started();
    window.showFullScreen();
    QWindow& handle = *window.windowHandle();
    ASSERT_TRUE(runUntil([&] { return handle.windowStates() & Qt::WindowFullScreen; }));
    const QRect full = handle.geometry();
    const QRect widget = window.geometry();
    ASSERT_LT(full.width(), 1100);  // the test screen is smaller than the planning area's minimum
    wendle().setArea(Wendle::Area::wendle);
    EXPECT_EQ(handle.minimumSize(), QSize(1100, 700));
    EXPECT_EQ(handle.geometry(), full);
    EXPECT_EQ(window.geometry(), widget);
    EXPECT_EQ(areas()->shownArea(), Wendle::Area::wendle);
    // Out of full screen the window takes the area's minimum.
    window.showNormal();
    ASSERT_TRUE(runUntil([&] { return window.minimumSize() == QSize(1100, 700); }));
    EXPECT_GE(window.width(), 1100);
    EXPECT_GE(window.height(), 700);
}

// A switch while there is no main window (the program started in the tray)
// keeps the area; the window made later opens on it at the area's size.
TEST_F(WendleArea, ASwitchBeforeTheWindowIsFittedWhenTheWindowComes) {
    introDone(true);
    launch({"veskar", "--login"});
    ASSERT_EQ(delegate->mainWindow(), nullptr);
    wendle().setArea(Wendle::Area::wendle);
    EXPECT_EQ(kept().toString(), QStringLiteral("wendle"));
    EXPECT_EQ(delegate->mainWindow(), nullptr);
    delegate->showMainWindow();
    QMainWindow* window = delegate->mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(wendle().windowInFront());
    EXPECT_EQ(window->minimumSize(), QSize(1100, 700));
    EXPECT_GE(window->width(), 1100);
    EXPECT_GE(window->height(), 700);
    EXPECT_EQ(areas()->shownArea(), Wendle::Area::wendle);
}

}  // namespace
