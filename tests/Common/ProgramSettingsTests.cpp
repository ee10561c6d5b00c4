// The program's settings held in memory: reads answered from the copy, and
// every write, the copy's own and one made to the file by a worker, kept in
// the copy and in the file, in the order given.
#include "Common/ProgramSettings.h"
#include "Common/SettingsFile.h"
#include "Support/ImmutableFlag.h"
#include "Support/LogCatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A settings file with a damaged line (one of an older or hand-edited file)
// still takes a value: the write is kept and reported as kept.
TEST(SettingsFile, AWriteOverADamagedLineIsKeptAndReportedKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[General]\naddress=old\nother=kept\n\"broken\nlater=kept\n");
    damaged.close();

    EXPECT_TRUE(SettingsFile::write(file, QStringLiteral("address"), QStringLiteral("new")));
    EXPECT_EQ(SettingsFile::value(file, QStringLiteral("address")).toString(), QStringLiteral("new"));
    EXPECT_EQ(SettingsFile::value(file, QStringLiteral("other")).toString(), QStringLiteral("kept"));
    // A line after the damage is not read, and so not kept.
    EXPECT_FALSE(SettingsFile::value(file, QStringLiteral("later")).isValid());

    // The damage in a section the write's own read does not reach, read
    // afresh from the disk and from the copy the process keeps of the file.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.ini"));
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[General]\naddress=old\n[other]\n\"broken\n");
    other.close();
    EXPECT_TRUE(SettingsFile::write(elsewhere, QStringLiteral("address"), QStringLiteral("new")));
    EXPECT_EQ(SettingsFile::value(elsewhere, QStringLiteral("address")).toString(), QStringLiteral("new"));
    {
        const QSettings cached(elsewhere, QSettings::IniFormat);  // alive across the writes
        EXPECT_EQ(cached.value(QStringLiteral("address")).toString(), QStringLiteral("new"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("[General]\naddress=again\n[other]\n\"broken\n");
        other.close();
        EXPECT_TRUE(SettingsFile::write(elsewhere, QStringLiteral("address"), QStringLiteral("newer")));
        EXPECT_TRUE(SettingsFile::write(elsewhere, QStringLiteral("address"), QStringLiteral("newest")));
    }
    EXPECT_EQ(SettingsFile::value(elsewhere, QStringLiteral("address")).toString(), QStringLiteral("newest"));

    // A damaged file that cannot be written still fails, and keeps its value.
    const QString locked = dir.filePath(QStringLiteral("locked.ini"));
    QFile lockedFile(locked);
    ASSERT_TRUE(lockedFile.open(QIODevice::WriteOnly));
    lockedFile.write("[General]\naddress=old\n\"broken\n");
    lockedFile.close();
    ASSERT_TRUE(ImmutableFlag::set(locked, true));
    struct Unlock {
        QString path;
        ~Unlock() { ImmutableFlag::set(path, false); }
    } unlock{locked};
    EXPECT_FALSE(SettingsFile::write(locked, QStringLiteral("address"), QStringLiteral("new")));
    EXPECT_EQ(SettingsFile::value(locked, QStringLiteral("address")).toString(), QStringLiteral("old"));

    // A file that cannot be made still fails, and keeps nothing of the value.
    const QString blocked = dir.filePath(QStringLiteral("settings.ini/inside.ini"));  // a file where a folder should be
    EXPECT_FALSE(SettingsFile::write(blocked, QStringLiteral("address"), QStringLiteral("new")));
    EXPECT_FALSE(SettingsFile::value(blocked, QStringLiteral("address")).isValid());
}

// A damaged settings file is read up to the damage, and said so.
TEST(ProgramSettings, ADamagedFileIsReadUpToTheDamageAndLogged) {
    QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("Veskar"));
    QCoreApplication::setApplicationName(QStringLiteral("ProgramSettingsTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString file = QSettings().fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[General]\nkept=1\n\"broken\nlater=2\n");
    damaged.close();

    LogCatcher log;
    const ProgramSettings::Copy copy = ProgramSettings::readFile();
    EXPECT_EQ(copy.values.value(QStringLiteral("kept")).toInt(), 1);
    EXPECT_FALSE(copy.values.contains(QStringLiteral("later")));  // not read past the damage
    EXPECT_EQ(log.count(QStringLiteral("veskar.settings"), QtWarningMsg,
                        QStringLiteral("is damaged: what could not be read is left out and lost at the next write")),
              1);

    // The repair write keeps what was read, and only that.
    ASSERT_TRUE(SettingsFile::write({}, QStringLiteral("added"), 3));
    const QSettings onDisk(file, QSettings::IniFormat);
    EXPECT_EQ(onDisk.status(), QSettings::NoError);
    EXPECT_EQ(onDisk.value(QStringLiteral("kept")).toInt(), 1);
    EXPECT_FALSE(onDisk.contains(QStringLiteral("later")));
    EXPECT_EQ(onDisk.value(QStringLiteral("added")).toInt(), 3);
}

// A setting the file does not take is logged once for each write, with what
// kept it out, held in memory or not; one the file takes, even over a damaged
// line, is not. What is held keeps the value for the run.
TEST(ProgramSettings, AWriteThatCannotReachTheFileIsLoggedOnce) {
    QTemporaryDir dir;
    QCoreApplication::setOrganizationName(QStringLiteral("Veskar"));
    QCoreApplication::setApplicationName(QStringLiteral("ProgramSettingsTest"));
    const auto settingsIn = [&](const QString& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        return QSettings().fileName();
    };
    const auto fileWith = [](const QString& path, const QByteArray& bytes) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
    };
    struct Unlock {
        std::vector<QString> paths;
        ~Unlock() {
            for (const QString& p : paths) ImmutableFlag::set(p, false);
        }
    } unlock;
    struct Release {
        ~Release() {
            if (ProgramSettings::held()) ProgramSettings::release();
        }
    } release;
    const QString readOnly = QStringLiteral("the file or its folder cannot be written");

    // A file where the settings' folder should be: no folder can be made.
    fileWith(dir.filePath(QStringLiteral("blocked")), "x");
    const QString blocked = dir.filePath(QStringLiteral("blocked/inside"));
    // A damaged settings file nobody may change.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    fileWith(settingsIn(locked), "[General]\nkept=1\n\"broken\n");
    ASSERT_TRUE(ImmutableFlag::set(settingsIn(locked), true));
    unlock.paths.push_back(settingsIn(locked));
    // A damaged settings file that can be written: the write repairs it.
    const QString repaired = dir.filePath(QStringLiteral("repaired"));
    fileWith(settingsIn(repaired), "[General]\nkept=1\n\"broken\n");

    const struct {
        QString folder;
        QString why;  // empty: the write lands
    } cases[] = {{blocked, readOnly}, {locked, readOnly}, {repaired, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString file = settingsIn(c.folder);
        const int failing = c.why.isEmpty() ? 0 : 1;
        LogCatcher log;
        ProgramSettings::setValue(QStringLiteral("alone"), 1);
        EXPECT_EQ(log.count(QStringLiteral("veskar.settings"), QtWarningMsg, QStringLiteral("alone")), failing);

        ProgramSettings::hold({{}, file});
        ProgramSettings::setValue(QStringLiteral("held"), 2);
        ProgramSettings::setValue(QStringLiteral("held"), 3);
        ProgramSettings::flush();
        EXPECT_EQ(log.count(QStringLiteral("veskar.settings"), QtWarningMsg, QStringLiteral("held")), 2 * failing);
        const QString why = c.why.isEmpty() ? QStringLiteral("could not write") : c.why;
        EXPECT_EQ(log.count(QStringLiteral("veskar.settings"), QtWarningMsg, why), 3 * failing);
        EXPECT_EQ(ProgramSettings::value(QStringLiteral("held")).toInt(), 3);  // kept for this run
        ProgramSettings::release();
        if (!failing) {
            EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("held")).toInt(), 3);
        }
    }
}
