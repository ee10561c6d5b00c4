// A drive's session owns its background jobs: destroying it mid-job stops the
// job's work and waits for it, and no step of the job lands afterwards.
#include "Harness.h"

#include "VeskarModel/BackgroundJob.h"
#include "VeskarModel/Drives/DriveSession.h"

#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(DriveSessionEnd, NoJobOutlivesItsSessionAndNothingLandsAfterIt) {
    using Slot = std::optional<Tasks::Task> DriveSession::*;
    const struct {
        const char* job;
        Slot slot;
    } cases[] = {
        {"getting to know", &DriveSession::knowJob},
        {"fingerprinting", &DriveSession::fingerprintJob},
        {"settling", &DriveSession::settleJob},
    };
    QThreadPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto ended = std::make_shared<std::atomic<bool>>(false);
        bool landed = false;
        Tasks::Task task;
        {
            DriveSession session(QStringLiteral("D1"));
            task = BackgroundJob::start<bool>(
                &session, pool, QStringLiteral("a test job"),
                [started, ended](const std::function<bool()>& stopped) {
                    started->store(true);
                    while (!stopped()) std::this_thread::sleep_for(1ms);
                    std::this_thread::sleep_for(50ms);  // the file it was reading
                    ended->store(true);
                    return true;
                },
                [&landed](bool) { landed = true; }, session.held());
            session.*c.slot = task;
            while (!started->load()) std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(ended->load()) << "the session waited for its job's work";
        runFor(100);
        EXPECT_FALSE(landed) << "the job's end step never ran";
        EXPECT_TRUE(task.isFinished());
        EXPECT_TRUE(task.isCanceled());
    }
}

// Work that ends by itself (a backup read, a copy to the drive) keeps the
// session once its own jobs have ended.
TEST(DriveSessionEnd, EndingWorkKeepsWhatEndsByItself) {
    DriveSession session(QStringLiteral("D1"));
    session.gettingToKnow = DriveSession::KnowProgress{1, 2};
    session.knowAgain = true;
    session.settleTried = ModelRecords::SettleTry{3, {QStringLiteral("a")}};
    session.copyingTo = 1;
    session.endWork();
    EXPECT_FALSE(session.gettingToKnow);
    EXPECT_FALSE(session.knowAgain);
    EXPECT_FALSE(session.settleTried);
    EXPECT_EQ(session.copyingTo, 1);
    EXPECT_TRUE(session.endsByItself());
    session.copyingTo.reset();
    EXPECT_FALSE(session.endsByItself());
}

}  // namespace
