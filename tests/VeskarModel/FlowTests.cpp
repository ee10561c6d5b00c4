// A flow of three steps, each with work off the owner's thread and a landing
// on it: the value goes from step to step, a failing step ends the flow with
// its kind and is logged once, a step may end the flow, a branch runs only
// while its condition holds, a loop runs again while its condition holds, a
// group of tasks runs at once, and
// one cancel path (the owner gone, the stop key) lets nothing land afterwards.
#include "Harness.h"

#include "Support/LogCatcher.h"
#include "ThrownKinds.h"
#include "VeskarModel/Flow.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <atomic>
#include <optional>

namespace {

// The owner: its destructor cancels its flow and waits for the work it still runs.
class FlowOwner : public QObject {
public:
    ~FlowOwner() override {
        task.cancel();
        held.stopAndWait();
    }
    HeldWork held;
    Tasks::Task task;
};

struct ThreeSteps {
    int value = 0;
    QStringList ran;  // "work N" and "land N", in order
};

// What the middle step does: its work throws, or its landing says what comes next.
struct Middle {
    std::function<void()> raise;
    FlowNext next = FlowNext::go;
    FlowNext firstNext = FlowNext::go;
};

struct Watched {
    std::optional<FlowResult> result;
    QStringList ran;
    int value = 0;
    bool onOwnerThread = true;
};

Tasks::Task threeSteps(FlowOwner& owner, QThreadPool& pool, Middle middle, Watched& watched,
                       std::optional<WorkContext> stopKey = std::nullopt,
                       std::function<void(const WorkContext&)> duringSecond = {}) {
    QThread* ownerThread = owner.thread();
    auto land = [&watched, ownerThread](ThreeSteps& s, int value, const QString& name) {
        if (QThread::currentThread() != ownerThread) watched.onOwnerThread = false;
        s.value = value;
        s.ran << "land " + name;
    };
    Flow<ThreeSteps> flow(&owner, pool, QStringLiteral("trying three steps"));
    if (stopKey) flow.stopWith(*stopKey);
    flow.holdIn(owner.held)
        .step(
            [](ThreeSteps& s, const WorkContext&) {
                s.ran << "work 1";
                return s.value + 1;
            },
            [land, middle](ThreeSteps& s, int value) {
                land(s, value, "1");
                return middle.firstNext;
            })
        .step(
            [middle, duringSecond](ThreeSteps& s, const WorkContext& work) {
                s.ran << "work 2";
                if (duringSecond) duringSecond(work);
                if (middle.raise) middle.raise();
                return s.value * 10;
            },
            [land, middle](ThreeSteps& s, int value) {
                land(s, value, "2");
                return middle.next;
            })
        .step(
            [](ThreeSteps& s, const WorkContext&) {
                s.ran << "work 3";
                return s.value + 3;
            },
            [land](ThreeSteps& s, int value) { land(s, value, "3"); });
    owner.task = flow.start([&watched](ThreeSteps& s, const FlowResult& result) {
        watched.result = result;
        watched.ran = s.ran;
        watched.value = s.value;
    });
    return owner.task;
}

class FlowSteps : public ::testing::Test {
protected:
    QThreadPool pool;
};

TEST_F(FlowSteps, RunsItsStepsInTurnHandingTheValueOnAndLandingOnTheOwnersThread) {
    FlowOwner owner;
    Watched watched;
    LogCatcher log;
    const Tasks::Task task = threeSteps(owner, pool, {}, watched);
    // Nothing lands before the caller's turn is over.
    EXPECT_FALSE(watched.result);
    ASSERT_TRUE(finished(task));
    ASSERT_TRUE(watched.result);
    EXPECT_TRUE(watched.result->done());
    EXPECT_EQ(watched.ran, (QStringList{"work 1", "land 1", "work 2", "land 2", "work 3", "land 3"}));
    EXPECT_EQ(watched.value, (0 + 1) * 10 + 3);
    EXPECT_TRUE(watched.onOwnerThread);
    EXPECT_FALSE(task.isCanceled());
    EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 0);
}

// A landing that ends the flow: no later step runs, and the flow is done.
TEST_F(FlowSteps, ALandingEndsTheFlow) {
    FlowOwner owner;
    Watched watched;
    ASSERT_TRUE(finished(threeSteps(owner, pool, Middle{{}, FlowNext::end, FlowNext::go}, watched)));
    ASSERT_TRUE(watched.result);
    EXPECT_TRUE(watched.result->done());
    EXPECT_EQ(watched.ran, (QStringList{"work 1", "land 1", "work 2", "land 2"}));
}

