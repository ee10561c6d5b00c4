#include "CopyFixture.h"
#include "VeskarCore/Copy/Private/ReadAhead.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <numeric>
#include <set>
#include <thread>
#include <condition_variable>
#include <unistd.h>

// The steps of one large file that run at the same time in a normal run: the
// card read several chunks ahead, the read-back of what is durable while the
// rest is written. What each guarantees stays: a copy is named only when what
// the drive holds was read back equal, and a failure leaves no named copy.

using K = VerifiedCopy::CopyError::Kind;
using VerifiedCopy::Seam::Call;
using VerifiedCopy::Seam::Point;

namespace {
constexpr int64_t overlapMiB = 1 << 20;
}

// The card pulled while two of its reads are in flight: the file fails as
// unplugged, its partial copy is removed, nothing gets its name.
TEST(VerifiedCopyOverlap, ACardPulledWithTwoReadsInFlightFailsTheFileCleanly) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1 * overlapMiB, 1);
    b.addFile("B.MP4", 60 * overlapMiB, 2);
    std::mutex lock;
    std::condition_variable cond;
    int inFlight = 0, mostInFlight = 0;
    bool pulled = false;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        if (call != Call::readSource || item != 1) return 0;
        std::unique_lock l(lock);
        if (pulled) return EIO;
        // The first reads wait until two are in flight at once; then the card goes.
        ++inFlight;
        mostInFlight = std::max(mostInFlight, inFlight);
        cond.notify_all();
        cond.wait_for(l, std::chrono::seconds(10), [&] { return pulled || inFlight >= 2; });
        if (!pulled && inFlight >= 2) pulled = shell("umount", {"-l", b.card});
        --inFlight;
        cond.notify_all();
        return pulled ? EIO : 0;
    };
    const VerifiedCopy::Report r = b.run({}, {}, &f);
    ASSERT_TRUE(pulled);
    EXPECT_GE(mostInFlight, 2);
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    ASSERT_EQ(r.outcomes[1].result.kind, VerifiedCopy::Result::Case::failed);
    EXPECT_EQ(r.outcomes[1].result.error->kind, K::cardGone);
    EXPECT_EQ(r.stopped, "The copy stopped: A7S was unplugged.");
    EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());
    EXPECT_TRUE(QFile::exists(b.target("A.MP4")));
}

namespace {

// Writes past memory from the first byte, in durable pieces of 8 MiB read back while the rest is written.
VerifiedCopy::Tuning directPieces() {
    VerifiedCopy::Tuning t;
    t.directFrom = 0;
    t.piece = 8 * overlapMiB;
    return t;
}

}  // namespace

// Written past memory, every size (whole blocks, a short last chunk, a file
// smaller than a block) ends byte for byte under its name, each piece made
// durable while the next is written.
TEST(VerifiedCopyOverlap, DirectWritesInPiecesCopyEverySize) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    const int64_t sizes[] = {100, 8 * overlapMiB, 8 * overlapMiB + 1, 20 * overlapMiB + 3};
    for (int i = 0; i < 4; ++i) b.addFile(QString("D%1.MP4").arg(i), sizes[i], i + 1);
    std::mutex lock;
    std::map<int, std::vector<int64_t>> durable;
    TestFaults f;
    f.batched = true;
    f.onStep = [&](VerifiedCopy::Seam::Step& s) {
        std::lock_guard l(lock);
        if (s.point == Point::durable) durable[s.item].push_back(s.offset);
    };
    const VerifiedCopy::Report r = b.run({}, directPieces(), &f);
    ASSERT_TRUE(r.complete()) << r.stopped.value_or("").toStdString();
    for (int i = 0; i < 4; ++i) {
        const VerifiedCopy::Outcome& o = r.outcomes[i];
        EXPECT_EQ(o.result, VerifiedCopy::Result::copied()) << i;
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "") << i;
        EXPECT_EQ(o.readBack, VerifiedCopy::ReadBackWay::fromDevice) << i;
    }
    EXPECT_EQ(durable[3], (std::vector<int64_t>{8 * overlapMiB, 16 * overlapMiB, sizes[3]}));
    EXPECT_EQ(b.temporaries(), QStringList());
}

