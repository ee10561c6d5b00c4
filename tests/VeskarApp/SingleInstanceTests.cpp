// One program per user: a later start hands its arguments to the first.
#include "Application.h"
#include "Harness.h"

#include "VeskarApp/IdleTime.h"
#include "VeskarApp/SingleInstance.h"

#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SingleInstance, LaterStartHandsOverItsArguments) {
    ensureApplication();
    QTemporaryDir dir;
    const QString name = dir.filePath("veskar-test");
    SingleInstance first(name);
    EXPECT_FALSE(first.passToRunning({"--sort"}));  // nobody runs yet
    ASSERT_TRUE(first.listen());
    // Only its user may reach the socket.
    EXPECT_EQ(QFileInfo(name).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther),
              QFile::Permissions());

    QList<QStringList> arrived;
    QObject::connect(&first, &SingleInstance::arrived, [&](const QStringList& a) { arrived << a; });
    bool handed = false;
    QThread* later = QThread::create([&] { handed = SingleInstance(name).passToRunning({"--open-both", "x y"}); });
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
    EXPECT_FALSE(next.passToRunning({}));
    EXPECT_TRUE(next.listen());
}

// Without X11 and without a screensaver service the idle time is unknown, and
// unknown counts as someone at the computer: never a quiet moment.
TEST(IdleTime, UnknownCountsAsInUse) {
    ensureApplication();
    EXPECT_EQ(IdleTime::seconds(), 0.0);
}
