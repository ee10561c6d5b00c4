#include "WendleCore/RelativeDate.h"

#include <QLocale>
#include <QtGlobal>

#include <ctime>
#include <gtest/gtest.h>

using namespace wendle;

namespace {

// The largest whole unit, named where the locale has a word for it, in
// English and German asked in turn (each locale keeps its own formatter).
TEST(RelativeDate, NamesTheLargestWholeUnitInTheLocalesWords) {
    const Date now = Date::fromReference(800'000'000);
    const QLocale english(QLocale::English, QLocale::UnitedStates), german(QLocale::German, QLocale::Germany);
    struct Case {
        double ago;
        const char* en;
        const char* de;
    };
    const Case cases[] = {
        {0, "now", "jetzt"},
        {0.6, "now", "jetzt"},
        {30, "30 seconds ago", "vor 30 Sekunden"},
        {60, "1 minute ago", "vor 1 Minute"},
        {59 * 60 + 59, "59 minutes ago", "vor 59 Minuten"},
        {7200, "2 hours ago", "vor 2 Stunden"},
        {86400, "yesterday", "gestern"},
        {2 * 86400, "2 days ago", "vorgestern"},
        {3 * 86400 + 7200, "3 days ago", "vor 3 Tagen"},
        {8 * 86400, "last week", "letzte Woche"},
        {21 * 86400, "3 weeks ago", "vor 3 Wochen"},
        {150 * 86400, "5 months ago", "vor 5 Monaten"},
        {800 * 86400, "2 years ago", "vor 2 Jahren"},
        {-7200, "in 2 hours", "in 2 Stunden"},
        {-86400, "tomorrow", "morgen"},
        {-10 * 86400, "next week", "n\u00E4chste Woche"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        const Date then = now.addingSeconds(-c.ago);
        EXPECT_EQ(relativeDate(then, now, english).toStdString(), c.en);
        EXPECT_EQ(relativeDate(then, now, german).toStdString(), c.de);
    }
}

// A moment no real date can be (past the year 9999 or before the year 1, as a
// damaged or hostile file may hold) is named by nothing, never by a count of
// years; the last real moments still are.
TEST(RelativeDate, NamesNothingForAMomentNoRealDateCanBe) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Date now = Date::fromReference(800'000'000);
    for (const double unix : {1e300, -1e300, 1e15, -1e15, Date::kLastRealUnix + 1, Date::kFirstRealUnix - 1}) {
        SCOPED_TRACE(unix);
        EXPECT_EQ(relativeDate(Date::fromUnix(unix), now, english), QString());
        EXPECT_EQ(relativeDate(now, Date::fromUnix(unix), english), QString());
    }
    EXPECT_EQ(relativeDate(Date::fromUnix(Date::kLastRealUnix), now, english).toStdString(), "in 7,978 years");
    EXPECT_EQ(relativeDate(Date::fromUnix(Date::kFirstRealUnix), now, english).toStdString(), "2,026 years ago");
}

// The wording holds until the next step named, and moves on there.
TEST(RelativeDate, KnowsWhenItsWordingMovesOn) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const Date now = Date::fromReference(800'000'000);
    struct Case {
        double ago, next;
    };
    const Case cases[] = {
        {0.3, 1},                            // "now", then seconds (a second at the least)
        {30, 1},                             // each second
        {310, 50},                           // 5 minutes, then 6
        {6 * 86400 + 23 * 3600, 3600},       // 6 days, then last week
        {28 * 86400, 2 * 86400},             // 4 weeks, then last month (30 days)
        {400 * 86400, 330 * 86400},          // last year, then 2 years
        {-310, 10},                          // in 5 minutes, then in 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        const Date then = now.addingSeconds(-c.ago);
        const std::optional<double> next = secondsToNextWording(then, now);
        ASSERT_TRUE(next);
        EXPECT_NEAR(*next, c.next, 1e-6);
        if (c.next <= 1) continue;
        EXPECT_EQ(relativeDate(then, now.addingSeconds(*next - 0.5), english), relativeDate(then, now, english));
        EXPECT_NE(relativeDate(then, now.addingSeconds(*next + 0.001), english), relativeDate(then, now, english));
    }
    EXPECT_FALSE(secondsToNextWording(Date::fromUnix(1e300), now));
    EXPECT_FALSE(secondsToNextWording(now, Date::fromUnix(-1e300)));
}

