// Wakes far off: Qt's timers hold under 25 days, so longer waits go in legs.
#include "Common/WakeAfter.h"
#include "Support/LogCatcher.h"

#include <QCoreApplication>
#include <QObject>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

// The program has no application of its own; timers need one on this thread.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "WakeAfterTests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return instance ? *instance : *QCoreApplication::instance();
}

// Runs events until `done`, or gives up after a generous time (a failure, not a pass).
bool runUntil(const std::function<bool()>& done) {
    const QDeadlineTimer giveUp(30000);
    while (!done()) {
        if (giveUp.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

}  // namespace

TEST(WakeAfter, AWaitPastWhatATimerHoldsIsTakenInLegsAndNeverWarns) {
    app();
    LogCatcher log;
    QObject context;
    bool woken = false;
    // Thirty-five days and a year would wrap Qt's int milliseconds.
    WakeAfter::wake(&context, 35.0 * 24 * 3600, [&woken] { woken = true; });
    WakeAfter::wake(&context, 400.0 * 24 * 3600, [&woken] { woken = true; });
    QCoreApplication::processEvents();
    for (const LogCatcher::Message& m : log.messages()) ADD_FAILURE() << m.text.toStdString();
    EXPECT_FALSE(woken);

    // The same, with legs short enough to see through: five legs, then the wake.
    // Timers never fire early, so the wake after all five legs is 50 ms on.
    int wakes = 0;
    QElapsedTimer since;
    since.start();
    WakeAfter::wake(&context, 0.05, [&wakes] { ++wakes; }, 0.01);
    EXPECT_TRUE(runUntil([&wakes] { return wakes == 1; }));
    EXPECT_GE(since.elapsed(), 50);
    EXPECT_FALSE(woken);
}

TEST(WakeAfter, AWaitThatIsNoNumberAboveNoneWakesAtOnceAndAGoneContextNever) {
    app();
    QObject context;
    int wakes = 0;
    for (double seconds : {0.0, -5.0, std::nan("")}) WakeAfter::wake(&context, seconds, [&wakes] { ++wakes; });
    EXPECT_TRUE(runUntil([&wakes] { return wakes == 3; }));

    bool late = false;
    auto gone = std::make_unique<QObject>();
    WakeAfter::wake(gone.get(), 0.03, [&late] { late = true; }, 0.01);
    gone.reset();
    int after = 0;
    WakeAfter::wake(&context, 0.05, [&after] { ++after; });
    EXPECT_TRUE(runUntil([&after] { return after == 1; }));
    EXPECT_FALSE(late);
}
