// Window placement: where windows open and how they keep their centre, on a
// real offscreen window.
#include "Application.h"

#include "VeskarUI/Centring.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class KitCentring : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

TEST_F(KitCentring, PlaceClampsAndRounds) {
    const QRect visible(0, 0, 1440, 800);
    struct Case {
        QSize size;
        QPointF proposed;
        QPoint want;
    };
    const Case cases[] = {
        {{400, 300}, {520, 250}, {520, 250}},        // inside: unchanged
        {{400, 300}, {100.5, 50.5}, {101, 51}},      // halves away from zero
        {{400, 300}, {-100.5, 10}, {0, 10}},         // clamped to the left edge
        {{400, 300}, {1300, 700}, {1040, 500}},      // clamped to the right and bottom
        {{600, 900}, {100, 200}, {100, 0}},          // taller than the area: top at its top
        {{2000, 300}, {100, 100}, {0, 100}},         // wider: at its left edge
    };
    for (const Case& c : cases) EXPECT_EQ(Centring::place(visible, c.size, c.proposed), c.want) << c.size.width();
    EXPECT_EQ(Centring::place(QRect(-200, 0, 400, 400), {100, 100}, {-100.5, 0}), QPoint(-101, 0));
}

TEST_F(KitCentring, ScreenUnderThePointerFirst) {
    const std::vector<QRect> screens{{0, 0, 1440, 900}, {1440, 0, 1920, 1080}};
    EXPECT_EQ(Centring::chooseScreen(screens, {2000, 500}, 0, 0), 1u);
    EXPECT_EQ(Centring::chooseScreen(screens, {-50, -50}, 1, 0), 1u);       // outside all: the window's own
    EXPECT_EQ(Centring::chooseScreen(screens, {-50, -50}, std::nullopt, 0), 0u);  // else the primary
    EXPECT_EQ(Centring::chooseScreen({}, {0, 0}, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(Centring::centreIn(QRect(1440, 0, 1920, 1080), {400, 300}), QPointF(2200, 390));
}

// A window kept centred, shown at 500 by 300 and moved by the user to (40, 50).
void showMoved(QWidget& window) {
    window.resize(500, 300);
    KeepCentred::opening(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.move(40, 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.pos() == QPoint(40, 50); }));
}

// A size change the window's content makes keeps the window's centre.
void expectAResizeKeepsItsCentre(QWidget& window) {
    const QPoint centre = window.frameGeometry().center();
    window.resize(400, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(400, 200); }));
    QCoreApplication::processEvents();
    EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 1);
}

// A window kept centred, moved by the user, then maximised and restored:
// it comes back at the size and place it had, not centred on the maximised
// frame. A size change its content makes afterwards still keeps its centre.
TEST_F(KitCentring, ARestoredWindowComesBackWhereItWas) {
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(showMoved(window));
    const QRect before = window.geometry();

    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() != before.size(); }));
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == before.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry(), before);
    expectAResizeKeepsItsCentre(window);
}

// The window system tells a window it was maximised or restored either before
// or after it gives the window the frame that goes with it. In each order the
// window comes back at the size and place it had, and the next size change its
// content makes keeps its centre.
TEST_F(KitCentring, ARestoredWindowKeepsItsCentreWhicheverTheWindowSystemTellsFirst) {
    struct Case {
        const char* name;
        bool maximisedStateFirst, restoredStateFirst;
    };
    const Case cases[] = {
        {"state first both ways", true, true},
        {"maximised state first, restored frame first", true, false},
        {"maximised frame first, restored state first", false, true},
        {"frame first both ways", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        ASSERT_NO_FATAL_FAILURE(showMoved(window));
        const QRect before = window.geometry();
        const QRect maximised = window.screen()->availableGeometry() - window.windowHandle()->frameMargins();
        ASSERT_NE(maximised.size(), before.size());

        // What the window system does: it gives the window a frame (the
        // window's resize and move events) and sets its state (a state change event).
        const auto frame = [&](const QRect& to) {
            window.windowHandle()->setGeometry(to);
            return QTest::qWaitFor([&] { return window.geometry() == to; });
        };
        const auto state = [&](Qt::WindowStates to) { window.overrideWindowState(to); };
        if (c.maximisedStateFirst) state(Qt::WindowMaximized);
        ASSERT_TRUE(frame(maximised));
        if (!c.maximisedStateFirst) state(Qt::WindowMaximized);
        if (c.restoredStateFirst) state(Qt::WindowNoState);
        ASSERT_TRUE(frame(before));
        if (!c.restoredStateFirst) state(Qt::WindowNoState);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry(), before);
        expectAResizeKeepsItsCentre(window);
    }
}

// A window told it was maximised or full screen and then restored, without
// the window system ever giving it another frame (a window manager that did
// not act on it): no size is to come, and the next size change its content
// makes keeps its centre.
TEST_F(KitCentring, ARestoreThatKeptTheSizeLeavesTheNextResizeCentred) {
    for (const Qt::WindowState framed : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(framed == Qt::WindowMaximized ? "maximised" : "full screen");
        QWidget window;
        ASSERT_NO_FATAL_FAILURE(showMoved(window));
        const QRect before = window.geometry();
        window.overrideWindowState(framed);
        window.overrideWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.geometry(), before);
        expectAResizeKeepsItsCentre(window);
    }
}

// The centre of the area a window is centred in: the visible area of the screen under the pointer.
QPoint visibleCentre() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen->availableGeometry().center();
}

// Shown again after it was closed, a window is centred again; asked to open
// while it is still shown, it stays where the user put it.
TEST_F(KitCentring, AWindowClosedAndShownAgainIsCentredAgain) {
    QWidget window;
    ASSERT_NO_FATAL_FAILURE(showMoved(window));
    KeepCentred::opening(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(40, 50)) << "still shown: not moved";

    window.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    KeepCentred::opening(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return (window.frameGeometry().center() - visibleCentre()).manhattanLength() <= 2;
    })) << window.frameGeometry().center().x() << "," << window.frameGeometry().center().y();
}

// A size the window's content takes after the window was asked to open, as
// it shows, keeps it centred and inside the screen as it appears, not only once
// the window system makes it active (a window manager keeping the focus where
// it was never does).
TEST_F(KitCentring, ASizeTakenAsTheWindowShowsKeepsItCentred) {
    QWidget window;
    window.resize(400, 200);
    KeepCentred::opening(&window);
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(500, visible.height() - 20);
    window.show();  // no events yet: as the window appears
    EXPECT_LE((window.frameGeometry().center() - visibleCentre()).manhattanLength(), 2)
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_TRUE(visible.contains(window.frameGeometry()));
}

TEST_F(KitCentring, TableViewsDepthFirst) {
    QWidget top;
    auto* outer = new QTreeView(&top);
    auto* box = new QWidget(&top);
    auto* inner = new QListView(box);
    auto* later = new QTreeView(&top);
    const std::vector<QAbstractItemView*> found = Centring::tableViews({&top});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], outer);
    EXPECT_EQ(found[1], inner);
    EXPECT_EQ(found[2], later);
    EXPECT_TRUE(Centring::tableViews({}).empty());
}

}  // namespace