// Without a locale asked for, the user's; the C locale speaks English.
TEST(RelativeDate, FollowsTheDefaultLocale) {
    const Date now = Date::fromReference(800'000'000);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(relativeDate(now.addingSeconds(-86400), now).toStdString(), "gestern");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(relativeDate(now.addingSeconds(-3 * 86400), now).toStdString(), "3 days ago");
    QLocale::setDefault(before);
}

}  // namespace

namespace {

// The day written is the stored day, Gregorian however far back: ICU's own
// calendar turns Julian before October 1582, and would write another day.
TEST(RelativeDate, WritesTheStoredDayHoweverFarBack) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QDate day;
        const char* en;
    };
    const Case cases[] = {
        {QDate(2026, 3, 3), "Mar 3, 2026"},
        {QDate(1582, 10, 15), "Oct 15, 1582"},
        {QDate(1582, 10, 4), "Oct 4, 1582"},
        {QDate(1000, 1, 1), "Jan 1, 1000"},
        {QDate(1, 1, 1), "Jan 1, 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        const Date noon = Date::fromQDateTime(QDateTime(c.day, QTime(12, 0)));
        EXPECT_EQ(abbreviatedDate(noon, english).toStdString(), c.en);
    }
}

}  // namespace

namespace {

// The process's time zone for a test, put back when it goes.
class TimeZoneFor {
public:
    explicit TimeZoneFor(const char* zone) {
        if (qEnvironmentVariableIsSet("TZ")) before_ = qgetenv("TZ");
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZoneFor() {
        if (before_) qputenv("TZ", *before_);
        else qunsetenv("TZ");
        ::tzset();
    }
    TimeZoneFor(const TimeZoneFor&) = delete;
    TimeZoneFor& operator=(const TimeZoneFor&) = delete;

private:
    std::optional<QByteArray> before_;
};

// Days are the local clock's: across a daylight-saving change the same time
// the day before is still "yesterday", and the wording moves on there.
TEST(RelativeDate, CountsDaysOnTheLocalClockAcrossADaylightSavingChange) {
    const TimeZoneFor berlin("Europe/Berlin");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto local = [](int month, int day, int hour, int minute = 0) {
        return Date::fromQDateTime(QDateTime(QDate(2026, month, day), QTime(hour, minute)));
    };
    struct Case {
        Date then, now;
        const char* en;
    };
    // Clocks go forward on 29 March and back on 25 October.
    const Case cases[] = {
        {local(3, 28, 12), local(3, 29, 12), "yesterday"},       // 23 hours apart
        {local(3, 27, 12), local(3, 29, 12), "2 days ago"},      // 47 hours apart
        {local(3, 28, 13), local(3, 29, 12), "22 hours ago"},
        {local(3, 22, 12), local(3, 29, 12), "last week"},
        {local(3, 29, 12), local(3, 28, 12), "tomorrow"},
        {local(10, 24, 12), local(10, 25, 12), "yesterday"},     // 25 hours apart
        {local(10, 24, 12), local(10, 25, 11, 30), "24 hours ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(relativeDate(c.then, c.now, english).toStdString(), c.en);
    }
    // 22 hours after 13:00 the day before, an hour before "yesterday".
    const std::optional<double> next = secondsToNextWording(local(3, 28, 13), local(3, 29, 12));
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next, 3600, 1e-6);
    // Asked the evening before the change, the wake for "2 days ago" is an hour
    // sooner by the clock in seconds.
    const std::optional<double> across = secondsToNextWording(local(3, 27, 12), local(3, 28, 20));
    ASSERT_TRUE(across);
    EXPECT_NEAR(*across, 15 * 3600, 1e-6);
    EXPECT_EQ(relativeDate(local(3, 27, 12), local(3, 28, 20).addingSeconds(*across - 1), english).toStdString(), "yesterday");
    EXPECT_EQ(relativeDate(local(3, 27, 12), local(3, 28, 20).addingSeconds(*across), english).toStdString(), "2 days ago");
}

}  // namespace
