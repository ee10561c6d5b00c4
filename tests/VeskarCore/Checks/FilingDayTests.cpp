/*
 * A table of cases checks which day a card's media is filed under, given the shoot's days, the
 * card's check result, the state of the camera clock and the day of the offload. Each row is
 * turned into a set of facts whose clock and group answers are callbacks, so the test also sees
 * whether the decision asked for the groups at all. Times are built in a fixed time zone, which
 * has to be in force before any capture time is made.
 */
#include "Check1Fixture.h"
#include "VeskarCore/Checks/FilingDay.h"
#include "VeskarCore/Drives/DrivesTestSupport.h"

#include <ctime>

namespace {

// A homeless group of one file shot at `time` on `day` (its own day).
Check1Result::Group groupShotAt(const char* day, const char* time, std::vector<Check1Result::File>& files) {
    // The file goes into the caller's list and the group refers to it by path alone, so the
    // capture time can be found only if that same list ends up in the check result. The time is
    // local: its hour depends on the zone set by the test.
    Check1Result::File f;
    f.path = QStringLiteral("DCIM/%1T%2.MP4").arg(QString::fromLatin1(day), QString::fromLatin1(time));
    f.capture = localTime(day, time);
    f.day = QString::fromLatin1(day);
    files.push_back(f);
    Check1Result::Group g;
    g.day = f.day;
    g.kind = MediaKind::video;
    g.files = {f.path};
    return g;
}

struct Shot {
    const char* day;
    const char* time;
};

// The rows fill these fields by position, so a new field belongs at the end, with a default, or
// the existing rows shift. Rows that stop early expect no look at the files and no known offload
// day.
struct FilingCase {
    const char* what;
    QString media;
    bool sameDay = false;
    bool carriedOn = false;
    std::optional<QString> first;
    std::vector<QString> known;
    bool clockWrong = false;
    std::optional<std::vector<Shot>> homeless;  // nothing: the card has no check result
    std::optional<QString> expected;
    bool looksAtFiles = false;
    QString offload;  // the day the card is offloaded; empty when not known
};

}  // namespace