// A byte changed on the drive after it was written past memory and made
// durable, before it is read back: in a piece read back while the rest is
// still written, and in the short last chunk read back at the finish. The
// copy is removed and never named.
TEST(VerifiedCopyOverlap, AByteChangedAfterADurableDirectWriteIsCaught) {
    constexpr int64_t size = 20 * overlapMiB + 3;
    struct Case {
        const char* where;
        int64_t durableAt;  // the durable point at which the byte is changed
        int64_t byte;
    };
    for (const Case& c : {Case{"a piece read back during the write", 8 * overlapMiB, 4096},
                          Case{"the last chunk, read back at the finish", size, size - 2}}) {
        SCOPED_TRACE(c.where);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", size, 1);
        bool changed = false;
        TestFaults f;
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != Point::durable || s.offset != c.durableAt || changed) return;
            // Another descriptor of the file, through memory, then made durable.
            const int fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(s.fd)).constData(), O_RDWR);
            if (fd < 0) return;
            char x = 0;
            if (::pread(fd, &x, 1, c.byte) == 1) {
                x = static_cast<char>(~x);
                changed = ::pwrite(fd, &x, 1, c.byte) == 1 && ::fsync(fd) == 0;
            }
            ::close(fd);
        };
        const VerifiedCopy::Report r = b.run({}, directPieces(), &f);
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::failed("The copy of A.MP4 didn't match the card, so Veskar removed it."));
        EXPECT_EQ(r.stopCause->kind, K::mismatch);
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// Small files are read whole from the card ahead of their copy. The card
// pulled while a later file is being read ahead (the copy held at an earlier
// file): the files copied before the pull keep their names, the first file the
// copy reaches after it fails as unplugged, the rest stay not started, and no
// temporary name is left.
TEST(VerifiedCopyOverlap, ACardPulledWhileAFileIsReadAheadFailsTheRestCleanly) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 6; ++i) b.addFile(QString("S%1.JPG").arg(i), 1 * overlapMiB + i, i + 1);
    std::mutex lock;
    std::condition_variable cond;
    bool atItem1 = false, pulled = false;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        if (call != Call::readSource || item != 3) return 0;
        // Item 3 is read ahead while the copy holds at item 1's bytes; the card goes mid-read.
        std::unique_lock l(lock);
        cond.wait_for(l, std::chrono::seconds(10), [&] { return atItem1; });
        if (atItem1 && !pulled) pulled = shell("umount", {"-l", b.card});
        cond.notify_all();
        return EIO;
    };
    f.onStep = [&](VerifiedCopy::Seam::Step& s) {
        if (s.point != Point::chunk || s.item != 1) return;
        std::unique_lock l(lock);
        atItem1 = true;
        cond.notify_all();
        cond.wait_for(l, std::chrono::seconds(10), [&] { return pulled; });
    };
    const VerifiedCopy::Report r = b.run({}, {}, &f);
    ASSERT_TRUE(pulled);
    for (int i : {0, 1}) {
        EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
        // The card is gone: its fingerprints were taken as it was read.
        EXPECT_EQ(Fingerprint::ofFile(b.target(r.outcomes[i].item.name), std::nullopt), r.outcomes[i].item.hash) << i;
    }
    ASSERT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::failed);
    EXPECT_EQ(r.outcomes[2].result.error->kind, K::cardGone);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::notStarted) << i;
    for (int i = 2; i < 6; ++i) EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name))) << i;
    EXPECT_EQ(r.stopped, "The copy stopped: A7S was unplugged.");
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());
}

// A file the card cannot read, found while it is read ahead, fails alone as
// unreadable; the files after it are read ahead and copied as usual.
TEST(VerifiedCopyOverlap, AFileTheCardCannotReadAheadFailsAlone) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 4; ++i) b.addFile(QString("S%1.JPG").arg(i), 500'000 + i, i + 1);
    std::mutex lock;
    std::thread::id copying, readingItem1;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        if (call != Call::readSource || item != 1) return 0;
        std::lock_guard l(lock);
        readingItem1 = std::this_thread::get_id();
        return EIO;
    };
    const VerifiedCopy::Report r = b.run(
        [&](const VerifiedCopy::Progress&) {
            std::lock_guard l(lock);
            copying = std::this_thread::get_id();
            return true;
        },
        {}, &f);
    EXPECT_NE(readingItem1, std::thread::id());
    EXPECT_NE(readingItem1, copying);
    ASSERT_EQ(r.outcomes[1].result.kind, VerifiedCopy::Result::Case::failed);
    EXPECT_EQ(r.outcomes[1].result.error->kind, K::cardUnreadable);
    EXPECT_EQ(r.outcomes[1].result.error->details.errorNumber, EIO);
    EXPECT_FALSE(QFile::exists(b.target("S1.JPG")));
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "") << i;
    }
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());
}

