#include "Harness.h"
#include "VeskarModel/Setup/IntroFlow.h"

#include "VeskarModel/DesktopNotifications.h"
#include "VeskarModel/ShellHooks.h"

#include <QDBusConnectionInterface>

namespace {

class NotificationsStartedByTheBus : public ModelFixture {};

// "Allow" while no notification server runs but the bus can start one: the bus
// is asked to start it, and the answer is whether a server then owns the name.
// Run by ctest on a bus that starts a server (VESKAR_BUS_SERVER=starts) and on
// one whose server fails at once (fails).
TEST_F(NotificationsStartedByTheBus, AllowAsksTheBusToStartTheServer) {
    const QByteArray server = qgetenv("VESKAR_BUS_SERVER");
    ASSERT_TRUE(server == "starts" || server == "fails")
        << "runs on an activating bus of its own: ctest -R notifications_server";
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_FALSE(bus.interface()->isServiceRegistered(DesktopNotifications::service).value());

    AppModel& m = start();
    ShellHooks::install(m, {"/usr/bin/veskar", {}, bus, {}});
    m.introFlow().startIntro(false);
    // A server the bus can start counts as there before it runs.
    ASSERT_TRUE(runUntil([&] { return m.introFlow().notificationsOK().has_value(); }));
    EXPECT_EQ(m.introFlow().notificationsOK(), true);
    const bool starts = server == "starts";
    std::optional<bool> granted;
    m.hooks().notifications.requestNotifications([&](bool running) { granted = running; });
    ASSERT_TRUE(runUntil([&] { return granted.has_value(); }, 30000));
    EXPECT_EQ(*granted, starts);
    EXPECT_EQ(bus.interface()->isServiceRegistered(DesktopNotifications::service).value(), starts);
    // The intro's answer follows the same asking: a server that failed is said.
    m.introFlow().allowNotifications();
    EXPECT_TRUE(runUntil([&] { return m.introFlow().notificationsOK() == starts; }));
}

}  // namespace
