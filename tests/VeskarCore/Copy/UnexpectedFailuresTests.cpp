#include "CopyFixture.h"

#include <atomic>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>

// Failures that are not the copy's own: an exception of another kind, and
// threads the system will not start.

namespace {
constexpr int64_t mib = 1 << 20;
}

// A failure that is not one of the copy's own (the system refusing a thread,
// say) fails that file and stops the run like any other, wherever it comes:
// while the file streams or is read ahead, while it is made durable and read
// back, or at its naming. The run still returns its report, the files before
// it stay copied, its hidden copy goes and its names are let go.
TEST(VerifiedCopyUnexpected, AFailureThatIsNotACopyErrorStopsTheRunWithItsReport) {
    using Type = TestVolumes::Volume::Type;
    struct Case {
        const char* where;
        VerifiedCopy::Seam::Point point;
        bool batched;
        int64_t size;  // of the file that fails: 12 MiB streams, 2 MiB is read ahead in batches
    };
    const Case cases[] = {
        {"streaming, one by one", VerifiedCopy::Seam::Point::chunk, false, 12 * mib},
        {"streaming, the file before it being finished", VerifiedCopy::Seam::Point::chunk, true, 12 * mib},
        {"read ahead", VerifiedCopy::Seam::Point::chunk, true, 2 * mib},
        {"made durable, one by one", VerifiedCopy::Seam::Point::durable, false, 2 * mib},
        {"made durable, in a batch", VerifiedCopy::Seam::Point::durable, true, 2 * mib},
        {"named, one by one", VerifiedCopy::Seam::Point::verified, false, 2 * mib},
        {"named, in a batch", VerifiedCopy::Seam::Point::verified, true, 2 * mib},
    };
    for (const auto type : {Type::ext4, Type::exfat}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type == Type::ext4 ? "ext4, " : "exFAT, ") + c.where);
            CopyBench b(type);
            if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
            b.addFile("A.MP4", 1000, 1);
            b.addFile("B.MP4", c.size, 2);
            b.addFile("C.MP4", 1000, 3);
            TestFaults f;
            f.batched = c.batched;
            f.onStep = [&c](VerifiedCopy::Seam::Step& step) {
                const int64_t at = c.point == VerifiedCopy::Seam::Point::durable ? c.size : 0;
                if (step.point == c.point && step.item == 1 && step.offset == at)
                    throw std::runtime_error("Resource temporarily unavailable");
            };
            std::optional<VerifiedCopy::Report> r;
            EXPECT_NO_THROW(r = b.run(f));
            if (!r) continue;
            EXPECT_EQ(r->outcomes[0].result, VerifiedCopy::Result::copied());
            EXPECT_EQ(r->outcomes[1].result, VerifiedCopy::Result::failed("Resource temporarily unavailable"));
            EXPECT_EQ(r->outcomes[2].result.kind, VerifiedCopy::Result::Case::notStarted);
            EXPECT_EQ(r->stopped, "The copy stopped: Resource temporarily unavailable");
            EXPECT_TRUE(QFile::exists(b.target("A.MP4")));
            EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
            EXPECT_EQ(b.temporaries(), QStringList());
            EXPECT_TRUE(r->leftovers.isEmpty());
            // Its names are free again for the next copy.
            const QString key = VerifiedCopy::InFlight::key(b.drive + "/2025/Shoot/Cam/B.MP4");
            EXPECT_TRUE(VerifiedCopy::InFlight::shared().claim(key));
            VerifiedCopy::InFlight::shared().release({key});
        }
    }
}

// A thread the system will not start (its limit of threads reached) fails
// the file it was for, never hangs the copy on the threads started before it:
// the stream's writer, or the second reader of a read-back; and it says so,
// for the read-back that runs during the write too.
TEST(VerifiedCopyUnexpected, AThreadTheSystemWillNotStartFailsTheFileWithoutAHang) {
    using VerifiedCopy::Seam::Call;
    struct Case {
        const char* which;
        int64_t size;
        int start;  // the file's thread starts counted from 1: the read-back during the write if
                    // any, two readers, the writer, then the read-back's readers
        std::optional<int64_t> piece;
    };
    const Case cases[] = {
        {"the stream's writer, its readers ahead of it", 100 * mib, 3, std::nullopt},
        {"the read-back's second reader, its first ahead of it", 40 * mib, 5, std::nullopt},
        {"the read-back during the write", 12 * mib, 1, 4 * mib},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        CopyBench b(TestVolumes::Volume::Type::ext4, 160, 160);
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 1000, 1);
        b.addFile("B.MP4", c.size, 2);
        TestFaults f;
        std::atomic<int> starts{0};
        f.onCall = [&](Call call, int item) { return call == Call::startThread && item == 1 && ++starts == c.start ? EAGAIN : 0; };
        VerifiedCopy::Tuning tuning;
        tuning.piece = c.piece;
        const VerifiedCopy::Report r = b.run({}, tuning, &f);
        EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
        EXPECT_EQ(r.outcomes[1].result, VerifiedCopy::Result::failed("Resource temporarily unavailable"));
        EXPECT_EQ(r.stopped, "The copy stopped: Resource temporarily unavailable");
        EXPECT_FALSE(QFile::exists(b.target("B.MP4")));
        EXPECT_EQ(b.temporaries(), QStringList());
    }
}

// The threads a run starts beside the copying one are a help, not a need:
// where the system will not start one (a batch's own, a helper proving it, a
// writer or reader of small files read ahead, the maker of their temporary
// files), the work is done on the threads at hand and the copy goes through.
TEST(VerifiedCopyUnexpected, ACopyGoesThroughOnTheThreadsTheSystemGives) {
    using VerifiedCopy::Seam::Call;
    struct Case {
        const char* which;
        int item;   // the item the thread is started for: the batch's first, or none (-1) for the run's own
        int start;  // counted from 1; the batch's: its own, then its helpers'; the run's:
                    // three writers, two readers, one maker
    };
    const Case cases[] = {
        {"the batch's own thread", 0, 1},
        {"a helper proving the batch", 0, 2},
        {"the second writer of files read ahead", -1, 2},
        {"the second reader ahead", -1, 5},
        {"the maker of temporary files", -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        CopyBench b;
        if (!b.skip.isEmpty()) GTEST_SKIP() << b.skip;
        b.addFile("A.MP4", 1000, 1);
        b.addFile("B.MP4", 2 * mib, 2);
        b.addFile("C.MP4", 1000, 3);
        TestFaults f;
        f.batched = true;
        std::atomic<int> starts{0};
        f.onCall = [&](Call call, int item) {
            return call == Call::startThread && item == c.item && ++starts == c.start ? EAGAIN : 0;
        };
        std::optional<VerifiedCopy::Report> r;
        EXPECT_NO_THROW(r = b.run(f));
        if (!r) continue;
        EXPECT_GE(starts.load(), c.start);
        EXPECT_EQ(r->stopped, std::nullopt);
        for (const VerifiedCopy::Outcome& o : r->outcomes) {
            EXPECT_EQ(o.result, VerifiedCopy::Result::copied()) << o.item.name.toStdString();
            EXPECT_EQ(CopyBench::sameBytes(b.card + "/" + o.item.source, b.target(o.item.name)), QString());
        }
    }
}
