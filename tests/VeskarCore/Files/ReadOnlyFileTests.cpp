#include "VeskarCore/Files/ReadOnlyFile.h"

#include "Support/AccessTimes.h"
#include "Support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>

using ReadOnlyFile::Info;
using ReadOnlyFile::ReadError;

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Runs `body`, expecting a ReadError; gives it back.
template <typename F>
std::optional<ReadError> errorOf(F&& body) {
    try {
        body();
    } catch (const ReadError& e) {
        return e;
    }
    return std::nullopt;
}

double secondsOf(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(ReadOnlyFileInfo, KindsSizesAndTimesWithoutFollowingLinks) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("A.JPG"), "12345");
    const timespec times[2] = {{1700000000, 5}, {1700000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);

    const std::optional<Info> f = ReadOnlyFile::info(file);
    ASSERT_TRUE(f);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(f->kind, Info::Kind::file);
    EXPECT_EQ(f->size, 5);
    EXPECT_EQ(f->mtimeNs, 1700000000123456789);
    EXPECT_DOUBLE_EQ(f->mtime().unixSeconds(), 1700000000.123456789);
    EXPECT_EQ(f->fileID, st.st_ino);
    EXPECT_EQ(f->device, st.st_dev);

    const std::optional<Info> link = ReadOnlyFile::info(dir.filePath("link"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Info::Kind::symlink);
    EXPECT_EQ(link->size, QFile::encodeName(file).size());  // the link's own size: its target text
    EXPECT_NE(link->fileID, f->fileID);

    EXPECT_EQ(ReadOnlyFile::info(dir.filePath("pipe"))->kind, Info::Kind::other);
    EXPECT_EQ(ReadOnlyFile::info(dir.path())->kind, Info::Kind::directory);
    EXPECT_FALSE(ReadOnlyFile::info(dir.filePath("missing")));
}

TEST(ReadOnlyFileList, NamesHiddenIncludedDotsLeftOutBadBytesRepaired) {
    QTemporaryDir dir;
    EXPECT_TRUE(ReadOnlyFile::list(dir.path()).isEmpty());
    writeFile(dir.filePath(".hidden"), "");
    writeFile(dir.filePath("Clip é.MOV"), "");
    QFile bad(QFile::decodeName(QFile::encodeName(dir.path()) + "/bad\xff"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.close();
    QStringList names = ReadOnlyFile::list(dir.path());
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden", "Clip é.MOV", QString("bad") + QChar(0xFFFD)}));

    // A symbolic link given as the folder itself is followed.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("again")));
    EXPECT_EQ(ReadOnlyFile::list(dir.filePath("again")).size(), 4);

    const auto e = errorOf([&] { ReadOnlyFile::list(dir.filePath("missing")); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ReadError::Kind::cannotOpen);
    EXPECT_EQ(e->errorNumber(), ENOENT);
}

TEST(ReadOnlyFileReadSmall, LimitsAndRefusals) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("notes.txt"), "0123456789");
    EXPECT_EQ(ReadOnlyFile::readSmall(file, 10), QByteArray("0123456789"));
    EXPECT_EQ(ReadOnlyFile::readSmall(writeFile(dir.filePath("empty"), ""), 10), QByteArray());

    auto tooLarge = errorOf([&] { ReadOnlyFile::readSmall(file, 9); });
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->kind(), ReadError::Kind::tooLarge);
    EXPECT_EQ(tooLarge->description(), file + " is too large to read whole");

    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    for (const QString& path : {dir.path(), dir.filePath("link"), dir.filePath("missing")}) {
        SCOPED_TRACE(path.toStdString());
        const auto e = errorOf([&] { ReadOnlyFile::readSmall(path, 100); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), ReadError::Kind::cannotOpen);
        EXPECT_EQ(e->errorNumber(), 2);
        EXPECT_EQ(e->description(), "can't open " + path + ": No such file or directory");
    }
}

TEST(ReadOnlyFileReader, SequentialAndPositionalReads) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("clip"), "abcdefghij");
    ReadOnlyFile::Reader reader(file);
    EXPECT_EQ(reader.path(), file);
    char buffer[16] = {};
    EXPECT_EQ(reader.read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "abcd");
    EXPECT_EQ(reader.read(buffer, 3, 7), 3);  // positional: leaves the position alone
    EXPECT_EQ(QByteArray(buffer, 3), "hij");
    EXPECT_EQ(reader.read(buffer, 16), 6);
    EXPECT_EQ(QByteArray(buffer, 6), "efghij");
    EXPECT_EQ(reader.read(buffer, 16), 0);
    EXPECT_EQ(reader.read(buffer, 4, 10), 0);
    EXPECT_EQ(reader.read(buffer, 4, 100), 0);
}

