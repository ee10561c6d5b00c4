// The helper pool's raw pieces, over a real helper (a shell script): a piece
// whose bytes hold line feeds arrives whole as one line with the answer after
// it; a piece announced past the limit, or cut short by the helper's end, is
// no answer, and a fresh copy takes the next request. A line past the pool's
// longest answer is no answer either; a pool made for longer ones takes it. A
// helper that says more than its answer, or is killed while idle, is out of
// step and is ended.
#include "Common/HelperPool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kRawPieceHelper = R"(#!/bin/sh
printf 'ready\n'
while read request; do
    case "$request" in
    split) printf '=7\na\nb\n{c}after\n' ;;
    empty) printf '=0\nafter\n' ;;
    huge) printf '=2000000\n' ;;
    cut) printf '=100\nabc'; exit 0 ;;
    long) head -c 2000000 /dev/zero | tr '\0' 'a'; printf '\n' ;;
    whole) line=$(head -c 2000000 /dev/zero | tr '\0' 'a'); printf '%s\n' "$line" ;;
    twice) printf 'one\ntwo\n' ;;
    later) printf 'one\n'; while [ ! -e "$0.go" ]; do sleep 0.01; done; printf 'two\n'; : >"$0.wrote" ;;
    hold) echo $$ >"$0.new"; mv "$0.new" "$0.holding"; while [ ! -e "$0.go" ]; do sleep 0.01; done; printf 'held\n' ;;
    pid) printf '%s\n' "$$" ;;
    *) printf 'heard %s\n' "$request" ;;
    esac
done
)";

// The helper above, written as a program in a folder of the test's own.
class HelperScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile script(program_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kRawPieceHelper);
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QTemporaryDir dir_;
    const QString program_ = dir_.filePath(QStringLiteral("raw-pieces"));
};
using HelperPoolRawPieces = HelperScript;
using HelperPoolAnswers = HelperScript;
using HelperPoolInStep = HelperScript;
using HelperPoolBusy = HelperScript;

