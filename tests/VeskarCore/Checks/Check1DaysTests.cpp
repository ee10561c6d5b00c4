/*
 * Checks the day rules for shoots that run past midnight. applySmallHours moves a file taken
 * before 06:00 to the day of the file before it when the gap is at most four hours, and
 * startsInTheSmallHours then asks whether a group's own day really begins that early. dayBefore
 * does the calendar step, and carriesOn applies the same four-hour limit to media already in a
 * catalog. Times are built in the system's time zone, and both limits are tested at their edges.
 */
#include "Check1Fixture.h"
#include "VeskarCore/Checks/Check1Days.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

namespace {

// The day starts as the plain calendar day of the capture, which is what applySmallHours may
// change. Without a path, day and time form one, such as "2024-05-01T23:50".
Check1Result::File shotAt(const char* day, const char* time, const QString& path = {}) {
    Check1Result::File f;
    f.capture = localTime(day, time);
    f.path = path.isEmpty() ? QString::fromLatin1(day) + "T" + QString::fromLatin1(time) : path;
    f.day = Metadata::dayKey(f.capture);
    return f;
}

// The rule edits the files in place; taking the vector by value keeps the caller's cases
// unchanged.
QStringList daysAfterRule(std::vector<Check1Result::File> files) {
    Check1::applySmallHours(files);
    QStringList out;
    for (const auto& f : files) out << f.day;
    return out;
}

}  // namespace

TEST(Check1Days, SmallHoursJoinTheEveningWithinFourHours) {
    struct Case {
        const char* what;
        std::vector<Check1Result::File> files;
        QStringList days;
    };
    std::vector<Check1Result::File> nightLong;
    QStringList nightDays;
    for (const char* t : {"20:00", "21:00", "22:00", "23:00"}) nightLong.push_back(shotAt("2024-05-01", t));
    for (const char* t : {"00:00", "01:00", "02:00", "03:00", "04:00", "05:00", "05:59"})
        nightLong.push_back(shotAt("2024-05-02", t));
    // The whole night belongs to the first evening. 05:59 is almost seven hours after 23:00 and
    // gets there only because each file is measured from the one before it, at most an hour away.
    for (size_t i = 0; i < nightLong.size(); ++i) nightDays << "2024-05-01";
    std::vector<Check1Result::File> pastSix = nightLong;
    // Just one minute after 05:59, so the gap would allow joining; the 06:00 limit alone keeps it
    // on its own day.
    pastSix.push_back(shotAt("2024-05-02", "06:00"));
    QStringList pastSixDays = nightDays;
    pastSixDays << "2024-05-02";

    const std::vector<Case> cases = {
        {"just past midnight", {shotAt("2024-05-01", "23:50"), shotAt("2024-05-02", "00:20")},
         {"2024-05-01", "2024-05-01"}},
        {"a gap of 4 h 10 min", {shotAt("2024-05-01", "23:50"), shotAt("2024-05-02", "04:00")},
         {"2024-05-01", "2024-05-02"}},
        {"exactly four hours", {shotAt("2024-05-01", "23:00"), shotAt("2024-05-02", "03:00")},
         {"2024-05-01", "2024-05-01"}},
        {"a night shoot chains hour by hour", nightLong, nightDays},
        {"06:00 keeps its own day", pastSix, pastSixDays},
        {"the first file keeps its own day", {shotAt("2024-05-02", "02:00")}, {"2024-05-02"}},
        {"the same small hours stay their own day", {shotAt("2024-05-01", "03:00"), shotAt("2024-05-01", "05:00")},
         {"2024-05-01", "2024-05-01"}},
    };
    for (const Case& c : cases) EXPECT_EQ(daysAfterRule(c.files), c.days) << c.what;
}

