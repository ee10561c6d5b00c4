/*
 * These tests check when a capture date suggests a camera clock set wrong, and which file of a
 * card is then reported. looksWrong judges a single date, while wrong goes over a card's files and
 * returns the camera and date of one of them, or nothing. The current time and the zone are passed
 * in, so the results do not depend on the machine's clock.
 */
#include "VeskarCore/Media/CameraClock.h"

#include "Support/Printers.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

Date clockUtc(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

Check1Result::File file(const QString& path, Date capture, const QString& camera) {
    Check1Result::File f;
    f.path = path;
    f.capture = capture;
    f.camera = camera;
    return f;
}

}  // namespace

TEST(CameraClocks, LimitsAreStrict) {
    const Date now = clockUtc(2024, 6, 15, 12, 0, 0);
    const QTimeZone zone = QTimeZone::utc();
    struct Case { const char* what; Date date; bool wrong; };
    // Both limits still count as fine, one day ahead (86400 seconds) and 365 days back (365 *
    // 86400 = 31536000); one second beyond either is wrong.
    const Case cases[] = {
        {"exactly a day ahead", now.addingSeconds(86400), false},
        {"a second more", now.addingSeconds(86401), true},
        {"exactly 365 days back", now.addingSeconds(-31536000), false},
        {"a second earlier", now.addingSeconds(-31536001), true},
        {"now", now, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraClock::looksWrong(c.date, now, zone), c.wrong) << c.what;

    // A date on 1 January is suspect once it lies far enough back: accepted after 20 days, refused
    // after 40. The day after it, 39 days back, is accepted, so the calendar day matters and not
    // the age alone.
    const Date jan20 = clockUtc(2024, 1, 21, 12, 0, 0);
    EXPECT_FALSE(CameraClock::looksWrong(clockUtc(2024, 1, 1, 12, 0, 0), jan20, zone));  // 20 days back
    const Date feb10 = clockUtc(2024, 2, 10, 12, 0, 0);
    EXPECT_TRUE(CameraClock::looksWrong(clockUtc(2024, 1, 1, 12, 0, 0), feb10, zone));   // 40 days back
    EXPECT_FALSE(CameraClock::looksWrong(clockUtc(2024, 1, 2, 12, 0, 0), feb10, zone));  // 2 January
}

TEST(CameraClocks, NewYearDependsOnTheZone) {
    // In Berlin, an hour ahead of UTC in winter, this instant is already 00:30 on 1 January, so
    // the zone decides which day is judged.
    const Date lateNewYearsEve = clockUtc(2023, 12, 31, 23, 30, 0);
    const Date now = clockUtc(2024, 3, 1, 12, 0, 0);
    EXPECT_FALSE(CameraClock::looksWrong(lateNewYearsEve, now, QTimeZone::utc()));
    EXPECT_TRUE(CameraClock::looksWrong(lateNewYearsEve, now, QTimeZone("Europe/Berlin")));
}

TEST(CameraClocks, FirstWrongFileNamesTheCamera) {
    const Date now = clockUtc(2024, 6, 15, 12, 0, 0);
    const QTimeZone zone = QTimeZone::utc();
    EXPECT_EQ(CameraClock::wrong({}, now, zone), std::nullopt);
    EXPECT_EQ(CameraClock::wrong({file("A.MP4", now, "FX3")}, now, zone), std::nullopt);

    const std::vector<Check1Result::File> card{file("B.MP4", now.addingSeconds(-600), "FX3"),
                                               file("C.JPG", clockUtc(2015, 1, 1, 0, 0, 5), "Canon EOS R5"),
                                               file("D.JPG", clockUtc(2015, 1, 1, 0, 0, 9), "A7 IV")};
    EXPECT_EQ(CameraClock::wrong(card, now, zone), (CameraClock::Wrong{"Canon EOS R5", clockUtc(2015, 1, 1, 0, 0, 5)}));

    const Date nextWeek = now.addingSeconds(7 * 86400);
    // The card's order does not decide: Z stands first and Y before X, yet X is reported. X and Y
    // share one date, so the path settles it between them, and "Unknown camera" is reported like
    // any other name.
    const std::vector<Check1Result::File> future{file("Z.MP4", nextWeek.addingSeconds(60), "FX6"),
                                                 file("A.MP4", now, "FX3"),
                                                 file("Y.MP4", nextWeek, "Drone"),
                                                 file("X.MP4", nextWeek, "Unknown camera")};
    EXPECT_EQ(CameraClock::wrong(future, now, zone), (CameraClock::Wrong{"Unknown camera", nextWeek}));  // X before Y
}
