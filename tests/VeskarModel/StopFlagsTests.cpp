#include "Harness.h"

#include <thread>

namespace {

struct Report {
    double at;  // seconds after the run started
    int64_t file;
    int64_t done;
    int64_t total;
    bool passes;
};

// Runs the reports through one throttle on a clock that says what each report says.
std::vector<bool> passed(const std::vector<Report>& reports) {
    double now = 0;
    ProgressThrottle throttle([&] { return Date::fromReference(1000 + now); });
    std::vector<bool> out;
    for (const Report& r : reports) {
        now = r.at;
        out.push_back(throttle.shouldReport(r.file, r.done, r.total));
    }
    return out;
}

std::vector<bool> expected(const std::vector<Report>& reports) {
    std::vector<bool> out;
    for (const Report& r : reports) out.push_back(r.passes);
    return out;
}

}  // namespace

TEST(ProgressThrottle, PassesTheFirstReportNewFilesFinishedFilesAndOnePerTenthOfASecond) {
    const std::vector<std::vector<Report>> runs{
        // The first report of a run, whatever its file and bytes.
        {{0, 7, 0, 100, true}},
        // Same file, unfinished: 0.05 s later is dropped, 0.11 s after the first passes.
        {{0, 1, 10, 100, true}, {0.05, 1, 20, 100, false}, {0.11, 1, 30, 100, true}},
        // All bytes done passes at once.
        {{0, 1, 10, 100, true}, {0.01, 1, 100, 100, true}},
        // A new file index passes at once.
        {{0, 4, 10, 100, true}, {0.001, 5, 0, 100, true}},
        // Dropped reports do not move the mark: every 0.04 s, passes at 0, 0.12, 0.24.
        {{0, 1, 1, 100, true},
         {0.04, 1, 2, 100, false},
         {0.08, 1, 3, 100, false},
         {0.12, 1, 4, 100, true},
         {0.16, 1, 5, 100, false},
         {0.20, 1, 6, 100, false},
         {0.24, 1, 7, 100, true}},
    };
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(passed(runs[i]), expected(runs[i])) << "run " << i;
}

// A clock that goes wrong (NaN) holds the reports back. One set back (by the
// user, or a time server's correction) counts afresh from the report that saw
// it: a long file's progress never waits for the clock to catch up again.
TEST(ProgressThrottle, AClockThatGoesWrongHoldsReportsBackAndOneSetBackCountsAfresh) {
    double now = 0;
    ProgressThrottle throttle([&] { return Date::fromReference(now); });
    EXPECT_TRUE(throttle.shouldReport(1, 0, 10));
    now = std::nan("");
    EXPECT_FALSE(throttle.shouldReport(1, 1, 10));
    now = -3600;  // an hour earlier than the last report passed
    EXPECT_TRUE(throttle.shouldReport(1, 2, 10));
    now = -3599.95;
    EXPECT_FALSE(throttle.shouldReport(1, 3, 10)) << "within a tenth of a second of the report that saw the clock go back";
    now = -3599.85;
    EXPECT_TRUE(throttle.shouldReport(1, 4, 10));
}

TEST(StopFlags, AKeyPutInOnOneThreadStopsTheJobLookingOnAnother) {
    StopFlags flags;
    std::atomic<bool> stopped = false;
    std::jthread worker([&] {
        while (!flags.shouldStop("CARD")) std::this_thread::yield();
        stopped = true;
    });
    EXPECT_FALSE(flags.shouldStop("OTHER"));
    flags.stop("CARD");
    worker.join();
    EXPECT_TRUE(stopped);
    flags.clear("CARD");
    EXPECT_TRUE(flags.keys().isEmpty());
}
