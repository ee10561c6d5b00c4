// Folders opened beneath a volume's top: never through a symbolic link, and
// by their paths, with a note, on a kernel that cannot.
#include "VeskarCore/Files/HeldVolume.h"

#include "Support/LogCatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace {

void put(const QString& path) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

// A folder below the top that is a symbolic link (to a folder off the volume
// or on it, or with a link along its path) is refused as one that cannot be
// opened; the top itself, a link given as the mount point, is followed; the
// facts asked for are the folder's own entries'.
TEST(HeldVolume, FoldersBelowTheTopAreNeverOpenedThroughALink) {
    QTemporaryDir dir, elsewhere;
    put(elsewhere.path() + "/off.JPG");
    const QString top = dir.path() + "/top";
    put(top + "/A/B/in.JPG");
    ASSERT_TRUE(QFile::link(elsewhere.path(), top + "/Off"));
    ASSERT_TRUE(QFile::link(top + "/A", top + "/Again"));
    ASSERT_TRUE(QFile::link(top, dir.path() + "/link"));

    const HeldVolume volume(dir.path() + "/link");
    const auto folder = volume.read("A/B", [](const QString& name) { return name != "skip"; });
    EXPECT_EQ(folder.names, QStringList({"in.JPG"}));
    ASSERT_EQ(folder.facts.size(), 1u);
    ASSERT_TRUE(folder.facts[0]);
    EXPECT_EQ(folder.facts[0]->kind, ReadOnlyFile::Info::Kind::file);
    EXPECT_EQ(volume.read("", [](const QString&) { return false; }).facts,
              std::vector<std::optional<ReadOnlyFile::Info>>(3));
    for (const char* rel : {"Off", "Again", "Again/B"}) {
        SCOPED_TRACE(rel);
        try {
            volume.read(rel, [](const QString&) { return true; });
            ADD_FAILURE() << "a link was followed";
        } catch (const ReadOnlyFile::ReadError& e) {
            EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::cannotOpen);
            EXPECT_EQ(e.errorNumber(), ELOOP);
            EXPECT_EQ(e.path(), dir.path() + "/link/" + rel);
        }
    }
}

// On a kernel with no openat2 the folders are opened by their paths, as
// before, and the log says so once.
TEST(HeldVolume, WithoutTheKernelsOpeningBeneathFoldersAreOpenedByPath) {
    QTemporaryDir dir, elsewhere;
    put(elsewhere.path() + "/off.JPG");
    put(dir.path() + "/A/in.JPG");
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.path() + "/Off"));

    LogCatcher log;
    int asked = 0;
    const HeldVolume volume(dir.path(), [&asked](int, const char*) {
        ++asked;
        errno = ENOSYS;
        return -1;
    });
    const auto all = [](const QString&) { return true; };
    EXPECT_EQ(volume.read("A", all).names, QStringList({"in.JPG"}));
    EXPECT_EQ(volume.read("Off", all).names, QStringList({"off.JPG"}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.count("veskar.files.walk", QtWarningMsg, "no openat2"), 1);
    try {
        volume.read("Missing", all);
        ADD_FAILURE() << "a missing folder was read";
    } catch (const ReadOnlyFile::ReadError& e) {
        EXPECT_EQ(e.errorNumber(), ENOENT);
    }
}

// While it lives an eject waits for it, though it is no open file; it reads
// on while the volume is being let go, as the walk did, until its walk stops.
TEST(HeldVolume, AnEjectWaitsForIt) {
    QTemporaryDir dir;
    put(dir.path() + "/A/in.JPG");
    const auto all = [](const QString&) { return true; };
    {
        const HeldVolume volume(dir.path());
        EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0);
        EXPECT_FALSE(ReadOnlyFile::letGo(dir.path(), 0));
        EXPECT_EQ(volume.read("A", all).names, QStringList({"in.JPG"}));
        const HeldVolume another(dir.path());
    }
    EXPECT_TRUE(ReadOnlyFile::letGo(dir.path(), 0));
    ReadOnlyFile::volumeReleased(dir.path());
}