TEST(ReadOnlyFileReader, RefusesLinksAndReportsReadFailures) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("clip"), "abc");
    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    const auto link = errorOf([&] { ReadOnlyFile::Reader r(dir.filePath("link")); });
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind(), ReadError::Kind::cannotOpen);
    EXPECT_EQ(link->errorNumber(), ELOOP);
    EXPECT_EQ(link->description(), "can't open " + dir.filePath("link") + ": " + ReadOnlyFile::systemErrorText(ELOOP));

    // A FIFO or a socket in a file's place is refused at once, never waited on.
    for (const SpecialFiles::Kind kind : {SpecialFiles::Kind::fifo, SpecialFiles::Kind::socket}) {
        const QString path = dir.filePath(SpecialFiles::name(kind));
        ASSERT_TRUE(SpecialFiles::make(path, kind));
        SpecialFiles::Unstaller unstaller(path, 3);
        const auto refused = errorOf([&] { ReadOnlyFile::Reader r(path); });
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->kind(), ReadError::Kind::cannotOpen);
        EXPECT_EQ(refused->errorNumber(), EINVAL);
        EXPECT_FALSE(unstaller.wasNeeded());
        EXPECT_EQ(ReadOnlyFile::openFiles(dir.path()), 0);
    }

    // A folder opens read-only but cannot be read; the reader stays usable.
    ReadOnlyFile::Reader folder(dir.path());
    char buffer[4];
    for (int i = 0; i < 2; ++i) {
        const auto e = errorOf([&] { folder.read(buffer, 4); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), ReadError::Kind::readFailed);
        EXPECT_EQ(e->description(), "read failed: Is a directory");
    }
}

// Reading a card writes nothing to it, not even the access times its file
// system keeps in the entries of its files and folders.
TEST(ReadOnlyFileReader, ReadingMovesNoAccessTime) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("clip"), "abcdef");
    ASSERT_TRUE(AccessTimes::age(file));
    ASSERT_TRUE(AccessTimes::age(dir.path()));
    for (const auto cache : {ReadOnlyFile::Cache::dropBehind, ReadOnlyFile::Cache::fromDevice}) {
        ReadOnlyFile::Reader reader(file, cache);
        ReadOnlyFile::AlignedBuffer buffer(4096);
        EXPECT_EQ(reader.read(buffer.data(), 4096, 0), 6);
    }
    EXPECT_EQ(ReadOnlyFile::readSmall(file, 64), "abcdef");
    EXPECT_EQ(ReadOnlyFile::list(dir.path()), QStringList({"clip"}));
    EXPECT_EQ(AccessTimes::of(file), AccessTimes::longAgo);
    EXPECT_EQ(AccessTimes::of(dir.path()), AccessTimes::longAgo);
}

TEST(ReadOnlyFileReader, FromDeviceReadsWhatWasJustWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("copy");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const QByteArray bytes(3 * 4096 + 17, 'q');
    out.write(bytes);
    out.flush();  // written but not synced: the pages are dirty in the cache

    ReadOnlyFile::Reader reader(path, ReadOnlyFile::Cache::fromDevice);
    ReadOnlyFile::AlignedBuffer buffer(1 << 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % 4096, 0u);
    EXPECT_EQ(reader.read(buffer.data(), static_cast<int64_t>(buffer.size()), 0), bytes.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), bytes.size()), bytes);
    // An unaligned read is served too (by the synced fallback where direct reads refuse it).
    char small[5];
    EXPECT_EQ(reader.read(small, 5, 3), 5);
    EXPECT_EQ(QByteArray(small, 5), "qqqqq");
}