TEST(Check1Days, StartsInTheSmallHoursLooksAtTheGroupsEarliestFile) {
    std::vector<Check1Result::File> files = {shotAt("2024-05-01", "23:30", "video"),
                                             shotAt("2024-05-02", "01:00", "photo"),
                                             shotAt("2024-05-02", "02:00", "late")};
    Check1::applySmallHours(files);
    // The next check means something only if the 01:00 photo really was moved to the evening's
    // day.
    ASSERT_EQ(files[1].day, "2024-05-01");

    Check1Result::Group photo;
    photo.day = "2024-05-01";
    photo.files = {"photo"};
    // The photo was taken at 01:00, but on May 2, while its group is dated May 1. The early hour
    // counts only when the capture falls on the group's own day.
    EXPECT_FALSE(Check1::startsInTheSmallHours(photo, files)) << "its own day is the next one";

    Check1Result::Group alone;
    alone.day = "2024-05-02";
    alone.files = {"late"};
    const std::vector<Check1Result::File> single = {shotAt("2024-05-02", "02:00", "late")};
    EXPECT_TRUE(Check1::startsInTheSmallHours(alone, single));

    Check1Result::Group morning;
    morning.day = "2024-05-02";
    morning.files = {"m"};
    EXPECT_FALSE(Check1::startsInTheSmallHours(morning, {shotAt("2024-05-02", "06:00", "m")}));
    // A group whose file isn't in the list gives false, not an error.
    EXPECT_FALSE(Check1::startsInTheSmallHours(morning, {}));
}

TEST(Check1Days, DayBeforeStepsOneCalendarDay) {
    EXPECT_EQ(Check1::dayBefore("2024-03-01"), "2024-02-29");
    EXPECT_EQ(Check1::dayBefore("2023-03-01"), "2023-02-28");
    EXPECT_EQ(Check1::dayBefore("2024-01-01"), "2023-12-31");
    // Text that isn't exactly one real calendar date gives no value: February 30 isn't rolled over
    // into March, and a time after the date isn't ignored.
    for (const char* bad : {"2024-13-01", "yesterday", "", "2024-02-30", "2024-05-01T00:00"})
        EXPECT_EQ(Check1::dayBefore(bad), std::nullopt) << bad;
}

TEST(Check1Days, CarriesOnWhenTheProjectsLatestEarlierMediaIsWithinFourHours) {
    const Date from = localTime("2024-05-02", "10:00");
    const int64_t x = nanos(from);
    const AddToShoot::Shoot project{"Client", "Shoot", "2024/Client/Shoot"};
    struct Case {
        const char* what;
        std::vector<std::pair<MediaKind, int64_t>> files;  // kind, ns before `from`
        bool carriesOn;
    };
    const int64_t hour = 3'600'000'000'000LL;
    // Only photo, video and audio count, and only up to `from`. In the later-file case the audio
    // one hour after is passed over, leaving the one five hours before, which is too old. With no
    // media to measure from, the answer is true.
    const std::vector<Case> cases = {
        {"no files", {}, true},
        {"only sidecars and others", {{MediaKind::sidecar, 10 * hour}, {MediaKind::other, 9 * hour}}, true},
        {"latest photo 4 h 1 min before", {{MediaKind::photo, 4 * hour + 60'000'000'000LL}}, false},
        {"latest photo exactly four hours before", {{MediaKind::photo, 4 * hour}, {MediaKind::video, 9 * hour}}, true},
        {"a later file does not count", {{MediaKind::audio, -1 * hour}, {MediaKind::audio, 5 * hour}}, false},
        {"same instant", {{MediaKind::video, 0}}, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        // A new catalog for each case, so rows from one can't decide the next.
        CheckCatalog one;
        one.drive("W", "Work");
        for (const auto& [kind, before] : k.files)
            one.file("W", project.path + "/f" + QString::number(++n), 10, x - before, {}, kind);
        // Its path begins with the project's path as plain text, so matching without the slash
        // would take it in. In the case with no files, its five-hour gap would then turn true into
        // false.
        one.file("W", "2024/Client/Shoot-2/old", 10, x - 5 * hour);  // a sibling folder is not the project
        EXPECT_EQ(Check1::carriesOn(project, from, *one.catalog, "W"), k.carriesOn) << k.what;
    }
}