TEST_F(HelperPoolRawPieces, ArriveWholeAndBrokenOnesGiveNoAnswer) {
    HelperPool pool(program_, "ready\n", 10, 1);
    const struct {
        const char* request;
        HelperPool::Outcome outcome;
        std::vector<QByteArray> pieces;
    } cases[] = {
        {"split", HelperPool::Outcome::answered, {QByteArray("=a\nb\n{c}")}},
        {"empty", HelperPool::Outcome::answered, {QByteArray("=")}},
        {"huge", HelperPool::Outcome::tooLong, {}},
        {"cut", HelperPool::Outcome::stopped, {}},
        {"split", HelperPool::Outcome::answered, {QByteArray("=a\nb\n{c}")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        std::vector<QByteArray> pieces;
        const HelperPool::Reply reply = pool.ask(QByteArray(c.request) + '\n', {}, [&](const QByteArray& line) {
            if (!line.startsWith('=')) return HelperPool::Heard::answer;
            pieces.push_back(line);
            return HelperPool::Heard::news;
        });
        EXPECT_EQ(reply.outcome, c.outcome);
        EXPECT_EQ(pieces, c.pieces);
        if (c.outcome == HelperPool::Outcome::answered) {
            EXPECT_EQ(reply.line, QByteArray("after"));
        }
    }
    EXPECT_EQ(pool.started(), 3) << "the copies ended by the broken pieces were replaced";
}

TEST_F(HelperPoolAnswers, ALineLongerThanThePoolTakesIsNoAnswer) {
    HelperPool usual(program_, "ready\n", 10, 1);
    EXPECT_EQ(usual.ask("long\n").outcome, HelperPool::Outcome::tooLong);
    HelperPool roomy(program_, "ready\n", 10, 1, 4 << 20);
    const HelperPool::Reply reply = roomy.ask("long\n");
    EXPECT_EQ(reply.outcome, HelperPool::Outcome::answered);
    EXPECT_EQ(reply.line, QByteArray(2'000'000, 'a'));
    // One byte past the longest is no answer either, even when its end comes
    // with its last bytes (written at once), and the reply says it was too
    // much rather than too late.
    HelperPool tight(program_, "ready\n", 10, 1, 2'000'000 - 1);
    for (const char* request : {"long\n", "whole\n"}) {
        const HelperPool::Reply past = tight.ask(request);
        EXPECT_EQ(past.outcome, HelperPool::Outcome::tooLong) << request;
        EXPECT_TRUE(past.overflowed) << request;
    }
    HelperPool exact(program_, "ready\n", 10, 1, 2'000'000);
    EXPECT_EQ(exact.ask("whole\n").outcome, HelperPool::Outcome::answered);
}

// A helper that writes a second line for one request would have it taken for
// the next request's answer, and every answer after for the request before:
// one with bytes after its answer, at once or while it waits, is ended, and a
// fresh copy answers the next request.
TEST_F(HelperPoolInStep, AHelperThatSaysMoreThanItsAnswerIsEnded) {
    HelperPool pool(program_, "ready\n", 10, 1);
    EXPECT_EQ(pool.ask("first\n").line, QByteArray("heard first"));

    const HelperPool::Reply twice = pool.ask("twice\n");
    EXPECT_EQ(twice.outcome, HelperPool::Outcome::answered);
    EXPECT_EQ(twice.line, QByteArray("one"));
    EXPECT_EQ(pool.ask("next\n").line, QByteArray("heard next"));
    EXPECT_EQ(pool.started(), 2);

    // The second line comes once the answer was taken, while the helper waits.
    EXPECT_EQ(pool.ask("later\n").line, QByteArray("one"));
    ASSERT_TRUE(QFile(program_ + ".go").open(QIODevice::WriteOnly));
    const QDeadlineTimer limit(10'000);
    while (!QFile::exists(program_ + ".wrote") && !limit.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(program_ + ".wrote")) << "the helper wrote its second line";
    EXPECT_EQ(pool.ask("after\n").line, QByteArray("heard after"));
    EXPECT_EQ(pool.started(), 3);
}

// A helper that says more than its ready line, each time one is started, is
// no helper for the request: the reply says it stopped and how it ended (as
// it ends once its socket closes, or as it refused the request and left), for
// the caller to log, rather than coming back with nothing to say.
TEST_F(HelperPoolInStep, AHelperOutOfStepFromItsStartSaysHowItEnded) {
    const struct {
        const char* name;
        const char* script;
        const char* ended;
    } cases[] = {
        {"noisy", "#!/bin/sh\nprintf 'ready\\nnoise\\n'\nwhile read request; do :; done\n", "exit status 0"},
        {"refusing", "#!/bin/sh\nprintf 'ready\\nno\\n'\nexit 3\n", "exit status 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile helper(program_ + "-" + c.name);
        ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
        helper.write(c.script);
        helper.close();
        ASSERT_TRUE(helper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        HelperPool pool(helper.fileName(), "ready\n", 10, 1);
        const HelperPool::Reply reply = pool.ask("first\n");
        EXPECT_EQ(reply.outcome, HelperPool::Outcome::stopped);
        EXPECT_TRUE(reply.detail.contains(QStringLiteral("out of step"))) << reply.detail.toStdString();
        EXPECT_TRUE(reply.detail.startsWith(QLatin1String(c.ended))) << reply.detail.toStdString();
        EXPECT_EQ(pool.started(), 2) << "an ended copy is replaced once, then the request gives up";
    }
}

// Idle copies killed from outside are out of step: the one a request takes is
// replaced by a fresh copy, never by another idle one that may be dead too.
TEST_F(HelperPoolInStep, IdleCopiesKilledFromOutsideAreReplacedByAFreshOne) {
    HelperPool pool(program_, "ready\n", 60, 2);
    // Two copies at once: one holds the first request while the other answers.
    HelperPool::Reply held;
    std::thread holder([&] { held = pool.ask("hold\n"); });
    const QDeadlineTimer limit(20'000);
    while (!QFile::exists(program_ + ".holding") && !limit.hasExpired()) QThread::msleep(5);
    const HelperPool::Reply other = pool.ask("pid\n");
    QFile holding(program_ + ".holding");
    EXPECT_TRUE(holding.open(QIODevice::ReadOnly)) << "the first copy took the first request";
    const std::vector<pid_t> pids = {pid_t(holding.readAll().trimmed().toInt()), pid_t(other.line.toInt())};
    EXPECT_TRUE(QFile(program_ + ".go").open(QIODevice::WriteOnly));
    holder.join();
    ASSERT_EQ(held.line, QByteArray("held"));
    ASSERT_EQ(pool.started(), 2);

    for (const pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        siginfo_t gone{};
        ASSERT_EQ(::waitid(P_PID, id_t(pid), &gone, WEXITED | WNOWAIT), 0) << "left for the pool to reap";
    }
    const HelperPool::Reply reply = pool.ask("next\n");
    EXPECT_EQ(reply.outcome, HelperPool::Outcome::answered) << reply.detail.toStdString();
    EXPECT_EQ(reply.line, QByteArray("heard next"));
    EXPECT_EQ(pool.started(), 3);
}

// A helper has its socket and standard error, and no other descriptor of the
// program's, even one opened without close-on-exec.
TEST_F(HelperPoolAnswers, AHelperHasNoneOfTheProgramsOtherDescriptors) {
    const QString marker = program_ + ".kept";
    const int kept = ::open(QFile::encodeName(marker).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(kept, 0);
    HelperPool pool(program_, "ready\n", 60, 1);
    const HelperPool::Reply reply = pool.ask("pid\n");
    ASSERT_EQ(reply.outcome, HelperPool::Outcome::answered) << reply.detail.toStdString();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(reply.line.toInt()));
    const QStringList held = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_TRUE(held.contains(QStringLiteral("0")) && held.contains(QStringLiteral("2"))) << "the idle helper's own";
    const QString target = QFileInfo(marker).canonicalFilePath();
    for (const QString& fd : held)
        EXPECT_NE(QFile::symLinkTarget(fds.filePath(fd)), target) << "descriptor " << fd.toStdString();
    ::close(kept);
}

// A request that waits for a free helper, all of them being busy, is given up
// as soon as its caller says so, while the busy one goes on with its own.
TEST_F(HelperPoolBusy, AWaitForAFreeHelperIsGivenUp) {
    HelperPool pool(program_, "ready\n", 60, 1);
    // Should the wait not be given up, the busy helper is let go after a
    // while, and the wait ends with an answer instead of never.
    std::mutex watched;
    std::condition_variable overCalled;
    bool over = false;
    std::thread watchdog([&] {
        std::unique_lock l(watched);
        if (!overCalled.wait_for(l, std::chrono::seconds(30), [&] { return over; }))
            QFile(program_ + ".go").open(QIODevice::WriteOnly);
    });
    std::atomic<bool> heldDone = false;
    HelperPool::Reply held;
    std::thread holder([&] {
        held = pool.ask("hold\n");
        heldDone = true;
    });
    const QDeadlineTimer limit(20'000);
    while (!QFile::exists(program_ + ".holding") && !limit.hasExpired()) QThread::msleep(5);
    EXPECT_TRUE(QFile::exists(program_ + ".holding")) << "the only helper took the first request";

    const HelperPool::Reply waiting = pool.ask("next\n", [] { return true; });
    EXPECT_EQ(waiting.outcome, HelperPool::Outcome::abandoned);
    EXPECT_FALSE(heldDone) << "the wait ended only once the busy helper was done";

    EXPECT_TRUE(QFile(program_ + ".go").open(QIODevice::WriteOnly));
    {
        std::lock_guard l(watched);
        over = true;
    }
    overCalled.notify_one();
    watchdog.join();
    holder.join();
    EXPECT_EQ(held.outcome, HelperPool::Outcome::answered);
    EXPECT_EQ(held.line, QByteArray("held"));
    EXPECT_EQ(pool.started(), 1);
}

// With no file descriptor left for a helper's socket, no helper starts, and
// the first time the reply says so, for the caller to log.
TEST_F(HelperPoolAnswers, NoDescriptorForItsSocketIsARefusalSaid) {
    HelperPool pool(program_, "ready\n", 10, 1);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit none = was;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const HelperPool::Reply refused = pool.ask("first\n");
    const HelperPool::Reply again = pool.ask("first\n");
    ::setrlimit(RLIMIT_NOFILE, &was);
    EXPECT_EQ(refused.outcome, HelperPool::Outcome::unavailable);
    EXPECT_TRUE(refused.firstRefusal);
    EXPECT_FALSE(refused.detail.isEmpty());
    EXPECT_EQ(again.outcome, HelperPool::Outcome::unavailable);
    EXPECT_FALSE(again.firstRefusal) << "said once";
    EXPECT_EQ(pool.ask("first\n").line, QByteArray("heard first")) << "with room again, a helper starts";
}

}  // namespace
