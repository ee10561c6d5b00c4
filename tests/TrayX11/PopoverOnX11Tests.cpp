// The tray popover on a real X server, among another program's windows: a
// press in that program's window closes it, one in its own menu does not;
// opened by the program it leaves the keyboard where it was; opened from the
// tray its keys work it alone.
#include "Harness.h"
#include "OtherProgram.h"
#include "RecordingStatusItem.h"

#include "VeskarModel/Popover.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"
#include "VeskarUI/MenuBar/OutsidePresses.h"
#include "VeskarUI/MenuBar/TrayPopover.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

extern QString trayXvfbMissing;
extern std::string trayDisplay;

namespace {

constexpr uint32_t keyTab = 0xff09, keyReturn = 0xff0d, keyA = 0x61;

bool waitFor(const std::function<bool()>& done) { return runUntil(done); }

// Runs the event loop until what was posted to it so far has run (a marker
// posted behind it came through).
bool popoverQueueDrained() {
    const auto through = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [through] { *through = true; }, Qt::QueuedConnection);
    return runUntil([&] { return *through; });
}

// The X server has carried out every request this program made (a round trip
// on its connection), and the events that came before the answer were handled.
bool popoverXSynced() {
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return popoverQueueDrained() && popoverQueueDrained();
}

// The tray icon at the top right of the 1280-wide screen.
class TopRightItem : public RecordingStatusItem {
public:
    QRect geometry() const override { return {1240, 0, 24, 24}; }
};

class PopoverOnX11 : public ModelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
        ASSERT_TRUE(other.ok()) << "no X display to talk to";
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        // The same click's window held open however slowly the test runs;
        // later() closes it.
        TrayPopoverController::sameClickMs = 600'000;
    }
    void TearDown() override {
        TrayPopoverController::sameClickMs = sameClickWas;
        ModelFixture::TearDown();
    }
    // Time has passed since the last press closed the popover.
    static void later() { TrayPopoverController::sameClickMs = 0; }
    // The presses the popover's watcher told of, counted after its controller heard them.
    static void countPresses(TrayPopoverController& controller, int& presses) {
        QObject::connect(controller.outsidePresses(), &OutsidePresses::pressed, [&presses] { ++presses; });
    }
    // A card that is safe to format: its block's default button is "Eject".
    void safeCard(AppModel& m) {
        DriveRecord d = catalogueDrive(m.catalog(), "C1", "Card A", DriveRole::card);
        StandInDrives::records(m).push_back(d);
        StandInDrives::mounts(m)["C1"] = space.volumeRoot() + "/Card A";
        m.standInChanged(AppModel::Field::mounts);
        Check1Result r;
        r.target = "Work";
        r.targetPluggedIn = true;
        Check1Result::File f;
        f.path = "A.MOV";
        f.size = 1000;
        f.status = Status::green;
        f.day = "2024-05-03";
        r.files = {f};
        setCheck(m, "C1", r);
    }
    static QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    const qint64 sameClickWas = TrayPopoverController::sameClickMs;
    OtherProgram other{trayDisplay};
    TopRightItem item;
};

}  // namespace

// A press inside the popover leaves it; a press in another program's window
// closes it, and that press still reaches the window (nothing was grabbed).
TEST_F(PopoverOnX11, APressInAnotherProgramsWindowClosesIt) {
    AppModel& m = start();
    TrayPopoverController controller(m, &item);
    ASSERT_TRUE(controller.outsidePresses()->available());
    other.openWindow({20, 300, 400, 300});
    controller.show(false);
    TrayPopover* popover = controller.popover();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    ASSERT_FALSE(popover->frameGeometry().intersects(QRect(20, 300, 400, 300)));

    int presses = 0;
    countPresses(controller, presses);
    other.click(centreOf(popover->view()->findChild<QWidget*>("noCard")));
    ASSERT_TRUE(waitFor([&] { return presses == 1; }));
    EXPECT_TRUE(controller.isShown());
    EXPECT_TRUE(m.popover().shown());

    other.click({220, 450});
    ASSERT_TRUE(waitFor([&] { return !controller.isShown(); }));
    EXPECT_FALSE(m.popover().shown());
    EXPECT_FALSE(controller.outsidePresses()->watching());

    // Opened again later, the same press closes it again.
    later();
    controller.toggle();
    ASSERT_TRUE(controller.isShown());
    EXPECT_TRUE(controller.outsidePresses()->watching());
    other.click({220, 450});
    EXPECT_TRUE(waitFor([&] { return !controller.isShown(); }));
}

