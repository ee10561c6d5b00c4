// Folders opened beneath a volume's top: never through a symbolic link, and
// by their paths, with a note, on a kernel that cannot.
#include "VeskarCore/Files/HeldVolume.h"

#include "Support/AccessTimes.h"
#include "Support/LogCatcher.h"
#include "Support/TestVolumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <optional>
#include <utility>
#include <vector>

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
    const WorkContext work;
    const auto folder = volume.read("A/B", [](const QString& name) { return name != "skip"; }, work);
    EXPECT_EQ(folder.names, QStringList({"in.JPG"}));
    ASSERT_EQ(folder.facts.size(), 1u);
    ASSERT_TRUE(folder.facts[0]);
    EXPECT_EQ(folder.facts[0]->kind, ReadOnlyFile::Info::Kind::file);
    EXPECT_EQ(volume.read("", [](const QString&) { return false; }, work).facts,
              std::vector<std::optional<ReadOnlyFile::Info>>(3));
    for (const char* rel : {"Off", "Again", "Again/B"}) {
        SCOPED_TRACE(rel);
        try {
            volume.read(rel, [](const QString&) { return true; }, work);
            ADD_FAILURE() << "a link was followed";
        } catch (const ReadOnlyFile::ReadError& e) {
            EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::cannotOpen);
            EXPECT_EQ(e.errorNumber(), ELOOP);
            EXPECT_EQ(e.path(), dir.path() + "/link/" + rel);
        }
    }
}

