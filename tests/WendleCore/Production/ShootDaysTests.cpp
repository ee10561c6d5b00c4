/*
 * Feeds lines of text, whole texts and boards to the shoot day parser and compares the days it
 * finds. Expected dates are built by the helpers in the same time zone that is passed to the
 * parser, so a row holds in both zones although its instants differ. Lines go through parseLine
 * and weekdayMismatch, texts through parse, and boards through entries, which merges, sorts and
 * gives ids. The last test repeats one line on several threads.
 */
#include "WendleCore/Production/ShootDays.h"

#include "WendleCore/Board/Board.h"

#include <gtest/gtest.h>

#include <thread>

using namespace wendle;

namespace {

// Two zones whose clocks change between late February and April, on different days.
const std::vector<QByteArray> kZones{"Europe/London", "America/Los_Angeles"};

// Takes the hour as wall clock time in the zone, so the same arguments give a different instant
// for each zone.
Date localTime(int y, int m, int d, int h, const QTimeZone& zone) {
    return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, 0), zone));
}

// Uses startOfDay rather than 00:00 because a clock change can skip midnight in some zones.
Date dayStart(QDate d, const QTimeZone& zone) { return Date::fromQDateTime(d.startOfDay(zone)); }

// Pads n with zeros to the twelve digits of the last group, so dayUid(1) ends in 000000000001. The
// fixed ids let the entry ids below be compared as whole strings.
QUuid dayUid(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

}  // namespace

// An expected date of nullopt means that parseLine must return nothing. The call and note of such
// a row are not compared, but its warning is.
TEST(ShootDays, LinesGiveDatesCallsNotesAndWarnings) {
    struct Row {
        const char* line;
        QDate reference;  // at 10:00 local time
        std::optional<QDate> date;
        std::optional<const char*> call;
        const char* note;
        std::optional<const char*> warning;
    };
    // Most rows leave out the year, so this reference decides it.
    const QDate feb20(2025, 2, 20);
    // Numeric dates are read day first: 4/3 is 4 March. A bare number is no call time, so "Call 7"
    // stays in the note, while "7am" and "06:30" are taken out. A date without a year may lie a
    // little before the reference: from 20 March 2025, 7 March (13 days back) stays in 2025, but 6
    // March (14 days back) moves to 2026. The year is settled before the weekday is compared,
    // hence "Sat 5 Jan" read in December 2025 is checked against 2026.
    const std::vector<Row> rows{
        {"Tue 3 March \u2014 Studio A, call 7am", feb20, QDate(2025, 3, 3), "7 am", "Studio A",
         "3 Mar is a Monday, not a Tuesday"},
        {"Day 2: 4/3 \u00B7 Warehouse \u00B7 Call time 06:30", feb20, QDate(2025, 3, 4), "06:30", "Day 2 \u00B7 Warehouse", {}},
        {"Mon, 3 Mar: Studio A | call 7.30AM; wrap 19:00", feb20, QDate(2025, 3, 3), "7:30 am", "Studio A \u00B7 wrap", {}},
        {"March 30th, 2026 - Beach", feb20, QDate(2026, 3, 30), {}, "Beach", {}},
        {"2025-12-24 wrap party 7.30pm", feb20, QDate(2025, 12, 24), "7:30 pm", "wrap party", {}},
        {"10/3/26 pickups", feb20, QDate(2026, 3, 10), {}, "pickups", {}},
        {"5.3.2025 Location scout", feb20, QDate(2025, 3, 5), {}, "Location scout", {}},
        {"10 march 26", feb20, QDate(2025, 3, 10), {}, "26", {}},
        {"April 4, 3 March", feb20, QDate(2025, 3, 3), {}, "", {}},
        {"3 March (Tue)", feb20, QDate(2025, 3, 3), {}, "( )", "3 Mar is a Monday, not a Tuesday"},
        {"Sun 2 March / sun setting", feb20, QDate(2025, 3, 2), {}, "/ setting", {}},
        {"we may 2 go", feb20, QDate(2025, 5, 2), {}, "we go", {}},
        {"3 March \u2013 5 March studio", feb20, QDate(2025, 3, 3), {}, "studio", {}},
        {"Call 7 \u00B7 3 March", feb20, QDate(2025, 3, 3), {}, "Call 7", {}},
        {"3 March 25:70", feb20, QDate(2025, 3, 3), "25:70", "", {}},
        {"Thurs 6 March", feb20, QDate(2025, 3, 6), {}, "", {}},
        {"6 March (Fri)", feb20, QDate(2025, 3, 6), {}, "( )", "6 Mar is a Thursday, not a Friday"},
        {"31 April", feb20, {}, {}, "", {}},
        {"3rd of March", feb20, {}, {}, "", {}},
        {"7pm", feb20, {}, {}, "", {}},
        {"", feb20, {}, {}, "", {}},
        {"0/3 and 32 March", feb20, {}, {}, "", {}},
        // Digits of other scripts match the patterns but are no numbers.
        {"\u0663 March", feb20, {}, {}, "", {}},
        // Years placed around the reference.
        {"7 March", QDate(2025, 3, 20), QDate(2025, 3, 7), {}, "", {}},
        {"6 March", QDate(2025, 3, 20), QDate(2026, 3, 6), {}, "", {}},
        {"29 Feb", QDate(2025, 3, 20), {}, {}, "", {}},
        {"Sat 5 Jan", QDate(2025, 12, 20), QDate(2026, 1, 5), {}, "", "5 Jan is a Monday, not a Saturday"},
        {"1 Dec", QDate(2025, 12, 20), QDate(2026, 12, 1), {}, "", {}},
        {"30 Dec", QDate(2026, 1, 10), QDate(2025, 12, 30), {}, "", {}},
        {"15 Dec", QDate(2026, 1, 10), QDate(2026, 12, 15), {}, "", {}},
        {"29 Feb", QDate(2027, 1, 10), {}, {}, "", {}},
        {"29 Feb 2028", QDate(2027, 1, 10), QDate(2028, 2, 29), {}, "", {}},
    };
    for (const QByteArray& zoneName : kZones) {
        const QTimeZone zone(zoneName);
        // The zone comes from the time zone database in use. Without this stop, a missing name
        // would show up as wrong dates in every row.
        ASSERT_TRUE(zone.isValid()) << zoneName.constData();
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << zoneName.constData() << ": " << row.line);
            // Ten o'clock is local to the zone under test, so the calendar day of the reference is
            // the one in the row for both zones.
            const Date reference = localTime(row.reference.year(), row.reference.month(), row.reference.day(), 10, zone);
            const auto day = ShootDays::parseLine(QString::fromUtf8(row.line), reference, zone);
            // Must be an ASSERT, since both optionals are dereferenced below once day has a value.
            ASSERT_EQ(day.has_value(), row.date.has_value());
            // Compared before the early continue, so lines without a date are also shown to give
            // no warning.
            const auto warning = ShootDays::weekdayMismatch(QString::fromUtf8(row.line), reference, zone);
            EXPECT_EQ(warning, row.warning ? std::optional<QString>(QString::fromUtf8(*row.warning)) : std::nullopt);
            if (!day) continue;
            // The day must begin at local midnight. From 20 February 2025 to 30 March 2026 the
            // clocks change in both zones, so adding multiples of 24 hours to a February midnight
            // would land an hour off.
            EXPECT_EQ(day->date, dayStart(*row.date, zone));
            EXPECT_EQ(day->call, row.call ? std::optional<QString>(QString::fromUtf8(*row.call)) : std::nullopt);
            EXPECT_EQ(day->note, QString::fromUtf8(row.note));
        }
    }
}