// A file read ahead is written behind its copy by the drive writer; a byte of
// it changed on the drive after it was made durable, before it is read back,
// is caught: that file is removed, the ones before it keep their names, the
// ones after it stay not started. On a drive with unnamed temporary files and
// on one with hidden names.
TEST(VerifiedCopyOverlap, AByteChangedOnTheDriveAfterAReadAheadFileWasMadeDurableIsCaught) {
    for (const auto type : {TestVolumes::Volume::Type::ext4, TestVolumes::Volume::Type::exfat}) {
        SCOPED_TRACE(type == TestVolumes::Volume::Type::ext4 ? "ext4" : "exFAT");
        CopyBench b(type);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        for (int i = 0; i < 5; ++i) b.addFile(QString("S%1.JPG").arg(i), 300'000 + i, i + 1);
        std::mutex lock;
        bool changed = false;
        std::thread::id copying, readingItem2;  // the copying thread, and the one that read item 2 from the card
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            std::lock_guard l(lock);
            if (call == Call::readSource && item == 2) readingItem2 = std::this_thread::get_id();
            return 0;
        };
        f.onStep = [&](VerifiedCopy::Seam::Step& s) {
            if (s.point != Point::durable || s.item != 2 || changed) return;
            const int fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(s.fd)).constData(), O_RDWR);
            if (fd < 0) return;
            char x = 0;
            if (::pread(fd, &x, 1, 1000) == 1) {
                x = static_cast<char>(~x);
                changed = ::pwrite(fd, &x, 1, 1000) == 1 && ::fsync(fd) == 0;
            }
            ::close(fd);
        };
        const VerifiedCopy::Report r = b.run(
            [&](const VerifiedCopy::Progress&) {
                std::lock_guard l(lock);
                copying = std::this_thread::get_id();
                return true;
            },
            {}, &f);
        ASSERT_TRUE(changed);
        EXPECT_NE(readingItem2, std::thread::id());
        EXPECT_NE(readingItem2, copying);
        for (int i : {0, 1}) EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
        EXPECT_EQ(r.outcomes[2].result, VerifiedCopy::Result::failed("The copy of S2.JPG didn't match the card, so Veskar removed it."));
        EXPECT_EQ(r.stopCause->kind, K::mismatch);
        for (int i : {3, 4}) EXPECT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::notStarted) << i;
        for (int i = 2; i < 5; ++i) EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name))) << i;
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_TRUE(r.leftovers.isEmpty());
    }
}

// The read-ahead holds no more than its files and bytes: a file taken by the
// copy still counts until it is let go (written), a file the copy moved past
// is let go, and a file larger than the read-ahead takes, or empty, is left to
// the copy.
TEST(VerifiedCopyOverlap, TheReadAheadStaysWithinItsFilesAndBytes) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 8; ++i) b.addFile(QString("S%1.JPG").arg(i), i == 5 ? 0 : 1 * overlapMiB, i + 1);
    b.addFile("BIG.MP4", 9 * overlapMiB, 9);
    b.addFile("LAST.JPG", 1 * overlapMiB, 10);
    std::mutex lock;
    std::set<int> read;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        std::lock_guard l(lock);
        if (call == Call::readSource) read.insert(item);
        return 0;
    };
    VerifiedCopy::Seam::Install installed(f);
    auto readNow = [&] {
        // Long enough for a read-ahead that is not held back to read a file or two more.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard l(lock);
        return read;
    };
    // One thread reading ahead, and two reading at once: the same files, never more.
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads == 1 ? "one thread" : "two threads");
        {
            std::lock_guard l(lock);
            read.clear();
        }
        {
            SCOPED_TRACE("bytes");
            VerifiedCopy::ReadAhead ahead(b.plan, 64 * overlapMiB, 8, 2 * overlapMiB + overlapMiB / 2, threads);
            EXPECT_EQ(readNow(), (std::set<int>{0, 1}));
            auto first = ahead.take(0);
            ASSERT_TRUE(first);
            ASSERT_EQ(first->length, 1 * overlapMiB);
            QFile s0(b.card + "/DCIM/S0.JPG");
            ASSERT_TRUE(s0.open(QIODevice::ReadOnly));
            EXPECT_EQ(s0.readAll(), QByteArray(reinterpret_cast<const char*>(first->buffer->data()), 1 * overlapMiB));
            EXPECT_EQ(readNow(), (std::set<int>{0, 1}));  // item 0 is still held
            first.reset();
            EXPECT_EQ(readNow(), (std::set<int>{0, 1, 2}));
            // Moving past item 1 lets it go; items 3 and 4 fit then.
            auto third = ahead.take(2);
            ASSERT_TRUE(third);
            third.reset();
            EXPECT_EQ(readNow(), (std::set<int>{0, 1, 2, 3, 4}));
        }
        {
            SCOPED_TRACE("files");
            {
                std::lock_guard l(lock);
                read.clear();
            }
            VerifiedCopy::ReadAhead ahead(b.plan, 64 * overlapMiB, 3, 64 * overlapMiB, threads);
            EXPECT_EQ(readNow(), (std::set<int>{0, 1, 2}));
            EXPECT_TRUE(ahead.take(0));
            EXPECT_EQ(readNow(), (std::set<int>{0, 1, 2, 3}));
            // The empty file and the one larger than a read-ahead takes are the copy's own.
            EXPECT_FALSE(ahead.covers(5));
            EXPECT_FALSE(ahead.covers(8));
            EXPECT_FALSE(ahead.take(5));
            EXPECT_TRUE(ahead.take(6));
            EXPECT_TRUE(ahead.take(7));
            EXPECT_FALSE(ahead.take(8));
            auto last = ahead.take(9);
            ASSERT_TRUE(last);
            EXPECT_EQ(last->length, 1 * overlapMiB);
            EXPECT_FALSE(last->grew);
            EXPECT_EQ(last->error, 0);
            EXPECT_EQ(readNow().count(8), 0U);
        }
    }
}