// Where openat2 cannot be had (a kernel without it, or a sandbox whose system
// call filter refuses it) the folders are opened one name at a time from the
// top, still never through a link, and the log says so once.
TEST(HeldVolume, WithoutTheKernelsOpeningBeneathFoldersAreStillNeverOpenedThroughALink) {
    QTemporaryDir dir, elsewhere;
    put(elsewhere.path() + "/off.JPG");
    put(dir.path() + "/A/B/in.JPG");
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.path() + "/Off"));
    ASSERT_TRUE(QFile::link(dir.path() + "/A", dir.path() + "/Again"));
    QDir().mkpath(dir.path() + "/Mounted");
    TestVolumes::Volume::Options at;
    at.at = dir.path() + "/Mounted";
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, at);
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();
    put(inner.mountPoint() + "/inner.JPG");
    // A folder of the same file system bound over another: a mount all the same.
    QDir().mkpath(dir.path() + "/Bound");
    const QByteArray bound = QFile::encodeName(dir.path() + "/Bound");
    ASSERT_EQ(::mount(QFile::encodeName(dir.path() + "/A/B").constData(), bound.constData(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    const auto unbind = qScopeGuard([&bound] { ::umount2(bound.constData(), MNT_DETACH); });

    for (const int refused : {ENOSYS, EPERM}) {
        SCOPED_TRACE(refused == ENOSYS ? "no openat2 in the kernel" : "openat2 filtered out");
        LogCatcher log;
        int asked = 0;
        const HeldVolume volume(dir.path(), [&asked, refused](int, const char*) {
            ++asked;
            errno = refused;
            return -1;
        });
        const WorkContext work;
        const auto all = [](const QString&) { return true; };
        EXPECT_EQ(volume.read("A/B", all, work).names, QStringList({"in.JPG"}));
        EXPECT_EQ(volume.read("A", all, work).names, QStringList({"B"}));
        for (const auto& [rel, error] : std::vector<std::pair<QString, int>>{
                 {"Off", ELOOP}, {"Again/B", ELOOP}, {"Mounted", EXDEV}, {"Bound", EXDEV}, {"Missing", ENOENT}, {"A/B/in.JPG", ENOTDIR}}) {
            SCOPED_TRACE(rel.toStdString());
            try {
                volume.read(rel, all, work);
                ADD_FAILURE() << "read";
            } catch (const ReadOnlyFile::ReadError& e) {
                EXPECT_EQ(e.errorNumber(), error);
            }
        }
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(log.count("veskar.files.walk", QtWarningMsg, "no openat2"), 1);
    }
}

// A walk moves no access time of the folders it reads, with the kernel's
// opening beneath or without it.
TEST(HeldVolume, ReadingFoldersMovesNoAccessTime) {
    for (const bool beneath : {true, false}) {
        SCOPED_TRACE(beneath ? "openat2" : "one name at a time");
        QTemporaryDir dir;
        put(dir.path() + "/A/B/in.JPG");
        for (const char* rel : {"", "/A", "/A/B"}) ASSERT_TRUE(AccessTimes::age(dir.path() + rel));
        HeldVolume::Opener opener;
        if (!beneath) opener = [](int, const char*) { errno = ENOSYS; return -1; };
        LogCatcher log;
        const HeldVolume volume(dir.path(), opener);
        const WorkContext work;
        const auto all = [](const QString&) { return true; };
        for (const char* rel : {"", "A", "A/B"}) EXPECT_EQ(volume.read(rel, all, work).names.size(), 1) << rel;
        for (const char* rel : {"", "/A", "/A/B"})
            EXPECT_EQ(AccessTimes::of(dir.path() + rel), AccessTimes::longAgo) << rel;
    }
}

// Any other refusal of openat2 is the folder's own: it is not opened by its path.
TEST(HeldVolume, AFolderRefusedForItselfIsNotOpenedByPath) {
    QTemporaryDir dir;
    put(dir.path() + "/A/in.JPG");
    const HeldVolume volume(dir.path(), [](int, const char*) {
        errno = EACCES;
        return -1;
    });
    try {
        volume.read("A", [](const QString&) { return true; }, WorkContext());
        ADD_FAILURE() << "the folder was opened by its path";
    } catch (const ReadOnlyFile::ReadError& e) {
        EXPECT_EQ(e.errorNumber(), EACCES);
    }
}

// A stop asked for while the facts of a large folder's entries are taken ends
// the reading there, not once the whole folder is read.
TEST(HeldVolume, AStopIsHeededWithinALargeFolder) {
    QTemporaryDir dir;
    for (int k = 0; k < 1000; ++k) put(dir.path() + QString("/A/IMG_%1.JPG").arg(k, 4, 10, QChar('0')));
    const HeldVolume volume(dir.path());
    const WorkContext work;
    int looked = 0;
    std::optional<int> factsAtTheStop;
    int facts = 0;
    work.stopWhen([&] {
        // Stopped at its second look at the stop, the first being before any facts.
        if (++looked == 2) factsAtTheStop = facts;
        return looked >= 2;
    });
    try {
        volume.read("A", [&facts](const QString&) { return ++facts > 0; }, work);
        ADD_FAILURE() << "the folder was read whole after its stop";
    } catch (const WorkContext::Stopped&) {
    }
    ASSERT_TRUE(factsAtTheStop);
    EXPECT_LT(*factsAtTheStop, 1000);
    EXPECT_EQ(facts, *factsAtTheStop) << "facts were taken after the stop";
}

// While it lives an eject waits for it, though it is no open file; once the
// volume is being let go it reads nothing more, so that the walk ends and lets go.
TEST(HeldVolume, AnEjectWaitsForItAndItReadsNothingOnceLetGo) {
    QTemporaryDir dir;
    put(dir.path() + "/A/in.JPG");
    const auto all = [](const QString&) { return true; };
    {
        const HeldVolume volume(dir.path());
        EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0);
        EXPECT_EQ(volume.read("A", all, WorkContext()).names, QStringList({"in.JPG"}));
        EXPECT_FALSE(ReadOnlyFile::letGo(dir.path(), 0));
        for (const QString rel : {"", "A"}) {
            try {
                volume.read(rel, all, WorkContext());
                ADD_FAILURE() << "read while let go: " << rel.toStdString();
            } catch (const ReadOnlyFile::ReadError& e) {
                EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::volumeLeaving);
            }
        }
    }
    EXPECT_TRUE(ReadOnlyFile::letGo(dir.path(), 0));
    // Once a let-go found it free, no walk holds it or opens its top before the unmount.
    try {
        const HeldVolume another(dir.path());
        ADD_FAILURE() << "a volume being let go was held";
    } catch (const ReadOnlyFile::ReadError& e) {
        EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::volumeLeaving);
    }
    EXPECT_TRUE(ReadOnlyFile::letGo(dir.path(), 0));
    ReadOnlyFile::volumeReleased(dir.path());
    const HeldVolume again(dir.path());
    EXPECT_EQ(again.read("A", all, WorkContext()).names, QStringList({"in.JPG"}));
}
