// The real program as the desktop starts it: one per user, and SIGTERM.
#include "Application.h"
#include "Harness.h"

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

    QElapsedTimer t;
    t.start();
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}
