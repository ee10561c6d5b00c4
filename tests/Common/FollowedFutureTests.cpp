// What follows a future without QFuture::then: done once, by a watcher its owner holds.
#include "Common/FollowedFuture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Watchers need an application on this thread; the program's tests have none of their own here.
void followingApp() {
    static int argc = 1;
    static char name[] = "FollowedFutureTests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Runs events until the future has finished, or gives up after a generous time (a failure, not a pass).
template <class T>
bool finishedWithEvents(const QFuture<T>& future) {
    const QDeadlineTimer giveUp(30000);
    while (!future.isFinished()) {
        if (giveUp.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// A source future held open until the test ends it.
struct HeldOpen {
    HeldOpen() { promise.start(); }
    QPromise<int> promise;
};

}  // namespace

TEST(FollowedFuture, WorkRunsOnceWithTheResultWhereItWasAskedToAndErrorsPassOn) {
    followingApp();
    QObject owner;
    QThreadPool pool;
    std::atomic<int> runs{0};
    std::atomic<QThread*> ranOn{nullptr};
    const auto doubled = [&](const int& n) {
        ++runs;
        ranOn = QThread::currentThread();
        return n * 2;
    };

    HeldOpen onPool;
    const QFuture<int> pooled = Tasks::followed(&owner, onPool.promise.future(), doubled, &pool);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "nothing is done before the future ends";
    onPool.promise.addResult(21);
    onPool.promise.finish();
    ASSERT_TRUE(finishedWithEvents(pooled));
    EXPECT_EQ(pooled.results(), QList<int>{42});
    EXPECT_NE(ranOn.load(), QThread::currentThread());

    // Without a pool, on the owner's thread; a future already finished is followed too.
    const QFuture<int> here = Tasks::followed(&owner, QtFuture::makeReadyFuture(5), doubled);
    ASSERT_TRUE(finishedWithEvents(here));
    EXPECT_EQ(here.results(), QList<int>{10});
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
    EXPECT_EQ(runs, 2);

    // Cancelled without a result: none, and nothing done.
    HeldOpen cancelled;
    const QFuture<int> none = Tasks::followed(&owner, cancelled.promise.future(), doubled, &pool);
    cancelled.promise.future().cancel();
    cancelled.promise.finish();
    ASSERT_TRUE(finishedWithEvents(none));
    EXPECT_EQ(none.resultCount(), 0);

    // An error the future carries reaches whoever reads the followed one.
    QPromise<int> failing;
    failing.start();
    failing.setException(std::make_exception_ptr(std::runtime_error("unreadable")));
    failing.finish();
    const QFuture<int> failed = Tasks::followed(&owner, failing.future(), doubled, &pool);
    ASSERT_TRUE(finishedWithEvents(failed));
    EXPECT_THROW((void)failed.result(), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

TEST(FollowedFuture, AnOwnerGoneFirstDoesNothingAndItsFutureEndsCancelled) {
    followingApp();
    HeldOpen source;
    bool ran = false;
    QFuture<int> followed;
    {
        QObject owner;
        followed = Tasks::followed(&owner, source.promise.future(), [&ran](const int& n) {
            ran = true;
            return n;
        });
    }
    source.promise.addResult(1);
    source.promise.finish();
    ASSERT_TRUE(finishedWithEvents(followed));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(followed.isCanceled());
    EXPECT_EQ(followed.resultCount(), 0);
}
