#include "Harness.h"

#include "VeskarModel/JobChain.h"
#include "VeskarModel/StopFlags.h"

#include <QThreadPool>
#include <stdexcept>

namespace {

class JobChain : public ModelFixture {};

// Jobs start in the order they were added and never overlap, even when the first
// waits a long time inside its work.
TEST_F(JobChain, KeepsItsOrderWhileAJobIsHeldOpen) {
    AppModel& m = start();
    HeldJob first;
    QStringList ran;
    m.addToChain([&] {
        ran << "first";
        return first.future();
    });
    // A job that starts while the one before it is still open says so.
    m.addToChain([&] {
        ran << (first.future().isFinished() ? "second" : "second, beside the first");
        return Tasks::done();
    });
    const QFuture<void> last = m.addToChain([&] {
        ran << "third";
        return Tasks::done();
    });

    ASSERT_TRUE(runUntil([&] { return !ran.isEmpty(); }));
    ASSERT_TRUE(drained());
    EXPECT_EQ(ran, QStringList{"first"});
    first.release();
    ASSERT_TRUE(finished(last));
    EXPECT_EQ(ran, (QStringList{"first", "second", "third"}));
}

// Jobs hold the model weakly: once it is gone, a job whose turn comes does nothing.
TEST_F(JobChain, AReleasedModelRunsNothing) {
    AppModel& m = start();
    HeldJob first;
    bool secondRan = false;
    m.addToChain([&] { return first.future(); });
    const QFuture<void> second = m.addToChain([&] {
        secondRan = true;
        return Tasks::done();
    });
    release();
    first.release();
    ASSERT_TRUE(finished(second));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(secondRan);
}

// The owner clears a job's key when it accepts the work: a stop asked while the job
// waits its turn skips it; a key left over from before does not.
TEST_F(JobChain, AStopAskedWhileAJobWaitsStopsItALeftoverKeyDoesNot) {
    AppModel& m = start();
    QStringList ran;
    m.stopFlags().stop("LEFTOVER");

    HeldJob first;
    m.addToChain([&] { return first.future(); });
    m.addToChain(
        [&] {
            ran << "stopped";
            return Tasks::done();
        },
        QString("WAITING"));
    const QFuture<void> last = m.addToChain(
        [&] {
            ran << "leftover";
            return Tasks::done();
        },
        QString("LEFTOVER"));
    m.stopFlags().stop("WAITING");
    first.release();

    ASSERT_TRUE(finished(last));
    EXPECT_EQ(ran, QStringList{"leftover"});
}

// Checking a card again cancels its running check and clears its progress at once;
// the new check waits its turn on the chain and runs loud.
TEST_F(JobChain, CheckingACardAgainCancelsItsCheckAndQueuesANewOne) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "CARD", "FAKE-CARD", DriveRole::card);
    }
    AppModel& m = start();
    StandInDrives::mounts(m)["CARD"] = "/nowhere/FAKE-CARD";
    HeldJob running, ahead;
    m.openCard("CARD").setVerifyJob(running.future());
    m.openCard("CARD").setReading({3, 10});
    m.openCard("CARD").setReadingBytes({300, 1000, Date::now()});
    m.addToChain([&] { return ahead.future(); });

    m.openCard("CARD").recheck();
    EXPECT_TRUE(running.future().isCanceled());
    EXPECT_FALSE(m.cards().values(&CardSession::verifyJob).contains("CARD"));
    EXPECT_FALSE(m.cards().values(&CardSession::reading).contains("CARD"));
    EXPECT_FALSE(m.cards().values(&CardSession::readingBytes).contains("CARD"));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains("CARD")) << "the check waits for the job ahead";

    ahead.release();
    running.release();
    ASSERT_TRUE(finished(m.idle()));
    // No working drive: the check publishes the card's preview.
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains("CARD"));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at("CARD").waiting, Check1Result::Waiting::noWorkingDrive);
}

// idle() waits for the chain, the tracked jobs, the card checks and the backup reads,
// also for jobs added while it waits.
TEST_F(JobChain, IdleWaitsForEveryKindOfJob) {
    AppModel& m = start();
    HeldJob chained, tracked, check, later;
    m.addToChain([&] { return chained.future(); });
    m.trackJob([&] { return tracked.future(); });
    m.openCard("CARD").setVerifyJob(check.future());
    const QFuture<void> idle = m.idle();

    for (HeldJob* job : {&chained, &tracked}) {
        ASSERT_TRUE(drained());
        EXPECT_FALSE(idle.isFinished());
        job->release();
    }
    m.addToChain([&] { return later.future(); });
    ASSERT_TRUE(drained());
    check.release();
    ASSERT_TRUE(drained());
    EXPECT_FALSE(idle.isFinished());
    later.release();
    EXPECT_TRUE(finished(idle));
    EXPECT_TRUE(m.jobChain().tracked() == 0);
}

// The chain on its own: a work that throws ends its turn and the next job
// runs; a task kept (a setting write) counts until it ends, and waiting for
// every task waits for it.
TEST(JobChainAlone, AThrowingWorkEndsItsTurnAndAKeptTaskCountsUntilItEnds) {
    QThreadPool pool;
    StopFlags stops;
    ::JobChain chain(pool, stops);
    bool nextRan = false;
    const QFuture<void> thrown = chain.add([]() -> Tasks::Task { throw std::runtime_error("no drive"); });
    const QFuture<void> next = chain.add([&] {
        nextRan = true;
        return Tasks::done();
    });
    ASSERT_TRUE(finished(next));
    EXPECT_TRUE(thrown.isFinished());
    EXPECT_TRUE(nextRan);

    HeldJob write;
    chain.keep(write.future());
    EXPECT_EQ(chain.tracked(), 1u);
    const QFuture<void> all = chain.whenAllEnded([&chain] { return chain.running(); });
    ASSERT_TRUE(drained());
    EXPECT_FALSE(all.isFinished());
    write.release();
    ASSERT_TRUE(finished(all));
    ASSERT_TRUE(runUntil([&] { return chain.tracked() == 0; }));
}

}  // namespace
