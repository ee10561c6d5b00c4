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

namespace {

// The service's answers waited for `ms` while it lives.
class ServiceWait {
public:
    explicit ServiceWait(int ms) : before_(IdleTime::setServiceWait(ms)) {}
    ~ServiceWait() { IdleTime::setServiceWait(before_); }
    ServiceWait(const ServiceWait&) = delete;
    ServiceWait& operator=(const ServiceWait&) = delete;

private:
    const int before_;
};
// As long as a test may hold an answer (past any test's time limit): a held
// answer lands when the test lets it go, however loaded the machine.
constexpr int asLongAsHeld = 15 * 60 * 1000;

}  // namespace

TEST(IdleTime, WithoutX11TheScreenSaverServiceAnswers) {
    ensureApplication();
    // Offscreen with no DISPLAY: no X11 connection, so the extension cannot be asked.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DISPLAY"));
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(!x11 || !x11->connection());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the stand-in";
    const ServiceWait wait(asLongAsHeld);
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
    const ServiceWait wait(asLongAsHeld);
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

// A service that has not answered within the wait: unknown, which counts as
// someone at the computer.
TEST(IdleTime, AnAnswerNotGivenWithinTheWaitCountsAsInUse) {
    ensureApplication();
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "no session bus for the stand-in";
    FakeScreenSaver service(754'250, true);
    ASSERT_TRUE(service.start()) << "the stand-in could not take the screensaver's name";
    std::optional<double> answered;
    QObject caller;
    {
        const ServiceWait wait(50);
        IdleTime::ask(&caller, [&](double seconds) { answered = seconds; });
        ASSERT_TRUE(runUntil([&] { return answered.has_value(); }));
    }
    EXPECT_EQ(*answered, 0.0);
    ASSERT_TRUE(runUntil([&] { return service.asked() == 1; }));
    service.answerHeld();
}
