// One program per user: a later start hands its arguments to the first.
#include "Application.h"
#include "Harness.h"

#include "VeskarApp/IdleTime.h"
#include "VeskarApp/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program's one-instance check on a socket `name` of its own, and the
// argument lists later starts handed it.
struct Program {
    Program() : name(dir.filePath("veskar-test")), instance(name) {
        QObject::connect(&instance, &SingleInstance::arrived, [this](const QStringList& a) { arrived << a; });
    }
    QTemporaryDir dir;
    const QString name;
    SingleInstance instance;
    QList<QStringList> arrived;
};

}  // namespace

TEST(SingleInstance, LaterStartHandsOverItsArguments) {
    ensureApplication();
    QTemporaryDir dir;
    const QString name = dir.filePath("veskar-test");
    SingleInstance first(name);
    EXPECT_EQ(first.pass({"--sort"}, 10000), SingleInstance::Pass::NoneRunning);  // nobody runs yet
    ASSERT_TRUE(first.listen());
    // Only its user may reach the socket.
    EXPECT_EQ(QFileInfo(name).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther),
              QFile::Permissions());

    QList<QStringList> arrived;
    QObject::connect(&first, &SingleInstance::arrived, [&](const QStringList& a) { arrived << a; });
    first.serve();
    bool handed = false;
    QThread* later = QThread::create([&] { handed = SingleInstance(name).pass({"--open-both", "x y"}, 10000) == SingleInstance::Pass::Taken; });
    later->start();
    ASSERT_TRUE(runUntil([&] { return !arrived.isEmpty() && later->isFinished(); }));
    later->wait();
    delete later;
    EXPECT_TRUE(handed);
    EXPECT_EQ(arrived, (QList<QStringList>{{"--open-both", "x y"}}));
}

// A socket left by a program that ended without cleaning up does not stop the next.
TEST(SingleInstance, StaleSocketIsReplaced) {
    ensureApplication();
    QTemporaryDir dir;
    const QString name = dir.filePath("veskar-test");
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance next(name);
    EXPECT_EQ(next.pass({}, 10000), SingleInstance::Pass::NoneRunning);
    EXPECT_TRUE(next.listen());
}

// Two programs started at the same moment, twenty times over (every other time
// over a socket left by a program that ended without cleaning up): exactly one
// keeps running and it receives the other's arguments.
TEST(SingleInstance, TwoStartedTogetherLeaveOneThatHasBothArguments) {
    ensureApplication();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        const QString name = dir.filePath("veskar-test");
        if (round % 2 == 1) {
            QFile stale(name);
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        }
        QProcess a;
        QProcess b;
        a.start(VESKAR_INSTANCE_HELPER, {name, "--from-a"});
        b.start(VESKAR_INSTANCE_HELPER, {name, "--from-b"});
        ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
        const auto firstLine = [](QProcess& p) {
            while (!p.canReadLine() && p.waitForReadyRead(20000)) {
            }
            return QString::fromUtf8(p.readLine()).trimmed();
        };
        const QString saidA = firstLine(a);
        const QString saidB = firstLine(b);
        ASSERT_EQ(QStringList({saidA, saidB}).count("listening"), 1) << saidA.toStdString() << " / " << saidB.toStdString();
        ASSERT_EQ(QStringList({saidA, saidB}).count("handed"), 1) << saidA.toStdString() << " / " << saidB.toStdString();
        QProcess& running = saidA == "listening" ? a : b;
        QProcess& handed = saidA == "listening" ? b : a;
        ASSERT_TRUE(handed.waitForFinished(20000));
        EXPECT_EQ(handed.exitCode(), 0);
        EXPECT_EQ(firstLine(running), saidA == "listening" ? "got --from-b" : "got --from-a");
        EXPECT_EQ(running.state(), QProcess::Running);
        running.closeWriteChannel();
        ASSERT_TRUE(running.waitForFinished(20000));
    }
}