// A branch is asked once the step before it has landed (it reads what that
// step left), runs all its steps or none, and the flow goes on after it
// either way; a branch inside a branch, and one that ends the flow, keep to that.
TEST_F(FlowSteps, ABranchRunsItsStepsOnlyWhileItsConditionHolds) {
    struct Case {
        const char* name;
        int first;  // what the first step leaves
        bool endInBranch;
        QStringList ran;
    };
    const Case cases[] = {
        {"taken", 1, false, {"first", "branch work", "branch land", "inner", "after"}},
        {"taken, not the inner one", 2, false, {"first", "branch work", "branch land", "after"}},
        {"passed over", 0, false, {"first", "after"}},
        {"ended inside", 1, true, {"first", "branch work", "branch land"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowOwner owner;
        QStringList ran;
        std::optional<FlowResult> result;
        const Tasks::Task task =
            Flow<int>(&owner, pool, QStringLiteral("branching"))
                .now([&](int& s) {
                    ran << "first";
                    s = c.first;
                })
                .when([](const int& s) { return s > 0; },
                      [&](auto& branch) {
                          branch
                              .step([](int& s, const WorkContext&) { return s * 10; },
                                    [&](int& s, int value) {
                                        ran << "branch work" << "branch land";
                                        s = value;
                                        return c.endInBranch ? FlowNext::end : FlowNext::go;
                                    })
                              .when([](const int& s) { return s == 10; }, [&](auto& inner) {
                                  inner.now([&](int&) { ran << "inner"; });
                              });
                      })
                .now([&](int&) { ran << "after"; })
                .start([&](int&, const FlowResult& r) { result = r; });
        ASSERT_TRUE(finished(task));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->done());
        EXPECT_EQ(ran, c.ran);
    }
}

// A loop runs its steps once, then again from its first while its condition,
// asked once its last step has landed (it reads what that step left), holds;
// the flow goes on after it. A step of it that ends the flow ends the loop.
TEST_F(FlowSteps, ALoopRunsItsStepsAgainWhileItsConditionHolds) {
    struct Case {
        const char* name;
        int rounds;  // the loop's condition holds until its work has run this often
        bool endInThird;
        QStringList ran;
    };
    const Case cases[] = {
        {"once", 1, false, {"before", "work 1", "land 1", "after"}},
        {"three times", 3, false, {"before", "work 1", "land 1", "work 2", "land 2", "work 3", "land 3", "after"}},
        {"ended in its third round", 5, true, {"before", "work 1", "land 1", "work 2", "land 2", "work 3", "land 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowOwner owner;
        QStringList ran;
        std::optional<FlowResult> result;
        const Tasks::Task task =
            Flow<int>(&owner, pool, QStringLiteral("looping"))
                .now([&](int&) { ran << "before"; })
                .repeat(
                    [&](auto& body) {
                        body.step([](int& s, const WorkContext&) { return s + 1; },
                                  [&](int& s, int value) {
                                      s = value;
                                      ran << QStringLiteral("work %1").arg(s) << QStringLiteral("land %1").arg(s);
                                      return c.endInThird && s == 3 ? FlowNext::end : FlowNext::go;
                                  });
                    },
                    [&](const int& s) { return s < c.rounds; })
                .now([&](int&) { ran << "after"; })
                .start([&](int&, const FlowResult& r) { result = r; });
        ASSERT_TRUE(finished(task));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->done());
        EXPECT_EQ(ran, c.ran);
    }
}

// A group starts all its tasks in the same turn, before any has finished, and
// the flow goes on only once the last of them has; stopping the flow while
// the group waits ends it cancelled with nothing after the group run.
TEST_F(FlowSteps, AGroupStartsItsTasksTogetherAndGoesOnOnceAllHaveFinished) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped while it waits" : "both finish");
        FlowOwner owner;
        WorkContext key;
        QPromise<void> a;
        QPromise<int> b;
        a.start();
        b.start();
        QStringList ran;
        std::optional<FlowResult> result;
        const Tasks::Task task = Flow<int>(&owner, pool, QStringLiteral("grouping"))
                                     .stopWith(key)
                                     .together(
                                         [&](int&) {
                                             ran << "a started";
                                             return a.future();
                                         },
                                         [&](int&) {
                                             ran << "b started";
                                             return b.future();
                                         })
                                     .now([&](int&) { ran << "after"; })
                                     .start([&](int&, const FlowResult& r) { result = r; });
        EXPECT_EQ(ran, (QStringList{"a started", "b started"}));
        b.finish();
        QCoreApplication::processEvents();
        if (stop) key.requestStop();
        EXPECT_FALSE(result) << "it went on with a task still running";
        a.finish();
        ASSERT_TRUE(finished(task));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->cancelled(), stop);
        EXPECT_EQ(ran, stop ? (QStringList{"a started", "b started"}) : (QStringList{"a started", "b started", "after"}));
    }
}

// Step 2's work fails with each kind: logged once with it, step 2's landing and
// step 3 never run, and the flow ends failed with that kind.
TEST_F(FlowSteps, AFailingStepEndsTheFlowWithItsKindLoggedOnce) {
    for (const ThrownKind& t : kThrownKinds) {
        const QString kind = ModelFailure::text(t.kind);
        SCOPED_TRACE(kind.toStdString());
        FlowOwner owner;
        Watched watched;
        LogCatcher log;
        const Tasks::Task task = threeSteps(owner, pool, Middle{t.raise}, watched);
        ASSERT_TRUE(finished(task));
        ASSERT_TRUE(watched.result);
        EXPECT_TRUE(watched.result->failed());
        EXPECT_EQ(watched.result->kind, t.kind);
        EXPECT_TRUE(watched.result->error);
        EXPECT_EQ(watched.ran, (QStringList{"work 1", "land 1", "work 2"}));
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 1);
        EXPECT_EQ(log.count("veskar.model", QtWarningMsg, "(" + kind + ") while trying three steps"), 1);
    }
}