// Large buffers freed wait in a shared pool for the next of their size class,
// and no more than the pool's limit waits there however many were freed.
TEST(ReadOnlyFileAlignedBuffer, LargeBuffersAreReusedAndTheIdleOnesBounded) {
    using ReadOnlyFile::AlignedBuffer;
    constexpr size_t MiB = 1 << 20;
    const AlignedBuffer tiny(100);
    EXPECT_EQ(tiny.size(), 4096u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tiny.data()) % 4096, 0u);

    std::byte* first = nullptr;
    size_t idle = 0;
    {
        const AlignedBuffer b(MiB);
        first = b.data();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 4096, 0u);
        std::memset(b.data(), 0x5a, b.size());  // all of it is the caller's
        idle = AlignedBuffer::pooledBytes();
    }
    // (Other tests in the same process may have filled the pool already.)
    if (idle + MiB <= AlignedBuffer::poolLimit) {
        EXPECT_EQ(AlignedBuffer::pooledBytes(), idle + MiB);
        const AlignedBuffer again(MiB - 5000);  // the same class
        EXPECT_EQ(again.data(), first);
        EXPECT_EQ(again.size(), MiB - 4096);  // rounded up to whole pages
        EXPECT_EQ(AlignedBuffer::pooledBytes(), idle);
    }

    {
        std::vector<std::unique_ptr<AlignedBuffer>> many;
        for (int i = 0; i < 40; ++i) many.push_back(std::make_unique<AlignedBuffer>(MiB + 1));  // 2 MiB each
    }
    EXPECT_LE(AlignedBuffer::pooledBytes(), AlignedBuffer::poolLimit);
    EXPECT_GT(AlignedBuffer::pooledBytes(), AlignedBuffer::poolLimit - 2 * MiB);
}

// A copy of large files fills the pool with its 8 MiB buffers; the small
// files copied next must still find theirs there, not map fresh pages each.
TEST(ReadOnlyFileAlignedBuffer, ThePoolFollowsTheSizeInUse) {
    using ReadOnlyFile::AlignedBuffer;
    constexpr size_t MiB = 1 << 20;
    auto cycle = [](size_t size, size_t count) {
        std::vector<std::unique_ptr<AlignedBuffer>> held;
        for (size_t i = 0; i < count; ++i) held.push_back(std::make_unique<AlignedBuffer>(size));
    };
    cycle(8 * MiB, AlignedBuffer::poolLimit / (8 * MiB) + 1);
    const size_t smallCount = AlignedBuffer::poolLimit / (2 * MiB);
    cycle(MiB + 1, smallCount);  // 2 MiB each
    EXPECT_EQ(AlignedBuffer::pooledBytes(), AlignedBuffer::poolLimit);
    {
        std::vector<std::unique_ptr<AlignedBuffer>> again;
        for (size_t i = 0; i < smallCount; ++i) again.push_back(std::make_unique<AlignedBuffer>(MiB + 1));
        EXPECT_EQ(AlignedBuffer::pooledBytes(), 0u) << "every small buffer came from the pool";
    }
    // A buffer larger than the whole pool is never kept.
    cycle(2 * AlignedBuffer::poolLimit, 1);
    EXPECT_EQ(AlignedBuffer::pooledBytes(), AlignedBuffer::poolLimit);
}

TEST(ReadOnlyFileReadLog, CountsOpenedReadersUnderAMountPointOnTheBoundThread) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card + "/DCIM"));
    const QString a = writeFile(card + "/DCIM/A.JPG", "aaaa");
    const QString other = writeFile(dir.filePath("CARD2.JPG"), "b");

    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    EXPECT_FALSE(ReadOnlyFile::readLog());
    {
        ReadOnlyFile::ReadLogBinding bound(log);
        EXPECT_EQ(ReadOnlyFile::readLog(), log);
        {
            ReadOnlyFile::Reader r(a);
            char c;
            while (r.read(&c, 1) > 0) {
            }
        }
        ReadOnlyFile::readSmall(a, 100);
        ReadOnlyFile::Reader r(other);
        // Another thread does not see the binding unless it binds the log itself.
        std::thread([&] {
            EXPECT_FALSE(ReadOnlyFile::readLog());
            ReadOnlyFile::Reader unseen(a);
        }).join();
        std::thread([captured = ReadOnlyFile::readLog(), a] {
            ReadOnlyFile::ReadLogBinding there(captured);
            ReadOnlyFile::Reader seen(a);
        }).join();
    }
    EXPECT_FALSE(ReadOnlyFile::readLog());
    ReadOnlyFile::Reader after(a);
    EXPECT_EQ(log->counts(card), (std::map<QString, int>{{a, 3}}));
    EXPECT_TRUE(log->counts(card + "/DCIM/A").empty());
}