// A program that took the lock and never answers (hung before it listened),
// or that listens and then hangs, never reading a later start's arguments, is
// alive: a later start does not run beside it on the same boards, nor ends as
// if its arguments were handed, but says the open program isn't responding.
// Once that program is dead its lock is gone with it, and the next start takes
// over.
TEST(SingleInstance, ALiveProgramThatNeverAnswersKeepsALaterStartFromRunning) {
    ensureApplication();
    const struct {
        const char* mode;
        const char* says;
    } programs[] = {{"--hold", "holding"}, {"--hang", "hanging"}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.mode);
        QTemporaryDir dir;
        const QString name = dir.filePath("veskar-test");
        QProcess hung;
        hung.start(VESKAR_INSTANCE_HELPER, {program.mode, name});
        ASSERT_TRUE(hung.waitForStarted());
        while (!hung.canReadLine() && hung.waitForReadyRead(20000)) {
        }
        ASSERT_EQ(QString::fromUtf8(hung.readLine()).trimmed(), program.says);

        EXPECT_EQ(SingleInstance(name).start({"--sort"}, 200), SingleInstance::Start::Busy);
        QProcess later;
        later.start(VESKAR_INSTANCE_HELPER, {name, "--sort", "200"});
        ASSERT_TRUE(later.waitForFinished(20000));
        EXPECT_EQ(QString::fromUtf8(later.readAllStandardOutput()).trimmed(), "busy");

        hung.kill();
        ASSERT_TRUE(hung.waitForFinished(20000));
        SingleInstance next(name);
        EXPECT_EQ(next.start({}, 200), SingleInstance::Start::Listening);
    }
}

// Until the running program serves, later starts wait: one whose patience runs
// out first is told the program isn't responding and its arguments are never
// acted on; one still waiting when the program serves is handed over, once.
TEST(SingleInstance, LaterStartsWaitUntilTheProgramServes) {
    ensureApplication();
    Program first;
    ASSERT_TRUE(first.instance.listen());
    const QString name = first.name;
    const auto startLater = [&](const QStringList& arguments, int patienceMs, SingleInstance::Start& out) {
        return QThread::create([&out, name, arguments, patienceMs] { out = SingleInstance(name).start(arguments, patienceMs); });
    };

    SingleInstance::Start early = SingleInstance::Start::Failed;
    std::unique_ptr<QThread> gaveUp(startLater({"--open-both"}, 300, early));
    gaveUp->start();
    ASSERT_TRUE(runUntil([&] { return gaveUp->isFinished(); }));
    EXPECT_EQ(early, SingleInstance::Start::Busy);

    SingleInstance::Start late = SingleInstance::Start::Failed;
    std::unique_ptr<QThread> waiting(startLater({"--sort"}, 20000, late));
    waiting->start();
    first.instance.serve();
    ASSERT_TRUE(runUntil([&] { return waiting->isFinished(); }));
    EXPECT_EQ(late, SingleInstance::Start::Handed);
    EXPECT_EQ(first.arrived, (QList<QStringList>{{"--sort"}}));
}

// A lock that cannot be made (its folder missing, as in a runtime folder the
// user cannot write) holds no other start: the program runs on alone at once.
TEST(SingleInstance, ALockThatCannotBeMadeLetsTheProgramRunOnAlone) {
    ensureApplication();
    QTemporaryDir dir;
    EXPECT_EQ(SingleInstance(dir.filePath("missing/veskar-test")).start({"--sort"}), SingleInstance::Start::Failed);
}

// Without a runtime folder the socket and its lock live in a folder of this
// user's own (0700) in the temporary folder, which every user may write to:
// what another user leaves there under the names a start uses (a folder in
// the lock's place, or a link in that folder's place) never lets starts run
// unguarded.
TEST(SingleInstance, WithoutARuntimeFolderOtherUsersLeavingsNeverLetStartsRunUnguarded) {
    ensureApplication();
    const QString own = QStringLiteral("veskar-%1").arg(::getuid());
    const struct {
        const char* what;
        std::function<bool(const QDir& shared, const QDir& elsewhere)> leave;
    } cases[] = {
        {"a folder in the lock's place", [&](const QDir& shared, const QDir&) { return shared.mkdir(own + ".lock"); }},
        {"a link in the folder's place",
         [&](const QDir& shared, const QDir& elsewhere) { return QFile::link(elsewhere.path(), shared.filePath(own)); }},
        {"an open folder in its place",
         [&](const QDir& shared, const QDir&) {
             return shared.mkdir(own) && QFile::setPermissions(shared.filePath(own), QFile::Permissions(0x7777));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir shared, elsewhere, cache;
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const EnvironmentValue noRuntime("XDG_RUNTIME_DIR", std::nullopt);
        const EnvironmentValue temporary("TMPDIR", shared.path());
        const EnvironmentValue caches("XDG_CACHE_HOME", cache.path());
        ASSERT_TRUE(c.leave(QDir(shared.path()), QDir(elsewhere.path())));

        const QString name = SingleInstance::defaultName();
        const QFileInfo folder(QFileInfo(name).path());
        EXPECT_FALSE(folder.isSymLink());
        EXPECT_EQ(folder.ownerId(), ::getuid());
        EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing goes where the link leads";
        SingleInstance first(name);
        EXPECT_EQ(first.start({}, 200), SingleInstance::Start::Listening);
        first.serve();
        SingleInstance::Start later = SingleInstance::Start::Failed;
        std::unique_ptr<QThread> next(QThread::create([&] { later = SingleInstance(name).start({"--sort"}, 20000); }));
        next->start();
        ASSERT_TRUE(runUntil([&] { return next->isFinished(); }));
        EXPECT_EQ(later, SingleInstance::Start::Handed);
    }
}

// Where the socket's folder is shared, a program listening on the name as
// another user is handed nothing, and another user's lock file is never used.
// Here "another user" is the one that runs the tests, and the start is told to
// expect someone else.
TEST(SingleInstance, AnotherUsersProgramOrLockIsNeverUsed) {
    ensureApplication();
    Program other;
    ASSERT_TRUE(other.instance.listen());
    const QString name = other.name;
    other.instance.serve();
    SingleInstance::Pass passed = SingleInstance::Pass::Taken;
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance mine(name);
        mine.expectOwner(::getuid() + 1);
        passed = mine.pass({"--sort"}, 20000);
    }));
    later->start();
    ASSERT_TRUE(runUntil([&] { return later->isFinished(); }));
    EXPECT_EQ(passed, SingleInstance::Pass::NoneRunning);
    EXPECT_TRUE(other.arrived.isEmpty());

    QTemporaryDir fresh;
    SingleInstance mine(fresh.filePath("veskar-test"));
    mine.expectOwner(::getuid() + 1);
    EXPECT_EQ(mine.start({}, 200), SingleInstance::Start::Failed);
    EXPECT_EQ(SingleInstance(fresh.filePath("veskar-test")).start({}, 200), SingleInstance::Start::Listening);
}

