// A shot dragged by its handle on a real X server, through XTest, whose row
// goes while the drag is in flight (an Undo, or a change from the other
// computer, takes the shot away): the drag still ends where the user lets go.
#include "Harness.h"
#include "OtherProgram.h"

#include "WendleUI/ShotList/ShotDrop.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotHandle.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

extern QString trayXvfbMissing;
extern std::string trayDisplay;

using namespace wendle;

namespace {

// Tells of the mouse events a widget gets, before the widget handles them.
class MouseHeard final : public QObject {
public:
    MouseHeard(QWidget* widget, std::function<void(QEvent::Type)> heard) : heard_(std::move(heard)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) heard_(event->type());
        return false;
    }

private:
    std::function<void(QEvent::Type)> heard_;
};

}  // namespace

TEST(ShotDragOnX11, ARowThatGoesMidDragStillLetsItsShotLand) {
    ASSERT_TRUE(trayXvfbMissing.isEmpty()) << trayXvfbMissing.toStdString();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    OtherProgram user{trayDisplay};
    ASSERT_TRUE(user.ok()) << "no X display to talk to";

    const QUuid dragged = QUuid::createUuid(), other = QUuid::createUuid();
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    // The row and the zone stand apart: the row's going moves nothing under the pointer.
    auto* row = new QWidget(&window);
    row->setGeometry(0, 0, 400, 40);
    auto* handle = new ShotHandle(ShotHandle::Style::row, {}, row);
    handle->setShot(dragged);
    auto* zone = new QWidget(&window);
    zone->setGeometry(0, 200, 400, 40);
    std::optional<std::pair<QUuid, ShotDropTarget>> landed;
    ShotDropZones zones([&](const QUuid& shot, const ShotDropTarget& at) { landed.emplace(shot, at); });
    zones.attach(zone, [&] { return ShotDropTarget::before(other); }, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QPoint from = handle->mapToGlobal(handle->rect().center());
    const QPoint over = zone->mapToGlobal(QPoint(200, 8));
    // Each step once the one before it was heard. The drag starts on the first
    // move past the press and runs the rest in its own loop: over the zone the
    // row goes, and once its handle is gone the user moves on and lets go.
    bool pressed = false, overZone = false;
    const QPointer<QWidget> rowShown(row);
    const MouseHeard heard(handle, [&](QEvent::Type type) {
        if (type == QEvent::MouseButtonPress) pressed = true;
        else QTimer::singleShot(0, &window, [&] { user.moveTo(over); });
    });
    QObject::connect(&zones, &ShotDropZones::moved, &window, [&] {
        if (overZone || !zones.dropAt() || !rowShown) return;
        overZone = true;
        rowShown->deleteLater();
    });
    QObject::connect(handle, &QObject::destroyed, &window, [&] {
        QTimer::singleShot(0, &window, [&] {
            user.moveTo(over + QPoint(4, 0));
            user.release();
        });
    });
    // Should the drag never end, it is called off, so that the test fails rather than hangs.
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [] { QDrag::cancel(); });
    failSafe.start(20000);

    user.moveTo(from);
    user.press();
    ASSERT_TRUE(runUntil([&] { return pressed; }));
    user.moveTo(from + QPoint(30, 0));
    EXPECT_TRUE(runUntil([&] { return landed.has_value(); }, 30000)) << "the drag ended without landing";
    EXPECT_TRUE(overZone) << "the drag never reached the zone";
    EXPECT_TRUE(rowShown.isNull()) << "the row went during the drag";
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->first, dragged);
    EXPECT_EQ(landed->second, ShotDropTarget::before(other));
}