namespace {

// Descriptors this process still holds on files or folders of the drive: an
// unnamed temporary file held open keeps its blocks.
QStringList openOnDrive(const QString& drive) {
    QStringList open;
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(drive + "/") || target == drive) open << target;
    }
    return open;
}

// Of a run of small files that stopped at `copied` (or did not stop): every
// file before it copied whole, it failed for `reason`, the rest not started
// and not named; nothing left on the drive. The copies are removed again.
void expectStoppedAt(const CopyBench& b, const VerifiedCopy::Report& r, int files, int copied, const char* reason) {
    for (int i = 0; i < files; ++i) {
        SCOPED_TRACE(i);
        const VerifiedCopy::Outcome& o = r.outcomes[i];
        if (i < copied) {
            EXPECT_EQ(o.result, VerifiedCopy::Result::copied());
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "");
            QFile::remove(b.target(o.item.name));
            continue;
        }
        if (i == copied) EXPECT_EQ(o.result, VerifiedCopy::Result::failed(reason));
        else EXPECT_EQ(o.result.kind, VerifiedCopy::Result::Case::notStarted);
        EXPECT_FALSE(QFile::exists(b.target(o.item.name)));
    }
    EXPECT_EQ(r.complete(), copied == files);
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty()) << r.leftovers.join(", ").toStdString();
    EXPECT_EQ(openOnDrive(b.drive), QStringList());
}

}  // namespace

