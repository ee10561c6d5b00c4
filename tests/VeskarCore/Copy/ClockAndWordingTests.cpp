/*
 * Pins down when the time-left estimate of a copy appears, refreshes and goes away, and the exact
 * sentences a copy ends with. The clock tests feed byte counts with made-up times through note()
 * and then read secondsLeft, shownAt and samples, so no test waits for real time. Each note()
 * builds on the samples before it, so the order of calls within a test matters. The wording tests
 * share no state with them.
 */
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Copy/SortDownloads.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using VerifiedCopy::CopyError;

namespace {
const CopyClock::Time wordingT0{};
CopyClock::Time wordingAt(double s) { return wordingT0 + std::chrono::duration_cast<CopyClock::Time::duration>(std::chrono::duration<double>(s)); }
}  // namespace

TEST(CopyClock, NeedsFiveSecondsOfSamplesThenRefreshesEveryTwo) {
    CopyClock c;
    for (int s = 0; s < 5; ++s) {
        c.note(s * 100, 10'000, wordingAt(s));
        EXPECT_FALSE(c.secondsLeft) << s;
    }
    c.note(500, 10'000, wordingAt(5));
    ASSERT_TRUE(c.secondsLeft);
    EXPECT_DOUBLE_EQ(*c.secondsLeft, 95.0);  // 9500 bytes at 100 per second

    c.note(700, 10'000, wordingAt(6.5));  // 1.5 s after the refresh: kept, not refreshed
    EXPECT_DOUBLE_EQ(*c.secondsLeft, 95.0);
    EXPECT_EQ(*c.shownAt, wordingAt(5));
    EXPECT_EQ(c.samples.size(), 7u);
    // Two seconds after the refresh at 5, so a new estimate is due.
    c.note(900, 10'000, wordingAt(7));
    EXPECT_EQ(*c.shownAt, wordingAt(7));
    // The rate runs from the oldest sample kept: 900 bytes in 7 s is about 128.6 per second, so
    // 9100 bytes take about 70.8 s. Measured from the last refresh it would be 200 per second and
    // 45.5 s.
    EXPECT_DOUBLE_EQ(*c.secondsLeft, 9100.0 / (900.0 / 7.0));

    // Nothing is left to copy, so the estimate goes at once, only 1 s after the last refresh, and
    // shownAt moves with it.
    c.note(10'000, 10'000, wordingAt(8));
    EXPECT_FALSE(c.secondsLeft);
    EXPECT_EQ(*c.shownAt, wordingAt(8));
}

TEST(CopyClock, StallsGoingBackwardsAndPreviews) {
    CopyClock c;
    c.note(0, 1000, wordingAt(0));
    c.note(100, 1000, wordingAt(10));
    ASSERT_TRUE(c.secondsLeft);
    for (int s = 12; s <= 50; s += 2) c.note(100, 1000, wordingAt(s));  // no movement for the whole window
    EXPECT_FALSE(c.secondsLeft);
    EXPECT_GE(c.samples.size(), 2u);
    // Only the oldest sample may be 30 s old or more; the second must be newer, here later than
    // 20.
    EXPECT_GE(std::chrono::duration<double>(wordingAt(50) - c.samples[1].first).count(), 0.0);
    EXPECT_LT(std::chrono::duration<double>(wordingAt(50) - c.samples[1].first).count(), 30.0);

    c.note(50, 1000, wordingAt(51));  // went back: starts afresh
    EXPECT_EQ(c.samples.size(), 1u);
    EXPECT_FALSE(c.secondsLeft);

    CopyClock old;
    old.note(0, 10, wordingAt(0));
    old.note(1, 10, wordingAt(1));
    // The sample at 1 is 99 s old by now, but without it there would be no pair to take a rate
    // from.
    old.note(2, 10, wordingAt(100));  // both older samples very old; at least two are kept
    EXPECT_EQ(old.samples.size(), 2u);
    EXPECT_EQ(old.samples[0].first, wordingAt(1));

    CopyClock p = CopyClock::preview(90);
    EXPECT_EQ(p.secondsLeft, 90.0);
    // A preview's figure has no samples behind it, so the first real note replaces it with no
    // estimate.
    p.note(10, 100, wordingAt(0));
    EXPECT_FALSE(p.secondsLeft);
}

TEST(CopyWording, StopTextsByKindAndPlan) {
    VerifiedCopy::Plan card;
    card.source = VerifiedCopy::CardSource{{.name = "A7S"}};
    card.target.name = "Work";
    VerifiedCopy::Plan computer = card;
    computer.source = VerifiedCopy::FolderSource{"Downloads", "/home/u/Downloads"};
    VerifiedCopy::Plan backup = card;
    backup.source = VerifiedCopy::BackupSource{.working = {.name = "Work"}};
    backup.target.name = "Vault";

    using K = CopyError::Kind;
    struct Case { const VerifiedCopy::Plan* plan; K kind; const char* text; };
    const Case cases[] = {
        {&card, K::cardGone, "The copy stopped: A7S was unplugged."},
        {&card, K::driveGone, "The copy stopped: Work was unplugged."},
        {&card, K::driveFull, "The copy stopped: Work is full."},
        {&card, K::mismatch, "The copy stopped: a copy didn't match the card, so Veskar removed it."},
        {&computer, K::mismatch, "The copy stopped: a copy didn't match the original, so Veskar removed it."},
        {&backup, K::mismatch, "The copy stopped: a copy didn't match Work, so Veskar removed it."},
        {&card, K::cardChanged, "The copy stopped: a file on the card changed since it was checked. Check the card again."},
        {&computer, K::cardChanged, "The copy stopped: a file in Downloads changed while it was being copied. Try again."},
        {&card, K::cardUnreadable, "The copy stopped: a file on A7S couldn't be read."},
        {&card, K::nameTaken, "The copy stopped: a file with the same name appeared in the folder. Veskar never overwrites."},
        {&card, K::nameBusy,
         "The copy stopped: another copy is putting a file with the same name into that folder. Copy again once it's done."},
        {&card, K::stopped, "You stopped the copy."},
        {&card, K::other, "The copy stopped: out of memory"},
    };
    // Each case passes the same detail text, which shows that only K::other puts it in the
    // sentence.
    for (const Case& c : cases) EXPECT_EQ(VerifiedCopy::stopText(*c.plan, c.kind, "out of memory"), c.text) << c.text;
    EXPECT_EQ(VerifiedCopy::systemText(EACCES), "Permission denied");
}

TEST(CopyWording, UnfinishedDownloadExtensions) {
    for (const char* e : {"crdownload", "download", "part", "partial", "opdownload", "tmp"})
        EXPECT_TRUE(SortDownloads::unfinished().contains(e)) << e;
    // The lookup is exact, so a caller that wants to ignore letter case has to lower the extension
    // first.
    EXPECT_FALSE(SortDownloads::unfinished().contains("CRDOWNLOAD"));
    EXPECT_EQ(SortDownloads::unfinished().size(), 6);
}