TEST(ShootDays, TextSplitsAtEveryLineBreakAndAbsurdDatesGiveNothing) {
    const QTimeZone zone("Europe/London");
    const Date ref = localTime(2025, 2, 20, 10, zone);
    const auto days = ShootDays::parse(QString::fromUtf8("3 March\r\n4 March\r5 March\u20286 March\u0085\n\n7 March x"), ref, zone);
    // Guards the access to days[4] below.
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[4].date, dayStart(QDate(2025, 3, 7), zone));
    EXPECT_EQ(days[4].note, "x");
    // References this far out, in either direction, must end in an empty result rather than in
    // some date.
    for (double absurd : {1e300, -1e300, 9e15})
        EXPECT_FALSE(ShootDays::parseLine("3 March", Date::fromReference(absurd), zone)) << absurd;
    EXPECT_EQ(ShootDays::parseLine("3 March 0000", ref, zone)->date, dayStart(QDate(2000, 3, 3), zone))
        << "a year under 100 is this century's";
    // The upper end of that rule: 0099 has the value 99 and becomes 2099.
    EXPECT_EQ(ShootDays::parseLine("3 March 0099", ref, zone)->date, dayStart(QDate(2099, 3, 3), zone));
}

TEST(ShootDays, EntriesPreferTheDaysBoxAndSortByDateThenTitle) {
    const QTimeZone zone("America/Los_Angeles");
    const Date created = localTime(2025, 2, 20, 10, zone);
    // The empty title is listed as "Untitled board". The lines below index sections[2] and
    // scenes[0] unchecked, so they rely on the production layout starting with at least three
    // sections and one scene.
    Board untitled(dayUid(1), "", "", LayoutKind::production, created);
    // The last line repeats 3 March. The first line for a day wins, so the entry keeps the call of
    // 7 am and does not get the note "again".
    untitled.sections[2].text["days"] = QStringLiteral("Mon 3 March, call 7am\nTue 4 March\nno date here\n3/3 again");
    untitled.scenes[0].day = QStringLiteral("3/3");
    untitled.scenes[0].location = QStringLiteral("Beach");
    // No line of the days box falls on 5 March, so this scene adds an entry of its own.
    ShotScene second{dayUid(9), "Scene 2", "Studio", "5 March", {}};
    untitled.scenes.push_back(second);
    Board zebra(dayUid(2), "Zebra", "", LayoutKind::blank, created);
    zebra.scenes.push_back(ShotScene{dayUid(10), "S", "Dock", "4 March 7pm", {}});
    Board apple(dayUid(3), "apple", "", LayoutKind::blank, created);
    apple.scenes.push_back(ShotScene{dayUid(11), "S", "Hill", "4 March", {}});

    // The boards are passed in an order that differs from the expected one, so the sorting has to
    // do the work.
    const auto entries = ShootDays::entries({apple, untitled, zebra}, zone);
    std::vector<std::pair<QString, QDate>> got;
    // Converted back to the zone of the test, because the calendar day of an instant depends on
    // the zone it is viewed in.
    for (const auto& e : entries) got.push_back({e.title, e.date.toQDateTime().toTimeZone(zone).date()});
    // On 4 March the three titles sort by character code, not by alphabet: U, then Z, then lower
    // case a.
    EXPECT_EQ(got, (std::vector<std::pair<QString, QDate>>{{"Untitled board", QDate(2025, 3, 3)},
                                                            {"Untitled board", QDate(2025, 3, 4)},
                                                            {"Zebra", QDate(2025, 3, 4)},
                                                            {"apple", QDate(2025, 3, 4)},
                                                            {"Untitled board", QDate(2025, 3, 5)}}));
    EXPECT_EQ(entries[0].call, "7 am");
    EXPECT_EQ(entries[0].note, "") << "the days box wins over the scene on the Beach";
    // For an entry that comes from a scene, the location is the note.
    EXPECT_EQ(entries[4].note, "Studio");
    EXPECT_EQ(entries[2].call, "7 pm");
    EXPECT_EQ(entries[0].board, dayUid(1));
    // 3 March 2025 00:00 in Los Angeles is 08:00 UTC.
    EXPECT_EQ(entries[0].id(), "00000000-0000-4000-8000-000000000001-1740988800.0-7 am");
    // One day is 86400 seconds more than the id above. Without a call the id still ends in its
    // dash.
    EXPECT_EQ(entries[1].id(), "00000000-0000-4000-8000-000000000001-1741075200.0-");
    ShootDays::Entry fraction{dayUid(1), "t", Date::fromUnix(1.5), std::nullopt, ""};
    EXPECT_EQ(fraction.id(), "00000000-0000-4000-8000-000000000001-1.5-");
    // Round numbers of seconds, and tiny fractions, are never written with an exponent.
    for (const auto& [seconds, written] : std::vector<std::pair<double, const char*>>{
             {1728000000, "1728000000.0"}, {1e11, "100000000000.0"}, {0x1p-20, "0.00000095367431640625"}, {-86400, "-86400.0"}}) {
        const ShootDays::Entry e{dayUid(1), "t", Date::fromUnix(seconds), QStringLiteral("7 am"), ""};
        EXPECT_EQ(e.id().toStdString(), std::string("00000000-0000-4000-8000-000000000001-") + written + "-7 am");
    }
}

// The result for the line is computed once up front, then 8 threads repeat the same call 50 times
// each and compare.
TEST(ShootDays, ParsesOnManyThreadsAtOnce) {
    const QTimeZone zone("Europe/London");
    const Date ref = localTime(2025, 2, 20, 10, zone);
    const auto expected = ShootDays::parseLine("Tue 3 March \u2014 Studio A, call 7am", ref, zone);
    std::vector<std::thread> threads;
    // Atomic because all the threads may add to it.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (ShootDays::parseLine("Tue 3 March \u2014 Studio A, call 7am", ref, zone) != expected) ++wrong;
        });
    // Joining comes first: the threads hold references to locals of this test, and destroying a
    // std::thread that is still joinable ends the program.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}