// A tray that gives no icon place sends the click on its icon as a press in
// the panel (another program) and then as the toggle: the popover closes once
// and does not open again.
TEST_F(PopoverOnX11, TheTraysClickClosesItOnceWhereTheIconHasNoPlace) {
    AppModel& m = start();
    TrayPopoverController controller(m, nullptr);
    other.openWindow({0, 0, 1280, 24});
    controller.show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.popover()));
    other.click({1250, 10});
    ASSERT_TRUE(waitFor([&] { return !controller.isShown(); }));
    controller.toggle();
    EXPECT_FALSE(controller.isShown());
    EXPECT_FALSE(m.popover().shown());
    // A later click opens it.
    later();
    controller.toggle();
    EXPECT_TRUE(controller.isShown());
}

// Opened by the program (a card needs the user), the popover takes nothing:
// the user's window keeps the keyboard and the keys typed go on reaching it.
TEST_F(PopoverOnX11, OpenedByTheProgramItLeavesTheKeyboardWhereItWas) {
    AppModel& m = start();
    safeCard(m);
    TrayPopoverController controller(m, &item);
    const uint32_t editor = other.openWindow({20, 300, 400, 300});
    other.focus(editor);
    other.tap(keyA);
    ASSERT_TRUE(waitFor([&] { return other.keysReceived() == 1; }));

    controller.show(true);
    TrayPopover* popover = controller.popover();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    ASSERT_TRUE(popoverXSynced());  // whatever showing it asked of the server is done
    EXPECT_EQ(other.focused(), editor);
    EXPECT_FALSE(popover->isActiveWindow());
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    other.tap(keyA);
    other.tap(keyReturn);
    other.tap(keyA);
    int keys = 0;
    EXPECT_TRUE(waitFor([&] { return (keys += other.keysReceived()) == 3; }));
    // Return went to the user's window, not to the popover's "Eject".
    EXPECT_TRUE(controller.isShown());
    EXPECT_TRUE(m.popover().shown());
}

// Opened from the tray, the popover holds the keyboard: Tab walks its
// buttons, Return presses the one it is on ("Close"), which closes it; the
// other program's window hears none of these keys.
TEST_F(PopoverOnX11, OpenedFromTheTrayTabAndReturnWorkIt) {
    AppModel& m = start();
    safeCard(m);
    TrayPopoverController controller(m, &item);
    const uint32_t editor = other.openWindow({20, 300, 400, 300});
    other.focus(editor);
    controller.toggle();
    TrayPopover* popover = controller.popover();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
    ASSERT_NE(popover->view()->defaultButton(), nullptr);
    ASSERT_EQ(popover->view()->defaultButton()->objectName(), "eject");
    EXPECT_NE(other.focused(), editor);

    // No control has the keyboard yet: Tab goes to the top one, Eject, and
    // Backtab from there round to the bottom one, Close.
    QWidget* first = QApplication::focusWidget();
    other.tap(keyTab);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != first; }));
    QWidget* second = QApplication::focusWidget();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->window(), popover);
    EXPECT_EQ(second->objectName(), "eject");
    other.tap(keyTab, true);
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() != second; }));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "close");

    other.tap(keyReturn);
    ASSERT_TRUE(waitFor([&] { return !controller.isShown(); }));
    EXPECT_FALSE(m.popover().shown());
    EXPECT_EQ(other.keysReceived(), 0);
}

// A click on an item of a menu the popover opened (one that reaches past its
// edge) is the menu's: the item runs and the popover stays.
TEST_F(PopoverOnX11, AClickInItsOwnMenuLeavesItOpen) {
    AppModel& m = start();
    TrayPopoverController controller(m, &item);
    controller.show(false);
    TrayPopover* popover = controller.popover();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popover));
    QMenu menu(popover->view());
    int chosen = 0;
    QAction* other = menu.addAction(QStringLiteral("Other folder…"), [&] { ++chosen; });
    const QPoint at(popover->frameGeometry().left() - 200, popover->frameGeometry().top() + 10);
    menu.popup(at);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_TRUE(popoverXSynced());  // the menu where the server put it
    const QRect place = menu.actionGeometry(other).translated(menu.pos());
    ASSERT_FALSE(popover->frameGeometry().contains(place.center()));
    this->other.click(place.center());
    ASSERT_TRUE(runUntil([&] { return chosen == 1; }));
    // The press came before the release that chose the item; what it told is handled.
    ASSERT_TRUE(popoverQueueDrained());
    EXPECT_TRUE(controller.isShown());
    EXPECT_TRUE(m.popover().shown());
}