// The unnamed temporary files of the next small files are made on a thread of
// their own, ahead of their copy. One made ahead is only ever its own file's:
// a run stopped while later ones are made leaves no name, no hidden copy and
// no descriptor on the drive; a file that could not be made ahead is made by
// its copy, which meets the failure itself when it fails there too.
TEST(VerifiedCopyOverlap, TemporaryFilesMadeAheadOfTheirCopy) {
    struct Case {
        const char* what;
        bool stopAtThird;      // the user stops the copy when it takes up the third file
        bool failAheadOnly;    // making the third file's temporary file fails off the copying thread only
        bool failEverywhere;   // and on the copying thread too
    };
    for (const Case& c : {Case{"stopped while later files are made ahead", true, false, false},
                          Case{"making one ahead fails", false, true, false},
                          Case{"making it fails for its copy too", false, false, true}}) {
        SCOPED_TRACE(c.what);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        for (int i = 0; i < 8; ++i) b.addFile(QString("S%1.JPG").arg(i), 300'000 + i, i + 1);
        std::mutex lock;
        std::condition_variable cond;
        std::thread::id copying;
        std::set<int> madeAhead;  // items whose temporary file was made off the copying thread
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            if (call != Call::create) return 0;
            std::lock_guard l(lock);
            const bool ahead = std::this_thread::get_id() != copying;
            if (ahead) madeAhead.insert(item);
            cond.notify_all();
            if (item == 2 && (c.failEverywhere || (c.failAheadOnly && ahead))) return EROFS;
            return 0;
        };
        const VerifiedCopy::Report r = b.run(
            [&](const VerifiedCopy::Progress& p) {
                std::unique_lock l(lock);
                copying = std::this_thread::get_id();
                // The first file is copied once the fourth's temporary file was made ahead.
                if (p.file == 1) {
                    EXPECT_TRUE(cond.wait_for(l, std::chrono::seconds(10), [&] { return madeAhead.contains(3); }));
                }
                if (!c.stopAtThird || p.file != 3) return true;
                // Stopped once files past the third were made ahead.
                EXPECT_TRUE(cond.wait_for(l, std::chrono::seconds(10), [&] { return madeAhead.contains(5); }));
                return false;
            },
            {}, &f);
        EXPECT_TRUE(madeAhead.contains(3));
        for (int i : {0, 1}) {
            EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "") << i;
        }
        if (c.failAheadOnly) {
            for (int i = 2; i < 8; ++i) {
                EXPECT_EQ(r.outcomes[i].result, VerifiedCopy::Result::copied()) << i;
                EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + r.outcomes[i].item.source, b.target(r.outcomes[i].item.name)), "")
                    << i;
            }
            EXPECT_TRUE(r.complete());
        } else {
            if (c.stopAtThird) {
                EXPECT_EQ(r.stopped, "You stopped the copy.");
                EXPECT_EQ(r.outcomes[2].result.kind, VerifiedCopy::Result::Case::notStarted);
            } else {
                EXPECT_EQ(r.outcomes[2].result, VerifiedCopy::Result::failed("Read-only file system"));
                EXPECT_EQ(r.stopped, "The copy stopped: Read-only file system");
            }
            for (int i = 3; i < 8; ++i) EXPECT_EQ(r.outcomes[i].result.kind, VerifiedCopy::Result::Case::notStarted) << i;
            for (int i = 2; i < 8; ++i) EXPECT_FALSE(QFile::exists(b.target(r.outcomes[i].item.name))) << i;
        }
        EXPECT_EQ(b.temporaries(), QStringList());
        EXPECT_TRUE(r.leftovers.isEmpty());
        EXPECT_EQ(openOnDrive(b.drive), QStringList());
    }
}