TEST(ReadOnlyFileLetGo, NothingOpenReleasesAtOnceAndBlocksNewReadersUntilReleased) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card + "/DCIM"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("CARD2")));
    const QString a = writeFile(card + "/DCIM/A.JPG", "a");
    const QString b = writeFile(dir.filePath("CARD2/A.JPG"), "b");

    bool released = false;
    EXPECT_LT(secondsOf([&] { released = ReadOnlyFile::letGo(card, 3); }), 1.0);
    EXPECT_TRUE(released);
    const auto e = errorOf([&] { ReadOnlyFile::Reader r(a); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ReadError::Kind::volumeLeaving);
    EXPECT_EQ(e->description(), a + " is being ejected");
    const auto small = errorOf([&] { ReadOnlyFile::readSmall(a, 10); });
    ASSERT_TRUE(small);
    EXPECT_EQ(small->kind(), ReadError::Kind::volumeLeaving);
    EXPECT_NO_THROW(ReadOnlyFile::Reader r(b));  // CARD2 is not under CARD

    ReadOnlyFile::volumeReleased(card);
    EXPECT_NO_THROW(ReadOnlyFile::Reader r(a));
}

TEST(ReadOnlyFileLetGo, WaitsForHeldReadersAndFailsTheirReads) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card));
    const QString a = writeFile(card + "/A.MOV", "movie");

    // A reader dropped while letGo waits: released as soon as it closes, not
    // at the time-out. The reader is dropped once letGo is seen waiting (new
    // opens refused), and letGo has not answered before that.
    {
        auto reader = std::make_unique<ReadOnlyFile::Reader>(a);
        EXPECT_EQ(ReadOnlyFile::openFiles(card), 1);
        std::atomic<bool> answered{false};
        std::atomic<bool> answeredWhileOpen{false};
        std::thread dropper([&] {
            for (int look = 0; look < 30000; ++look) {  // a minute at most
                const auto refused = errorOf([&] { ReadOnlyFile::Reader probe(a); });
                if (refused && refused->kind() == ReadError::Kind::volumeLeaving) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            answeredWhileOpen = answered.load();
            reader.reset();
        });
        const double timeout = 120;
        bool released = false;
        const double took = secondsOf([&] { released = ReadOnlyFile::letGo(card, timeout); });
        answered = true;
        dropper.join();
        EXPECT_TRUE(released);
        EXPECT_FALSE(answeredWhileOpen);
        EXPECT_LT(took, timeout / 2) << "woken by the close, not by the time-out";
        ReadOnlyFile::volumeReleased(card);
    }
    // A reader kept: the wait times out, and its next read fails.
    ReadOnlyFile::Reader kept(a);
    bool released = true;
    const double took = secondsOf([&] { released = ReadOnlyFile::letGo(card, 0.5); });
    EXPECT_FALSE(released);
    EXPECT_GE(took, 0.45);
    char buffer[8];
    const auto e = errorOf([&] { kept.read(buffer, 8); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->description(), a + " is being ejected");
    ReadOnlyFile::volumeReleased(card);
    EXPECT_EQ(kept.read(buffer, 8), 5);
}

// A folder listing holds its volume open as a reader does: letGo waits for
// one under way, which stops reading once the volume is leaving. A volume
// still leaving is listed, its top folder too, and the listing counts.
TEST(ReadOnlyFileLetGo, WaitsForListingsUnderWayWhichStop) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card + "/DCIM"));
    writeFile(card + "/DCIM/A.JPG", "a");

    // The first listing of DCIM is held open, once the let-go is asked for,
    // until readers under the card are refused; a listing of the card's top
    // notes what is open meanwhile.
    std::promise<void> opened;
    std::atomic<bool> held{false}, letGoAsked{false}, letGoAnswered{false}, answeredWhileOpen{false};
    std::atomic<int> openWhileTopListed{-1};
    ReadOnlyFile::setListingHook([&](const QString& folder) {
        if (folder == card) openWhileTopListed = ReadOnlyFile::openFiles(card);
        if (folder != card + "/DCIM" || held.exchange(true)) return;
        opened.set_value();
        while (!letGoAsked) std::this_thread::yield();
        for (int look = 0; look < 30000; ++look) {  // a minute at most
            const auto refused = errorOf([&] { ReadOnlyFile::Reader probe(card + "/missing"); });
            if (refused && refused->kind() == ReadError::Kind::volumeLeaving) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        answeredWhileOpen = letGoAnswered.load();
    });
    const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
    std::optional<ReadError> listing;
    std::thread lister([&] { listing = errorOf([&] { ReadOnlyFile::list(card + "/DCIM"); }); });
    opened.get_future().wait();
    EXPECT_EQ(ReadOnlyFile::openFiles(card), 1);

    const double timeout = 120;
    bool released = false;
    letGoAsked = true;
    const double took = secondsOf([&] { released = ReadOnlyFile::letGo(card, timeout); });
    letGoAnswered = true;
    lister.join();
    EXPECT_TRUE(released);
    EXPECT_FALSE(answeredWhileOpen);
    EXPECT_LT(took, timeout / 2) << "woken by the listing's close, not by the time-out";
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->kind(), ReadError::Kind::volumeLeaving);
    EXPECT_EQ(listing->description(), card + "/DCIM is being ejected");
    EXPECT_EQ(ReadOnlyFile::openFiles(card), 0);

    EXPECT_EQ(ReadOnlyFile::list(card), QStringList{"DCIM"});
    EXPECT_EQ(openWhileTopListed, 1);
    ReadOnlyFile::volumeReleased(card);
    EXPECT_EQ(ReadOnlyFile::list(card + "/DCIM"), QStringList{"A.JPG"});
}

