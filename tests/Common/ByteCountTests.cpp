/*
 * Checks the text ByteCount::fileStyle gives for a number of bytes, first through a table in US
 * English and then with two counts in German. The locale is passed in, so the machine's own
 * settings play no part.
 */
#include "Common/ByteCount.h"

#include <gtest/gtest.h>

#include <limits>

// Decimals grow with the unit: none for kB, one for MB, two from GB up. 1'005'000'000 must give
// 1.01, although the double nearest to 1.005 lies just below it.
TEST(ByteCount, FileStyleDigitsPerUnitAndRounding) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 kB"},
        {1'499, "1 kB"},
        {1'500, "2 kB"},           // kB: whole numbers, halves up
        {999'499, "999 kB"},
        {999'500, "1 MB"},         // rounds to 1,000 kB: next unit
        {1'150'000, "1.2 MB"},     // exact decimal rounding, not binary
        {1'249'999, "1.2 MB"},
        {12'000'000, "12 MB"},     // trailing zero dropped
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {1'005'000'000, "1.01 GB"},
        {1'999'999'999'999, "2 TB"},
        {2'000'000'000'000, "2 TB"},
        {2'000'000'000'001, "2 TB"},
        {16'200'000'000'000'000, "16.2 PB"},
        {std::numeric_limits<int64_t>::max(), "9.22 EB"},
        {-1'500'000'000, "-1.5 GB"},
        {std::numeric_limits<int64_t>::min(), "-9.22 EB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ByteCount::fileStyle(c.bytes, english), QString::fromUtf8(c.text)) << c.bytes;
    }
}

TEST(ByteCount, FollowsTheLocalesDecimalPoint) {
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ByteCount::fileStyle(1'234'567'890, german), "1,23 GB");
    // Dropped zeros must take the decimal comma with them.
    EXPECT_EQ(ByteCount::fileStyle(2'000'000'000'000, german), "2 TB");
}
