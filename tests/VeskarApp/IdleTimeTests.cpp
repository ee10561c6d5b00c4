// The idle time where the X server's screensaver extension is out of reach:
// the desktop's org.freedesktop.ScreenSaver service on the session bus (here
// a stand-in on the test's private bus), and unknown when nothing answers.
#include "Application.h"
#include "Harness.h"

#include "Support/FakeScreenSaver.h"
#include "VeskarApp/IdleTime.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <optional>

TEST(IdleTime, WithoutX11TheScreenSaverServiceAnswers) {
    ensureApplication();
    // Offscreen with no DISPLAY: no X11 connection, so the extension cannot be asked.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DISPLAY"));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(!x11 || !x11->connection());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the stand-in";
    {
        FakeScreenSaver service(754'250);
        ASSERT_TRUE(service.start()) << "the stand-in could not take the screensaver's name";
        EXPECT_DOUBLE_EQ(IdleTime::seconds(), 754.25);
        EXPECT_EQ(service.asked(), 1);
    }
    // The service gone: unknown, which counts as someone at the computer.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(FakeScreenSaver::kService).value());
    EXPECT_EQ(IdleTime::seconds(), 0.0);
}


// Asked without waiting: the question goes out and the caller goes on; the
// answer, the service's own, lands on the caller's thread once the service
// gives it, and none lands for a caller that has gone.
TEST(IdleTime, AskedWithoutWaitingForTheBus) {
    ensureApplication();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the stand-in";
    FakeScreenSaver service(754'250, true);
    ASSERT_TRUE(service.start()) << "the stand-in could not take the screensaver's name";
    std::optional<double> answered;
    QObject caller;
    IdleTime::ask(&caller, [&](double seconds) { answered = seconds; });
    EXPECT_FALSE(answered) << "the caller waited for the bus";
    ASSERT_TRUE(runUntil([&] { return service.asked() == 1; }));
    EXPECT_FALSE(answered);
    service.answerHeld();
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }));
    EXPECT_DOUBLE_EQ(*answered, 754.25);

    bool late = false;
    {
        QObject gone;
        IdleTime::ask(&gone, [&](double) { late = true; });
        ASSERT_TRUE(runUntil([&] { return service.asked() == 2; }));
    }
    service.answerHeld();
    std::optional<double> after;
    IdleTime::ask(&caller, [&](double seconds) { after = seconds; });
    ASSERT_TRUE(runUntil([&] { return service.asked() == 3; }));
    service.answerHeld();
    ASSERT_TRUE(runUntil([&] { return after.has_value(); }));
    EXPECT_FALSE(late);
}