// Where the socket's folder is shared, a start that runs as another user is
// dropped by the running program before anything it sent is read, and the next
// start, this user's, is served as ever. Who is at the other end is read from
// each accepted connection itself; the first is made to read as another user.
TEST(SingleInstance, AStartOfAnotherUserIsDroppedUnread) {
    ensureApplication();
    Program first;
    ASSERT_TRUE(first.instance.listen());
    std::vector<std::optional<uid_t>> read;
    first.instance.readPeersWith([&read](int descriptor) -> std::optional<uid_t> {
        read.push_back(SingleInstance::peerUser(descriptor));
        if (read.size() == 1 && read.back()) return *read.back() + 1;
        return read.back();
    });
    first.instance.serve();
    const auto passed = [&first](const QStringList& arguments) {
        SingleInstance::Pass out = SingleInstance::Pass::NoneRunning;
        std::unique_ptr<QThread> start(
            QThread::create([&] { out = SingleInstance(first.name).pass(arguments, 20000); }));
        start->start();
        EXPECT_TRUE(runUntil([&] { return start->isFinished(); }));
        start->wait();
        return out;
    };

    EXPECT_EQ(passed({"--sort"}), SingleInstance::Pass::Closed);
    EXPECT_TRUE(first.arrived.isEmpty());
    EXPECT_EQ(passed({"--open-both"}), SingleInstance::Pass::Taken);
    EXPECT_EQ(first.arrived, (QList<QStringList>{{"--open-both"}}));
    EXPECT_EQ(read, (std::vector<std::optional<uid_t>>{::getuid(), ::getuid()})) << "read on the real connections";
}

// A start reads no more of an answer than "taken" and its line end: a listener
// that pours out bytes is not read to its end, nor taken for the program.
TEST(SingleInstance, AnAnswerIsReadNoLongerThanTheProgramsOwn) {
    ensureApplication();
    QTemporaryDir dir;
    const QString name = dir.filePath("veskar-test");
    QLocalServer pouring;
    ASSERT_TRUE(pouring.listen(name));
    QObject::connect(&pouring, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = pouring.nextPendingConnection()) socket->write(QByteArray(4 << 20, 'x'));
    });
    SingleInstance::Pass passed = SingleInstance::Pass::Taken;
    std::unique_ptr<QThread> start(QThread::create([&] { passed = SingleInstance(name).pass({"--sort"}, 20000); }));
    start->start();
    ASSERT_TRUE(runUntil([&] { return start->isFinished(); }));
    EXPECT_EQ(passed, SingleInstance::Pass::Closed);
}

// Without X11 and without a screensaver service the idle time is unknown, and
// unknown counts as someone at the computer: never a quiet moment.
TEST(IdleTime, UnknownCountsAsInUse) {
    ensureApplication();
    EXPECT_EQ(IdleTime::seconds(), 0.0);
}
