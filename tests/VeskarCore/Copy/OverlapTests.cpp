#include "CopyFixture.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <condition_variable>
#include <unistd.h>

// The steps of one large file that run at the same time in a normal run: the
// card read several chunks ahead, the read-back of what is durable while the
// rest is written. What each guarantees stays: a copy is named only when what
// the drive holds was read back equal, and a failure leaves no named copy.

using namespace VerifiedCopy;
using K = CopyError::Kind;
using Seam::Call;
using Seam::Point;

namespace {
constexpr int64_t MiB = 1 << 20;
}

// The card pulled while two of its reads are in flight: the file fails as
// unplugged, its partial copy is removed, nothing gets its name.
TEST(VerifiedCopyOverlap, ACardPulledWithTwoReadsInFlightFailsTheFileCleanly) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    b.addFile("A.MP4", 1 * MiB, 1);
    b.addFile("B.MP4", 60 * MiB, 2);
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
    const Report r = b.run({}, {}, &f);
    ASSERT_TRUE(pulled);
    EXPECT_GE(mostInFlight, 2);
    EXPECT_EQ(r.outcomes[0].result, Result::copied());
    ASSERT_EQ(r.outcomes[1].result.kind, Result::Case::failed);
    EXPECT_EQ(r.outcomes[1].result.error->kind, K::cardGone);
    EXPECT_EQ(r.stopped, "The copy stopped: A7S was unplugged.");
    EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
    EXPECT_EQ(b.temporaries(), QStringList());
    EXPECT_TRUE(r.leftovers.isEmpty());
    EXPECT_TRUE(QFile::exists(b.target("A.MP4")));
}

namespace {

// Writes past memory from the first byte, in durable pieces of 8 MiB read back while the rest is written.
Tuning directPieces() {
    Tuning t;
    t.directFrom = 0;
    t.piece = 8 * MiB;
    return t;
}

}  // namespace

// Written past memory, every size (whole blocks, a short last chunk, a file
// smaller than a block) ends byte for byte under its name, each piece made
// durable while the next is written.
TEST(VerifiedCopyOverlap, DirectWritesInPiecesCopyEverySize) {
    CopyBench b;
    if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
    const int64_t sizes[] = {100, 8 * MiB, 8 * MiB + 1, 20 * MiB + 3};
    for (int i = 0; i < 4; ++i) b.addFile(QString("D%1.MP4").arg(i), sizes[i], i + 1);
    std::mutex lock;
    std::map<int, std::vector<int64_t>> durable;
    TestFaults f;
    f.batched = true;
    f.onStep = [&](Seam::Step& s) {
        std::lock_guard l(lock);
        if (s.point == Point::durable) durable[s.item].push_back(s.offset);
    };
    const Report r = b.run({}, directPieces(), &f);
    ASSERT_TRUE(r.complete()) << r.stopped.value_or("").toStdString();
    for (int i = 0; i < 4; ++i) {
        const Outcome& o = r.outcomes[i];
        EXPECT_EQ(o.result, Result::copied()) << i;
        EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), "") << i;
        EXPECT_EQ(o.readBack, ReadBackWay::fromDevice) << i;
    }
    EXPECT_EQ(durable[3], (std::vector<int64_t>{8 * MiB, 16 * MiB, sizes[3]}));
    EXPECT_EQ(b.temporaries(), QStringList());
}

// A byte changed on the drive after it was written past memory and made
// durable, before it is read back: in a piece read back while the rest is
// still written, and in the short last chunk read back at the finish. The
// copy is removed and never named.
TEST(VerifiedCopyOverlap, AByteChangedAfterADurableDirectWriteIsCaught) {
    constexpr int64_t size = 20 * MiB + 3;
    struct Case {
        const char* where;
        int64_t durableAt;  // the durable point at which the byte is changed
        int64_t byte;
    };
    for (const Case& c : {Case{"a piece read back during the write", 8 * MiB, 4096},
                          Case{"the last chunk, read back at the finish", size, size - 2}}) {
        SCOPED_TRACE(c.where);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", size, 1);
        bool changed = false;
        TestFaults f;
        f.onStep = [&](Seam::Step& s) {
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
        const Report r = b.run({}, directPieces(), &f);
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.outcomes[0].result, Result::failed("The copy of A.MP4 didn't match the card, so Veskar removed it."));
        EXPECT_EQ(r.stopCause->kind, K::mismatch);
        EXPECT_FALSE(QFile::exists(b.target("A.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}