// Passed up, the failure is the task's to carry and is not logged by the flow.
TEST_F(FlowSteps, AFailurePassedUpIsCarriedByTheTask) {
    FlowOwner owner;
    LogCatcher log;
    std::optional<FlowResult> result;
    const Tasks::Task task = Flow<int>(&owner, pool, QStringLiteral("reading"))
                                 .passFailureUp()
                                 .step([](int&, const WorkContext&) { throw Catalog::CatalogError("locked"); })
                                 .start([&](int&, const FlowResult& r) { result = r; });
    ASSERT_TRUE(finished(task));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, FailureKind::catalog);
    EXPECT_EQ(ModelFailure::of(ModelFailure::carried(task)), FailureKind::catalog);
    EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 0);
}

// The owner goes while step 2's work runs: its destructor waits for that work,
// step 2's landing, step 3 and the end step never run, and the task ends cancelled.
TEST_F(FlowSteps, AnOwnerDestroyedMidStepWaitsForItsWorkAndNothingLandsAfter) {
    auto owner = std::make_unique<FlowOwner>();
    Watched watched;
    std::atomic<bool> working{false};
    std::atomic<bool> workEnded{false};
    Latch teardownWaits;  // the owner's teardown waits for the work
    owner->held.beforeWaiting([&] { teardownWaits.open(); });
    LogCatcher log;
    const Tasks::Task task = threeSteps(*owner, pool, {}, watched, std::nullopt, [&](const WorkContext& work) {
        working = true;
        pollUntil([&] { return work.stopRequested(); });
        // The file it was reading: it ends only once the teardown waits for it.
        teardownWaits.wait();
        workEnded = true;
    });
    ASSERT_TRUE(runUntil([&] { return working.load(); }));
    owner.reset();
    EXPECT_TRUE(teardownWaits.isOpen()) << "the teardown waited for the work";
    EXPECT_TRUE(workEnded);
    ASSERT_TRUE(poolIdle(pool));
    ASSERT_TRUE(finished(task));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(watched.result);
    EXPECT_TRUE(task.isCanceled());
    EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 0);
}

// Stopped by its stop key while step 2's work runs: that work sees the stop,
// step 2's landing and step 3 never run, and the flow ends cancelled.
TEST_F(FlowSteps, AStopKeyEndsTheFlowCancelledBeforeTheNextLanding) {
    FlowOwner owner;
    Watched watched;
    WorkContext stopKey;
    std::atomic<bool> working{false};
    std::atomic<bool> sawStop{false};
    LogCatcher log;
    const Tasks::Task task = threeSteps(owner, pool, {}, watched, stopKey, [&](const WorkContext& work) {
        working = true;
        sawStop = pollUntil([&] { return work.stopRequested(); });
    });
    ASSERT_TRUE(runUntil([&] { return working.load(); }));
    stopKey.requestStop();
    ASSERT_TRUE(finished(task));
    EXPECT_TRUE(sawStop);
    ASSERT_TRUE(watched.result);
    EXPECT_TRUE(watched.result->cancelled());
    EXPECT_EQ(watched.ran, (QStringList{"work 1", "land 1", "work 2"}));
    EXPECT_EQ(log.count("veskar.model", QtWarningMsg), 0);
}

// A step on the owner's thread and a task it waits for: the task's result lands,
// and reading the error it carries fails the flow with that error's kind.
TEST_F(FlowSteps, AnAwaitedTaskLandsItsResultOrItsError) {
    FlowOwner owner;
    QStringList ran;
    std::optional<FlowResult> result;
    LogCatcher log;
    const Tasks::Task task =
        Flow<int>(&owner, pool, QStringLiteral("awaiting"))
            .now([&](int& s) {
                ran << "now";
                s = 4;
            })
            .await([](int& s) { return QtFuture::makeReadyFuture(s * 2); },
                   [&](int& s, const QFuture<int>& f) {
                       s = f.result();
                       ran << QString::number(s);
                   })
            .await([](int&) {
                       return QtConcurrent::run([] { throw Check1::CheckError::notCatalogued("FAKE-CARD"); });
                   },
                   [&](int&, const QFuture<void>& f) {
                       QFuture<void>(f).waitForFinished();
                       ran << "not reached";
                   })
            .start([&](int&, const FlowResult& r) { result = r; });
    ASSERT_TRUE(finished(task));
    EXPECT_EQ(ran, (QStringList{"now", "8"}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, FailureKind::check);
    EXPECT_EQ(log.count("veskar.model", QtWarningMsg, "(check) while awaiting"), 1);
}

}  // namespace