// A batch is made durable and read back while the batch before it is still
// being named, and its files are named after that batch's, in plan order. The
// batch before failing at its last name stops the copy there: the later batch,
// read back by then, gets no name at all. A file of the later batch failing
// its read-back meanwhile fails alone, after every file before it is named.
TEST(VerifiedCopyOverlap, ABatchIsReadBackWhileTheOneBeforeIsNamed) {
    struct Case {
        const char* what;
        Call call;       // fails for `item` with `error` (0: nothing fails)
        int item, error;
        int copied;      // the files before this one are copied, this one fails, the rest stay not started
        const char* reason;
    };
    const Case cases[] = {
        {"nothing fails", Call::name, 2, 0, 9, ""},
        {"the batch before fails its last name", Call::name, 2, EACCES, 2, "Permission denied"},
        {"the later batch fails a read-back", Call::readBack, 4, EIO, 4, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 9; ++i) b.addFile(QString("S%1.JPG").arg(i), 200'000 + i, i + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mutex lock;
        std::condition_variable cond;
        bool laterReadBack = false, seenWhileNaming = false;
        std::vector<int> named;
        TestFaults f;
        f.batched = true;
        f.onCall = [&](Call call, int item) {
            std::unique_lock l(lock);
            if (call == Call::readBack && item >= 3 && item < 6) {
                laterReadBack = true;
                cond.notify_all();
            }
            // The last name of the first batch (items 0 to 2) waits for the second batch's read-back.
            if (call == Call::name && item == 2) {
                seenWhileNaming = cond.wait_for(l, std::chrono::seconds(10), [&] { return laterReadBack; });
            }
            const int error = call == c.call && item == c.item ? c.error : 0;
            if (call == Call::name && error == 0) named.push_back(item);
            return error;
        };
        VerifiedCopy::Tuning t;
        t.batchFiles = 3;
        const VerifiedCopy::Report r = b.run({}, t, &f);
        EXPECT_TRUE(seenWhileNaming);
        std::vector<int> inOrder(static_cast<size_t>(c.copied));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        EXPECT_EQ(named, inOrder);
        expectStoppedAt(b, r, 9, c.copied, c.reason);
    }
}

namespace {

// What a copy did whose first read-back of one file waited for a later call.
struct HeldReadBack {
    VerifiedCopy::Report report;
    bool waited = false;       // the awaited call came while the read-back waited
    std::set<int> readBack;    // the files read back
    std::vector<int> named;    // the files named, in order
};

// Copies the bench's files in batches of `batchFiles`. The first read-back of
// file `held` waits (ten seconds at most) until `awaited` is asked for a file
// from `from` on; the read-back of file `failing` fails with `error` (0: none).
HeldReadBack copyHoldingReadBack(CopyBench& b, int batchFiles, int held, Call awaited, int from, int failing, int error) {
    HeldReadBack out;
    std::mutex lock;
    std::condition_variable cond;
    bool came = false;
    TestFaults f;
    f.batched = true;
    f.onCall = [&](Call call, int item) {
        std::unique_lock l(lock);
        if (call == awaited && item >= from) {
            came = true;
            cond.notify_all();
        }
        if (call == Call::readBack) {
            if (out.readBack.insert(item).second && item == held)
                out.waited = cond.wait_for(l, std::chrono::seconds(10), [&] { return came; });
            if (item == failing) return error;
        }
        if (call == Call::name) out.named.push_back(item);
        return 0;
    };
    VerifiedCopy::Tuning t;
    t.batchFiles = batchFiles;
    out.report = b.run({}, t, &f);
    return out;
}

struct HeldCase {
    const char* what;
    int item, error;  // the read-back of `item` fails with `error` (0: nothing fails)
    int copied;
    const char* reason;
};

}  // namespace

// A closed batch goes to its own thread at once, and the copying thread goes
// on with the next files while the batch before is still read back: the files
// of a third batch are written meanwhile. The batch that waits is made durable
// and read back only after the one before it is. When that one fails, the
// waiting batch is discarded without being read back and the files being
// copied are discarded too: none of them gets a name, all stay not started.
TEST(VerifiedCopyOverlap, TheNextFilesAreCopiedWhileABatchIsReadBack) {
    const HeldCase cases[] = {
        {"nothing fails", 1, 0, 9, ""},
        {"the first batch fails a read-back", 1, EIO, 1, "Work stopped responding (unplugged?)."},
        {"the waiting batch fails a read-back", 4, EIO, 4, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 9; ++i) b.addFile(QString("S%1.JPG").arg(i), 150'000 + i, i + 1);
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first batch (files 0 to 2) is read back only once a file of the third is being written.
        const HeldReadBack run = copyHoldingReadBack(b, 3, 1, Call::write, 6, c.item, c.error);
        EXPECT_TRUE(run.waited);
        // No file after a failed batch is read back.
        if (c.error != 0) {
            EXPECT_LT(*run.readBack.rbegin(), (c.item / 3 + 1) * 3);
        }
        expectStoppedAt(b, run.report, 9, c.copied, c.reason);
    }
}

// Batches of one file each: the next file is made durable while the one
// before it is still read back, so two read-backs may be in flight. The names
// still come in plan order, each after its own read-back; when the file before
// fails its read-back, the next, made durable meanwhile, gets no name.
TEST(VerifiedCopyOverlap, AOneFileBatchIsMadeDurableWhileTheOneBeforeIsReadBack) {
    const HeldCase cases[] = {
        {"nothing fails", 0, 0, 4, ""},
        {"the file before fails its read-back", 0, EIO, 0, "Work stopped responding (unplugged?)."},
        {"the file made durable meanwhile fails its read-back", 1, EIO, 1, "Work stopped responding (unplugged?)."},
    };
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    for (int i = 0; i < 4; ++i) b.addFile(QString("L%1.MOV").arg(i), 300'000 + i, i + 1);
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first file is read back only once the second has been made durable.
        const HeldReadBack run = copyHoldingReadBack(b, 1, 0, Call::sync, 1, c.item, c.error);
        EXPECT_TRUE(run.waited);
        std::vector<int> inOrder(static_cast<size_t>(c.copied));
        std::iota(inOrder.begin(), inOrder.end(), 0);
        EXPECT_EQ(run.named, inOrder);
        expectStoppedAt(b, run.report, 4, c.copied, c.reason);
    }
}