TEST(FilingDay, DecidesTheDayFromTheShootAndTheCard) {
    // Berlin: a zone with summer time, so local hours are not UTC hours.
    ScopedEnvironment tz("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so the changed variable has to be taken over
    // before local times are computed.
    tzset();
    // In Berlin's summer time this is 23:30 UTC on the day before; an hour read as UTC would not
    // count as early morning.
    const std::vector<Shot> at0130 = {{"2024-05-02", "01:30"}};
    // For another shoot, material from before six goes to the day before if that day is one of the
    // shoot's: 05:59 on 2 May gives 1 May, 06:00 stays on 2 May. A shoot carried on takes the day
    // before by the calendar, so 1 March 2024 gives 29 February. Text that is no date must not be
    // counted back, even when the shoot lists "2024-13-39". With a wrong clock, a same-day shoot
    // gives its first day and another shoot the offload's day, or the media day if that is not
    // known.
    const std::vector<FilingCase> cases = {
        {"late end of yesterday's shoot", "2024-05-02", false, false, "2024-04-30", {"2024-05-01"}, false, at0130,
         "2024-05-01", true},
        {"started in the morning", "2024-05-02", false, false, "2024-04-30", {"2024-05-01"}, false,
         std::vector<Shot>{{"2024-05-02", "07:00"}}, "2024-05-02", true},
        {"a minute before six", "2024-05-02", false, false, std::nullopt, {"2024-05-01"}, false,
         std::vector<Shot>{{"2024-05-02", "05:59"}}, "2024-05-01", true},
        {"six o'clock sharp", "2024-05-02", false, false, std::nullopt, {"2024-05-01"}, false,
         std::vector<Shot>{{"2024-05-02", "06:00"}}, "2024-05-02", true},
        {"the day before is the shoot's first day", "2024-05-02", false, false, "2024-05-01", {}, false, at0130,
         "2024-05-01", true},
        {"the day before is not the shoot's", "2024-05-02", false, false, "2024-04-20", {"2024-04-21"}, false,
         at0130, "2024-05-02", false},
        {"no check result for the card", "2024-05-02", false, false, std::nullopt, {"2024-05-01"}, false,
         std::nullopt, "2024-05-02", false},
        {"only the first homeless group of the media day counts", "2024-05-02", false, false, std::nullopt,
         {"2024-05-01"}, false,
         std::vector<Shot>{{"2024-05-03", "01:00"}, {"2024-05-02", "07:00"}, {"2024-05-02", "01:00"}},
         "2024-05-02", true},
        {"no homeless group of the media day", "2024-05-02", false, false, std::nullopt, {"2024-05-01"}, false,
         std::vector<Shot>{{"2024-05-03", "01:00"}}, "2024-05-02", true},
        {"no media day, another shoot", "", false, false, "2024-05-01", {"2024-05-01"}, false, at0130, std::nullopt},
        {"no media day, a same-day shoot", "", true, false, "2024-05-01", {}, false, at0130, "2024-05-01"},
        {"no media day, a same-day shoot without a first day", "", true, false, std::nullopt, {}, false, at0130,
         std::nullopt},
        {"carried on across a leap day", "2024-03-01", true, true, "2024-02-27", {}, false, at0130, "2024-02-29"},
        {"carried on across new year", "2025-01-01", true, true, std::nullopt, {}, true, at0130, "2024-12-31"},
        {"same-day shoot, the clock looks wrong", "2024-05-02", true, false, "2024-04-30", {}, true, at0130,
         "2024-04-30"},
        {"same-day shoot, the clock looks right", "2024-05-02", true, false, "2024-04-30", {}, false, at0130,
         "2024-05-02"},
        {"not a day, another shoot", "2024-13-40", false, false, "2024-05-01", {"2024-13-39"}, false, at0130,
         "2024-13-40"},
        {"not a day, carried on, clock right", "2024-13-40", true, true, "2024-05-01", {}, false, at0130,
         "2024-13-40"},
        {"not a day, carried on, clock wrong", "2024-13-40", true, true, "2024-05-01", {}, true, at0130,
         "2024-05-01"},
        // A camera clock reading 1970: its day is no day of the shoot.
        {"another shoot, the clock looks wrong", "1970-01-01", false, false, "2024-04-30", {"2024-05-01"}, true,
         at0130, "2024-05-02", false, "2024-05-02"},
        {"another shoot, the clock looks wrong, late on a day of the shoot", "2024-05-02", false, false, std::nullopt,
         {"2024-05-01"}, true, at0130, "2024-05-03", false, "2024-05-03"},
        {"another shoot, the clock looks right", "2024-05-02", false, false, std::nullopt, {"2024-05-01"}, false,
         at0130, "2024-05-01", true, "2024-05-03"},
        {"another shoot, the clock looks wrong, the offload's day not known", "1970-01-01", false, false,
         "2024-04-30", {}, true, at0130, "1970-01-01", false},
        {"same-day shoot, the clock looks wrong, offloaded another day", "2024-05-02", true, false, "2024-04-30", {},
         true, at0130, "2024-04-30", false, "2024-05-03"},
    };
    for (const FilingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The facts point at this result and the callbacks capture these locals by reference, so
        // they are declared first and made anew for each row.
        Check1Result check;
        std::vector<Check1Result::Group> homeless;
        if (c.homeless) {
            // The order of the shots is kept, and one row depends on it: its 07:00 group comes
            // before the 01:00 group of the same day and decides alone.
            for (const Shot& s : *c.homeless) homeless.push_back(groupShotAt(s.day, s.time, check.files));
        }
        int looks = 0;
        FilingDay::Facts facts;
        facts.mediaDay = c.media;
        facts.sameDayShoot = c.sameDay;
        facts.carriedOn = c.carriedOn;
        facts.offloadDay = c.offload;
        facts.days.first = c.first;
        for (const QString& d : c.known) facts.days.known[d] = 2;
        // A null pointer stands for a card without a check result, which differs from a result
        // with no group of the media day.
        facts.check = c.homeless ? &check : nullptr;
        facts.clockLooksWrong = [&] { return c.clockWrong; };
        facts.homelessGroups = [&] {
            ++looks;
            return homeless;
        };
        EXPECT_EQ(FilingDay::day(facts), c.expected);
        // Looking at the files is expected only where the answer can hang on the hour: not for a
        // same-day shoot, a wrong clock, or a day before that is not the shoot's. How often they
        // are asked for is left open.
        EXPECT_EQ(looks > 0, c.looksAtFiles);
    }
}