TEST(ReadOnlyFileLetGo, OpenFilesCountsEachReaderAndFailedOpensLeaveNoTrace) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card));
    const QString a = writeFile(card + "/A.MOV", "movie");
    {
        ReadOnlyFile::Reader one(a), two(a);
        EXPECT_EQ(ReadOnlyFile::openFiles(card), 2);
        EXPECT_EQ(ReadOnlyFile::openFiles(card + "/A"), 0);
    }
    EXPECT_EQ(ReadOnlyFile::openFiles(card), 0);
    // A failed open is counted while it is tried and then taken out again, so a
    // letGo does not wait for it.
    EXPECT_TRUE(errorOf([&] { ReadOnlyFile::Reader r(card + "/missing"); }));
    EXPECT_EQ(ReadOnlyFile::openFiles(card), 0);
    EXPECT_TRUE(ReadOnlyFile::letGo(card, 0));
    ReadOnlyFile::volumeReleased(card);
}

TEST(ReadOnlyFileLetGo, OpensRacingALetGoEitherFailOrAreWaitedFor) {
    QTemporaryDir dir;
    const QString card = dir.filePath("CARD");
    ASSERT_TRUE(QDir().mkpath(card));
    const QString a = writeFile(card + "/A.MOV", "movie");
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> opened{false};
        std::atomic<bool> openAfterRelease{false};
        std::thread opener([&] {
            try {
                ReadOnlyFile::Reader r(a);
                opened = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } catch (const ReadError&) {
            }
        });
        const bool released = ReadOnlyFile::letGo(card, 5);
        // Once letGo answers true nothing under the card may be open or get opened.
        if (released && ReadOnlyFile::openFiles(card) != 0) openAfterRelease = true;
        opener.join();
        EXPECT_TRUE(released);
        EXPECT_FALSE(openAfterRelease) << "round " << round;
        ReadOnlyFile::volumeReleased(card);
    }
}

TEST(ReadOnlyFileWhereFrom, OriginAndReferrerWithoutFollowingLinks) {
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("download.zip"), "z");
    EXPECT_TRUE(ReadOnlyFile::whereFrom(file).isEmpty());
    const QByteArray name = QFile::encodeName(file);
    if (setxattr(name.constData(), "user.xdg.origin.url", "https://example.com/d.zip", 25, 0) != 0) {
        GTEST_SKIP() << "this file system keeps no user attributes";
    }
    setxattr(name.constData(), "user.xdg.referrer.url", "https://example.com/", 20, 0);
    EXPECT_EQ(ReadOnlyFile::whereFrom(file), (QStringList{"https://example.com/d.zip", "https://example.com/"}));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link")));
    EXPECT_TRUE(ReadOnlyFile::whereFrom(dir.filePath("link")).isEmpty());
}
