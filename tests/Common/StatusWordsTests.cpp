/*
 * Pins the exact wording of the status texts: durations, lists, counts, sizes, progress lines and
 * dates. Most tests run a table of inputs against expected text and print the failing case. The
 * expected words are mostly English and some helpers follow the default locale, so a locale set in
 * one test must not carry over to the next.
 */
#include "Common/StatusWords.h"
#include "Support/WordingTest.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

using StatusWords = WordingTest;

// Seconds round to the nearest minute, halves up, before hours are split off: 89 s is 1.48 min and
// gives 1, 90 s gives 2, and 3570 s is 59.5 min, which becomes 60 and so "1 h" rather than "60
// min". Below 30 s, negative and NaN all give "under a minute". Hours are not turned into days, so
// 90000 s stays 25 h.
TEST_F(StatusWords, RoughDurations) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "under a minute"},       {-5, "under a minute"},          {29, "under a minute"},
        {29.99, "under a minute"},   {30, "about 1 min"},             {89, "about 1 min"},
        {90, "about 2 min"},         {3540, "about 59 min"},          {3570, "about 1 h"},
        {3599, "about 1 h"},         {3630, "about 1 h 1 min"},       {7170, "about 2 h"},
        {90000, "about 25 h"},       {-3600, "under a minute"},       {std::nan(""), "under a minute"},
    };
    for (const auto& c : cases) EXPECT_EQ(Summary::duration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    EXPECT_EQ(Summary::left(300), "about 5 min left");
    EXPECT_EQ(Summary::left(10), "under a minute left");
    // Never stops the program, whatever it is given.
    EXPECT_FALSE(Summary::duration(std::numeric_limits<double>::infinity()).isEmpty());
    EXPECT_EQ(Summary::duration(-std::numeric_limits<double>::infinity()), "under a minute");
}

TEST_F(StatusWords, ListsAndCounts) {
    EXPECT_EQ(Summary::list({}), "");
    // An empty item gives the same text as no items.
    EXPECT_EQ(Summary::list({""}), "");
    EXPECT_EQ(Summary::list({"A"}), "A");
    EXPECT_EQ(Summary::list({"A", "B"}), "A and B");
    EXPECT_EQ(Summary::list({"A", "B", "C"}), "A, B and C");
    EXPECT_EQ(Summary::list({"A", "B", "C", "D"}), "A, B, C and D");

    EXPECT_EQ(Summary::counted(0, "file"), "0 files");
    EXPECT_EQ(Summary::counted(1, "file"), "1 file");
    EXPECT_EQ(Summary::counted(2, "file"), "2 files");
    // Only exactly 1 takes the singular; 0 and negative counts take the plural.
    EXPECT_EQ(Summary::counted(-1, "file"), "-1 files");
    EXPECT_EQ(Summary::counted(12345, "project"), "12345 projects");
    EXPECT_EQ(Summary::counted(1, "more camera", "more cameras"), "1 more camera");
    EXPECT_EQ(Summary::plural(3, "it doesn't", "they don't"), "they don't");
    EXPECT_EQ(Summary::plural(1, "isn't", "aren't"), "isn't");

    EXPECT_EQ(Summary::grouped(1234), "1,234");
    EXPECT_EQ(Summary::grouped(1), "1");
    // Unlike grouped(), number() puts no separators between the digits.
    EXPECT_EQ(Summary::number(-1234567), "-1234567");

    EXPECT_EQ(Summary::upperFirst("waiting for Backup A"), "Waiting for Backup A");
    EXPECT_EQ(Summary::lowerFirst("Safe to format"), "safe to format");
    EXPECT_EQ(Summary::lowerFirst(""), "");
    // The first letter takes two bytes in UTF-8, so the change has to work on characters, not
    // bytes. The same letter at the end stays lower case.
    EXPECT_EQ(Summary::upperFirst(QString::fromUtf8("\xC3\xA9t\xC3\xA9")), QString::fromUtf8("\xC3\x89t\xC3\xA9"));
}

