// The real program as the desktop starts it: one per user, and SIGTERM.
#include "Application.h"
#include "Harness.h"

#include "Support/TestVolumes.h"
#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QProcessEnvironment programEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("HOME", dir.path());
    env.insert("VESKAR_VOLUME_ROOTS", dir.filePath("volumes"));
    return env;
}

}  // namespace

// A second start hands over to the first and ends; the first goes on. SIGTERM
// with no copy running ends the program promptly and cleanly.
TEST(Program, SecondStartEndsAndSigtermQuits) {
    ensureApplication();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath("volumes"));
    QProcess first;
    first.setProcessEnvironment(programEnvironment(dir));
    first.start(VESKAR_PROGRAM, {"--login"});
    ASSERT_TRUE(first.waitForStarted());
    const QString socket = dir.filePath(QStringLiteral("veskar-%1").arg(::getuid()));
    ASSERT_TRUE(runUntil([&] { return QFile::exists(socket); }, 20000)) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(programEnvironment(dir));
    second.start(VESKAR_PROGRAM, {"--sort"});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A normal exit with code 0 shows the program's own handler ended it.
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

namespace {

// The process has its handler of `signal` in place (its caught-signal mask names it).
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask & (1ULL << (signal - 1)));
    }
    return false;
}

}  // namespace

