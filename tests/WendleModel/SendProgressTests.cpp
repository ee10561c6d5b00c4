/*
 * Checks the upload label and the bar fraction that SendProgress derives from a step's name, bytes
 * done and bytes total.
 */
#include "WendleModel/Sharing/SendProgress.h"

#include <gtest/gtest.h>

using wendle::SendProgress;

TEST(SendProgressTest, WordsTheStepAndItsMegabytes) {
    struct Case {
        qint64 done, total;
        const char* text;
    };
    // A megabyte is 1,000,000 bytes. Below ten of them one rounded decimal shows, so 9,999,999
    // reads 10.0; from ten on the fraction is cut, so 99,999,999,999 reads 99999, not 100000.
    const Case cases[] = {
        {0, 0, "Uploading\u2026"},
        {5, 0, "Uploading\u2026"},
        {1'500'000, 24'000'000, "Uploading \u00B7 1.5 of 24 MB"},
        {9'999'999, 10'000'000, "Uploading \u00B7 10.0 of 10 MB"},
        {0, 999, "Uploading \u00B7 0.0 of 0.0 MB"},
        {12'345'678, 99'999'999'999, "Uploading \u00B7 12 of 99999 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendProgress({"Uploading", c.done, c.total}).text(), QString::fromUtf8(c.text))
            << c.done << " of " << c.total;
}

TEST(SendProgressTest, FractionIsCappedAndZeroWithoutACount) {
    EXPECT_EQ(SendProgress({"Uploading", 7, 0}).fraction(), 0.0);
    // A negative total counts as no total, like zero.
    EXPECT_EQ(SendProgress({"Uploading", 7, -3}).fraction(), 0.0);
    EXPECT_DOUBLE_EQ(SendProgress({"Uploading", 1, 4}).fraction(), 0.25);
    // 9 / 4 would be 2.25.
    EXPECT_EQ(SendProgress({"Uploading", 9, 4}).fraction(), 1.0);
}