TEST_F(StatusWords, BytesAndPercentFull) {
    // Units are powers of 1000, not 1024.
    EXPECT_EQ(Summary::bytes(100000000), "100 MB");
    EXPECT_EQ(Summary::bytes(1200000000), "1.2 GB");
    EXPECT_EQ(Summary::bytes(1), "1 byte");
    EXPECT_EQ(Summary::bytes(0), "0 bytes");

    // The used share is rounded to a whole percent: 333 free of 1000 leaves 66.7, so 67, and 995
    // free leaves 0.5, so 1. A zero or negative capacity gives 0 instead of a division. More free
    // than capacity is not clamped: 2000 of 1000 gives -100.
    const struct {
        int64_t free, capacity, percent;
    } cases[] = {
        {0, 0, 0},      {5, -1, 0},        {0, 1000, 100},    {333, 1000, 67},  {1000, 1000, 0},
        {995, 1000, 1}, {994, 1000, 1},    {996, 1000, 0},    {2000, 1000, -100}, {500, 1000, 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summary::percentFull(c.free, c.capacity), c.percent) << c.free << " of " << c.capacity;
    }
    // A free figure far above the capacity stays a (very) negative number.
    EXPECT_LT(Summary::percentFull(std::numeric_limits<int64_t>::max(), 1), 0);
}

// The time left is elapsed time scaled by the bytes still to do: 57 s for 1.2 GB leaves 3.8 GB,
// about 180 s, so 3 min. Both limits are inclusive, and one byte or 0.1 s less drops the estimate.
// It is also dropped once the bytes done reach the total, while a total of zero or less drops the
// sizes too.
TEST_F(StatusWords, CheckingProgressShowsTimeLeftOnlyFrom256MiBAndTenSeconds) {
    const Date start = local(2024, 5, 3, 10);
    constexpr int64_t mib256 = 268435456;
    const struct {
        int64_t done, total, bytesDone, bytesTotal;
        double elapsed;
        const char* line;
    } cases[] = {
        {12, 340, 1200000000, 5000000000, 57, "12 of 340 · 1.2 GB of 5 GB · about 3 min left"},
        {3, 7, 0, 0, 100, "3 of 7"},
        {3, 7, 5, -1, 100, "3 of 7"},
        {0, 0, 0, 0, 0, "0 of 0"},
        {1, 2, mib256 - 1, 2 * mib256, 100, "1 of 2 · 268.4 MB of 536.9 MB"},
        {1, 2, mib256, 2 * mib256, 10, "1 of 2 · 268.4 MB of 536.9 MB · under a minute left"},
        {1, 2, mib256, 2 * mib256, 9.9, "1 of 2 · 268.4 MB of 536.9 MB"},
        {1, 2, mib256, 13 * mib256, 10, "1 of 2 · 268.4 MB of 3.49 GB · about 2 min left"},
        {2, 2, 2 * mib256, 2 * mib256, 100, "2 of 2 · 536.9 MB of 536.9 MB"},
        {2, 2, 3 * mib256, 2 * mib256, 100, "2 of 2 · 805.3 MB of 536.9 MB"},
    };
    for (const auto& c : cases) {
        // The current time is passed in as start plus elapsed, so the result does not depend on
        // the real clock.
        EXPECT_EQ(Summary::checkingProgress(c.done, c.total, c.bytesDone, c.bytesTotal, start,
                                            start.addingSeconds(c.elapsed)),
                  QString::fromUtf8(c.line))
            << c.line;
    }
}