// Ctrl+C in the terminal the program was started from, or that terminal
// closed, quits it as SIGTERM does: cleanly, the boards written, not killed.
TEST(Program, AnInterruptOrAHangUpQuitsAsSigtermDoes) {
    ensureApplication();
    for (const int sig : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGHUP");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(dir.filePath("volumes"));
        QProcess program;
        program.setProcessEnvironment(programEnvironment(dir));
        // As a terminal starts it, whatever this test was started under (nohup ignores SIGHUP).
        program.setChildProcessModifier([sig] { ::signal(sig, SIG_DFL); });
        program.start(VESKAR_PROGRAM, {"--login"});
        ASSERT_TRUE(program.waitForStarted());
        const bool caught = runUntil([&] { return catches(program.processId(), sig); }, 20000);
        if (!caught) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(caught) << program.readAllStandardError().toStdString();
        ::kill(pid_t(program.processId()), sig);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// SIGTERM during a copy that ignores stop (the program's test switch): nobody
// is asked, the copy is told to stop, and the process ends at the quit's 20 s
// limit without waiting for the copy's thread, which would hold it for ever.
// Takes over 20 s: left out of the suite's own entries, it runs under the ctest
// label "slow" (test program_quit_limit).
TEST(Program, SigtermDuringACopyThatNeverStopsEndsJustAfterTwentySeconds) {
    ensureApplication();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath("volumes"));
    QProcessEnvironment env = programEnvironment(dir);
    env.insert("VeskarTestMode", "true");
    env.insert("VeskarTestCopyNeverStops", "true");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(VESKAR_PROGRAM, {"--login"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(runUntil([&] { return catches(program.processId(), SIGTERM); }, 20000))
        << program.readAllStandardError().toStdString();

    QElapsedTimer t;
    t.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(40000);
    const qint64 took = t.elapsed();
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << "still running 40 s after SIGTERM";
    EXPECT_GE(took, 20000);
    EXPECT_LT(took, 30000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// The real program makes the planning model as it starts: a stored board of a
// layout with a shot list but without the section gets it, saved before the
// program goes on; SIGTERM then ends the program cleanly with the boards
// readable.
TEST(Program, MakesThePlanningModelAtStartUp) {
    ensureApplication();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath("volumes"));
    const QString folder = dir.filePath("data/veskar wendle");
    QDir().mkpath(folder);
    wendle::Board plan(QUuid::createUuid(), QStringLiteral("Plan"), QStringLiteral("Client"),
                       wendle::LayoutKind::production, Date::now());
    plan.sections = {wendle::BoardSection(QUuid::createUuid(), wendle::SectionKind::moodboard, QStringLiteral("Mood"))};
    wendle::Storage(folder, dir.filePath("data")).saveBoards({plan});

    QProcess program;
    program.setProcessEnvironment(programEnvironment(dir));
    program.start(VESKAR_PROGRAM, {"--login"});
    ASSERT_TRUE(program.waitForStarted());
    // The running program holds its store: the file is read through a store of its copy.
    const QString peek = dir.filePath("peek/veskar wendle");
    QDir().mkpath(peek);
    const auto kinds = [&] {
        std::vector<wendle::SectionKind> out;
        QFile::remove(peek + "/boards.json");
        QFile::copy(folder + "/boards.json", peek + "/boards.json");
        const std::vector<wendle::Board> boards = wendle::Storage(peek, dir.filePath("peek")).loadBoards();
        for (const wendle::BoardSection& s : boards.at(0).sections) out.push_back(s.kind);
        return out;
    };
    ASSERT_TRUE(runUntil([&] { return kinds().size() == 2; }, 20000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(kinds().back(), wendle::SectionKind::shots);

    ASSERT_TRUE(runUntil([&] { return catches(program.processId(), SIGTERM); }, 20000));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(kinds().size(), 2u);
}

// A home on a full disk: the program started there never hangs (it runs, or
// it says why it cannot and ends), and the boards it found there are still
// there, whole, once it has ended.
TEST(Program, OnAFullHomeTheBoardsThereStayWhole) {
    ensureApplication();
    TestVolumes::Volume home(TestVolumes::Volume::Type::tmpfs, {.name = "FULL_HOME", .sizeMiB = 8});
    if (!home.ok()) GTEST_SKIP() << home.skipReason().toStdString();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath("volumes"));
    QProcessEnvironment env = programEnvironment(dir);
    env.insert("HOME", home.mountPoint());
    env.insert("XDG_DATA_HOME", home.mountPoint() + "/data");
    env.insert("XDG_CONFIG_HOME", home.mountPoint() + "/config");
    const QString folder = home.mountPoint() + "/data/veskar wendle";
    QDir().mkpath(folder);
    wendle::Board plan(QUuid::createUuid(), QStringLiteral("Plan"), QStringLiteral("Client"),
                       wendle::LayoutKind::production, Date::now());
    plan.sections = {wendle::BoardSection(QUuid::createUuid(), wendle::SectionKind::moodboard, QStringLiteral("Mood"))};
    wendle::Storage(folder, home.mountPoint() + "/data").saveBoards({plan});

    // Starts the program and ends it: by SIGTERM once it runs, or, while it
    // shows why it cannot run (an alert that waits for an answer nobody here
    // gives), by killing it as its "Quit" would end it. Whether it said so.
    const auto runOnce = [&](bool& alerted) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(VESKAR_PROGRAM, {"--login"});
        ASSERT_TRUE(program.waitForStarted());
        QByteArray said;
        const auto telling = [&] {
            said += program.readAllStandardError();
            return said.contains("opening the catalog");
        };
        const bool settled = runUntil(
            [&] { return program.state() == QProcess::NotRunning || telling() || catches(program.processId(), SIGTERM); },
            30000);
        alerted = telling();
        if (!settled || alerted) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(settled) << "neither running, nor telling why not, nor ended: " << said.toStdString();
        if (alerted) return;
        ASSERT_EQ(program.state(), QProcess::Running) << "ended unasked: " << said.toStdString();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(30000);
        if (!ended) program.kill();
        ASSERT_TRUE(ended) << "still running 30 s after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    };
    // Once with room, so the catalog and the rest are there as after any
    // start; then with none, where the catalog cannot be opened and the
    // program says so.
    bool alerted = true;
    runOnce(alerted);
    EXPECT_FALSE(alerted);
    TestVolumes::fill(home.mountPoint() + "/filler");
    runOnce(alerted);
    EXPECT_TRUE(alerted);

    const QString peek = dir.filePath("peek/veskar wendle");
    QDir().mkpath(peek);
    ASSERT_TRUE(QFile::copy(folder + "/boards.json", peek + "/boards.json"));
    const std::vector<wendle::Board> boards = wendle::Storage(peek, dir.filePath("peek")).loadBoards();
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].title.toStdString(), "Plan");
}

// A start that cannot open the catalog ends at its alert: a boards file found
// damaged is left where it is, for the start that opens the planning area to
// set it aside and say so. Set aside here, it would be told to nobody, and
// the next start would open on no boards without a word.
TEST(Program, AStartThatCannotOpenTheCatalogLeavesDamagedBoardsForTheNextToTell) {
    ensureApplication();
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath("volumes"));
    // A folder where the catalog's file should be: it cannot be opened, and is not damage to set aside.
    QDir().mkpath(dir.filePath("data/veskar/catalog-test.sqlite"));
    const QString folder = dir.filePath("data/veskar wendle");
    QDir().mkpath(folder);
    QFile boards(folder + "/boards.json");
    ASSERT_TRUE(boards.open(QIODevice::WriteOnly));
    boards.write("[{\"id\": \"cut short");
    boards.close();

    QProcess program;
    program.setProcessEnvironment(programEnvironment(dir));
    program.start(VESKAR_PROGRAM, {"--login"});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray said;
    const bool alerted = runUntil(
        [&] {
            said += program.readAllStandardError();
            return said.contains("opening the catalog") || program.state() == QProcess::NotRunning;
        },
        30000);
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(alerted && said.contains("opening the catalog")) << said.toStdString();

    EXPECT_EQ(QDir(folder).entryList({"boards*"}, QDir::Files), QStringList{"boards.json"});
}
