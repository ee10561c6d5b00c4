// The program's settings held in memory: reads answered from the copy, and
// every write, the copy's own and one made to the file by a worker, kept in
// the copy and in the file, in the order given.
#include "Common/ProgramSettings.h"
#include "Common/SettingsFile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramSettings, AHeldCopyAnswersReadsAndEveryWriteReachesItAndTheFile) {
    QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("Veskar"));
    QCoreApplication::setApplicationName(QStringLiteral("ProgramSettingsTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings().setValue(QStringLiteral("kept"), QStringLiteral("before"));

    ProgramSettings::hold(ProgramSettings::readFile());
    struct Release {
        ~Release() { ProgramSettings::release(); }
    } release;
    const QString file = QSettings().fileName();
    ASSERT_TRUE(file.startsWith(dir.path()));
    // Written behind the copy's back: the copy answers what it read.
    QSettings().setValue(QStringLiteral("kept"), QStringLiteral("behind"));
    EXPECT_EQ(ProgramSettings::value(QStringLiteral("kept")).toString(), QStringLiteral("before"));
    EXPECT_EQ(ProgramSettings::value(QStringLiteral("none"), 7).toInt(), 7);

    for (int i = 0; i < 50; ++i) ProgramSettings::setValue(QStringLiteral("count"), i);
    ProgramSettings::setValue(QStringLiteral("kept"), QVariant());
    EXPECT_EQ(ProgramSettings::value(QStringLiteral("count")).toInt(), 49);
    EXPECT_FALSE(ProgramSettings::value(QStringLiteral("kept")).isValid());
    // A worker's write straight to the file (the share and writer addresses).
    ASSERT_TRUE(SettingsFile::write({}, QStringLiteral("written"), QStringLiteral("by a worker")));
    EXPECT_EQ(SettingsFile::value({}, QStringLiteral("written")).toString(), QStringLiteral("by a worker"));

    ProgramSettings::flush();
    const QSettings onDisk(file, QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("count")).toInt(), 49);
    EXPECT_FALSE(onDisk.contains(QStringLiteral("kept")));
    EXPECT_EQ(onDisk.value(QStringLiteral("written")).toString(), QStringLiteral("by a worker"));
}
