// The day a form files from a card's groups still needing a place.
#include "VeskarCore/Checks/MediaDay.h"

#include <gtest/gtest.h>

namespace {

// The same number goes into both counts, so these groups hold nothing but files still needing a
// place. Fields not set here keep their defaults.
Check1Result::Group mediaDayGroup(const QString& day, int64_t red) {
    Check1Result::Group g;
    g.day = day;
    g.red = red;
    g.total = red;
    return g;
}

}  // namespace

TEST(MediaDay, TheMainDayIsTheOneWithTheMostFilesNeverAStray) {
    struct Case {
        const char* what;
        std::vector<Check1Result::Group> groups;
        const char* main;
    };
    // Files are summed per day before days are compared: 2026-12-28 wins with 2 + 2 = 4 over a
    // single group of 3. No groups gives an empty day.
    const Case cases[] = {
        {"no groups", {}, ""},
        {"one stray photo years before three clips",
         {mediaDayGroup("2008-06-01", 1), mediaDayGroup("2026-12-28", 3)}, "2026-12-28"},
        {"a day's groups add up", {mediaDayGroup("2026-12-27", 3), mediaDayGroup("2026-12-28", 2), mediaDayGroup("2026-12-28", 2)},
         "2026-12-28"},
        {"equal days: the earliest", {mediaDayGroup("2026-12-26", 2), mediaDayGroup("2026-12-27", 2)}, "2026-12-26"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaDay::main(c.groups), QString(c.main)) << c.what;
    }
}

TEST(MediaDay, TheRestNamesItsOneDayOrCountsTheDays) {
    const std::vector<Check1Result::Group> three{mediaDayGroup("2026-12-26", 2), mediaDayGroup("2026-12-27", 1),
                                                 mediaDayGroup("2026-12-28", 3)};
    // Two other days hold 2 + 1 = 3 files, so the day stays empty; it is filled in when just one
    // other day is left, as below.
    EXPECT_EQ(MediaDay::others(three, "2026-12-28"), (MediaDay::Rest{3, 2, {}}));
    EXPECT_EQ(MediaDay::others({three[1], three[2]}, "2026-12-28"), (MediaDay::Rest{1, 1, "2026-12-27"}));
    EXPECT_EQ(MediaDay::others({three[2]}, "2026-12-28"), (MediaDay::Rest{}));
}