TEST_F(StatusWords, DatesInTheSharedFormats) {
    const Date tuesday = local(2026, 2, 3, 14, 5);
    EXPECT_EQ(Summary::asOf(tuesday), "as of Tue 3 Feb");
    EXPECT_EQ(Summary::dayAndDate(tuesday), "Tue 3 Feb");
    EXPECT_EQ(Summary::timeOfDay(tuesday), "14:05");
    EXPECT_EQ(Summary::timeOfDay(local(2026, 2, 3, 9, 7)), "09:07");
    EXPECT_EQ(Summary::shortDate(tuesday), "3 Feb");

    // Calendar days, not 24-hour spans.
    const Date now = local(2026, 3, 1, 0, 30);
    EXPECT_EQ(Summary::dayWord(local(2026, 3, 1, 0, 0), now), "today");
    EXPECT_EQ(Summary::dayWord(local(2026, 3, 1, 23, 59), now), "today");
    // This is 23.5 hours before now and the next case 24 hours 31 minutes, but what decides is the
    // date: one day back is "yesterday", two days back is written out.
    EXPECT_EQ(Summary::dayWord(local(2026, 2, 28, 1, 0), now), "yesterday");
    EXPECT_EQ(Summary::dayWord(local(2026, 2, 27, 23, 59), now), "27 Feb");
    EXPECT_EQ(Summary::dayWord(local(2026, 3, 2, 12, 0), now), "2 Mar");
    // The same day and month a year earlier is not "today", and the year is not shown.
    EXPECT_EQ(Summary::dayWord(local(2025, 3, 1, 12, 0), now), "1 Mar");
}

TEST_F(StatusWords, DayKeys) {
    EXPECT_EQ(Summary::dayText("2024-05-03"), "3 May");
    EXPECT_EQ(Summary::dayText("2024-12-25"), "25 Dec");
    // Text that is not a real day in year-month-day form comes back unchanged, including a
    // well-formed key for a day that does not exist, such as 30 February.
    for (const char* notADay : {"2024-13-40", "2024-02-30", "", "yesterday", "2024-05-03 10:00", "03-05-2024"}) {
        EXPECT_EQ(Summary::dayText(notADay), notADay);
    }
}

// Unreadable keys are skipped, and the earliest and latest of the rest form the range, whatever
// their order. Days missing in between do not matter. A month or year shared by both ends is
// written once, at the end.
TEST_F(StatusWords, DayRanges) {
    const struct {
        QStringList keys;
        const char* range;
    } cases[] = {
        {{}, ""},
        {{"2024-13-40"}, ""},
        {{"2024-05-03"}, "3 May 2024"},
        {{"2024-05-03", "2024-05-03"}, "3 May 2024"},
        {{"2024-05-05", "2024-05-03"}, "3 – 5 May 2024"},
        {{"2024-05-04", "2024-05-05", "2024-05-03", "junk"}, "3 – 5 May 2024"},
        {{"2024-05-02", "2024-04-28"}, "28 Apr – 2 May 2024"},
        {{"2024-01-02", "2023-12-30"}, "30 Dec 2023 – 2 Jan 2024"},
        {{"2023-05-03", "2024-05-03"}, "3 May 2023 – 3 May 2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(Summary::dayRange(c.keys), QString::fromUtf8(c.range)) << c.range;

    // English month names whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Summary::dayRange({"2024-05-03", "2024-03-01"}), QString::fromUtf8("1 Mar – 3 May 2024"));
    // Unlike dayRange(), dayText() takes its month names from the default locale, here German.
    EXPECT_EQ(Summary::dayText("2024-03-01"), QString::fromUtf8("1 März"));
}

// Up to three different days are listed without a year; four become a range with one. Repeats are
// dropped before counting, so four keys naming two days are still listed. An unreadable key is
// kept as it stands, unlike in dayRange(), and here comes after the date although it was given
// first.
TEST_F(StatusWords, DaysListedOrAsARange) {
    const struct {
        QStringList keys;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"2024-05-03", "2024-05-03"}, "3 May"},
        {{"2024-05-05", "2024-05-03"}, "3 May and 5 May"},
        {{"2024-05-05", "2024-05-03", "2024-05-04"}, "3 May, 4 May and 5 May"},
        {{"2024-05-05", "2024-05-03", "2024-05-04", "2024-05-06"}, "3 – 6 May 2024"},
        {{"2024-05-05", "2024-05-03", "2024-05-05", "2024-05-03"}, "3 May and 5 May"},
        {{"junk", "2024-05-03"}, "3 May and junk"},
    };
    for (const auto& c : cases) EXPECT_EQ(Summary::daysText(c.keys), QString::fromUtf8(c.text)) << c.text;
}

}  // namespace
