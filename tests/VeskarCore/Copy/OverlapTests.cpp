#include "CopyFixture.h"
#include "VeskarCore/Copy/Private/ReadAhead.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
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
    // What was read once the read-ahead is held back (it reads nothing more
    // until the copy takes or lets go of a file).
    auto readOnceHeld = [&](const VerifiedCopy::ReadAhead& ahead) {
        for (int look = 0; look < 30000 && !ahead.heldBack(); ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(ahead.heldBack());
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
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1}));
            auto first = ahead.take(0);
            ASSERT_TRUE(first);
            ASSERT_EQ(first->length, 1 * overlapMiB);
            QFile s0(b.card + "/DCIM/S0.JPG");
            ASSERT_TRUE(s0.open(QIODevice::ReadOnly));
            EXPECT_EQ(s0.readAll(), QByteArray(reinterpret_cast<const char*>(first->buffer->data()), 1 * overlapMiB));
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1}));  // item 0 is still held
            first.reset();
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1, 2}));
            // Moving past item 1 lets it go; items 3 and 4 fit then.
            auto third = ahead.take(2);
            ASSERT_TRUE(third);
            third.reset();
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1, 2, 3, 4}));
        }
        {
            SCOPED_TRACE("files");
            {
                std::lock_guard l(lock);
                read.clear();
            }
            VerifiedCopy::ReadAhead ahead(b.plan, 64 * overlapMiB, 3, 64 * overlapMiB, threads);
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1, 2}));
            EXPECT_TRUE(ahead.take(0));
            EXPECT_EQ(readOnceHeld(ahead), (std::set<int>{0, 1, 2, 3}));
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
            EXPECT_EQ(readOnceHeld(ahead).count(8), 0U);
        }
    }
}
