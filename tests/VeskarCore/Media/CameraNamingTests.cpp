/*
 * Pins the rules that turn what a camera writes into a model name, an instant and a calendar day.
 * Raw model strings go through Metadata::friendlyName, and the cleaned name must then be an exact
 * key of CameraList::folders(), so the clean-up and the table have to change together. The date
 * tests feed text to the parsers and compare the result with instants built in UTC. Times without
 * an offset, and day keys asked for without a zone, depend on the process's current zone, so those
 * tests set one with MediaFixtures::ScopedZone before they parse.
 */
#include "VeskarCore/Media/CameraList.h"
#include "VeskarCore/Media/Metadata.h"

#include "MediaFixtures.h"
#include "Support/Printers.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Expected instants are built from UTC fields, so they stay the same whichever zone a test has
// set.
Date namingUtc(int y, int mo, int d, int h, int mi, int s) {
    return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()));
}

}  // namespace

// Absent, empty and blank models all end as the same name. A firmware suffix is dropped before the
// code is translated, so "ILCE-7M4 Ver.2.00" and "ILCE-7M4" both give "A7 IV". Near misses matter
// as much as matches: "FC3582" is a drone, but "FC12345678", with eight digits, passes through
// unchanged.
TEST(CameraNameCleanUp, Table) {
    struct Case { std::optional<QString> raw; const char* name; };
    const Case cases[] = {
        {std::nullopt, "Unknown camera"},
        {"", "Unknown camera"},
        {" \t ", "Unknown camera"},
        {"ILCE-7M4", "A7 IV"},
        {"ILCE-7M4 Ver.2.00", "A7 IV"},
        {"ilce-7sm3", "A7S III"},
        {"ILME-FX3 ver 3", "FX3"},
        {"ZV-E1", "ZV-E1"},
        {"  NIKON  Z 8 ", "Nikon Z8"},
        {"NIKON Z 6_3", "Nikon Z6 III"},
        {"NIKON Z f", "Nikon Zf"},
        {"NIKON D850", "Nikon D850"},
        {"Nikon Z 8", "Nikon Z 8"},  // only the upper-case maker word is rewritten
        {"Canon EOS R5m2", "Canon EOS R5 Mark II"},
        {"Canon EOS R6m2", "Canon EOS R6 Mark II"},
        {"Canon EOS 5D Mark IV", "Canon EOS 5D Mark IV"},
        {"Canon EOS R5", "Canon EOS R5"},
        {"DC-S5M2", "Lumix S5 II"},
        {"DC-S5M2X", "Lumix S5 IIX"},
        {"DC-G9M2", "Lumix G9 II"},
        {"dc-GH6", "Lumix GH6"},
        {"FC3582", "Drone"},
        {"FC7303", "Drone"},
        {"dji mini", "Drone"},
        {"DJI", "Drone"},
        {"FC12345678", "FC12345678"},
        {"X-H2S", "X-H2S"},
        {"Blackmagic  Pocket\nCinema Camera 6K", "Blackmagic Pocket Cinema Camera 6K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Metadata::friendlyName(c.raw), c.name) << c.raw.value_or("(absent)").toStdString();
    }
}

// Ties the two halves together: "ILME-FX6V", for instance, must clean up to a name that the folder
// table holds letter for letter. A changed spelling on either side breaks the look-up.
TEST(CameraNameCleanUp, EveryCleanedSonyCodeHasAFolder) {
    for (const char* code : {"ILME-FX6V", "ILME-FX6", "ILME-FX6T", "ILME-FX9", "ILME-FX3", "ILME-FX3A", "ILME-FX30",
                             "ILME-FX2", "ILCE-7SM3", "ILCE-7M4", "ILCE-7M3", "ILCE-7RM5", "ILCE-7RM4", "ILCE-7CM2",
                             "ILCE-1", "ILCE-1M2", "ILCE-9M3", "ILCE-6700", "ZV-E1"}) {
        EXPECT_TRUE(CameraList::folders().contains(Metadata::friendlyName(QString(code)))) << code;
    }
    for (const char* raw : {"Canon EOS R5m2", "NIKON Z 6_3", "DC-S5M2X", "FC3582"}) {
        EXPECT_TRUE(CameraList::folders().contains(Metadata::friendlyName(QString(raw)))) << raw;
    }
}

TEST(CameraList, MakesModelsAndFolders) {
    const auto& makes = CameraList::makes();
    QStringList names;
    size_t models = 0;
    for (const auto& m : makes) {
        names << m.name;
        models += m.models.size();
    }
    // The order of the makes is part of the check, not just their presence.
    EXPECT_EQ(names, (QStringList{"Sony", "Canon", "Nikon", "Panasonic", "Fujifilm", "Blackmagic", "DJI"}));
    // Models summed over the makes and entries in the folder table are both 51; a model added to
    // one and not the other shows up here.
    EXPECT_EQ(models, 51u);
    EXPECT_EQ(CameraList::folders().size(), 51);
    const std::pair<const char*, const char*> samples[] = {
        {"A7S III", "Siii"}, {"Canon EOS 5D Mark IV", "5D IV"}, {"ZV-E1", "ZV-E1"}, {"X-H2S", "XH2S"},
        {"Blackmagic Cinema Camera 6K", "BMCC 6K"}, {"Drone", "Drone"}, {"Lumix S5 IIX", "S5IIX"}};
    // Folder names follow no single rule, so they can't be derived from the model: "X-H2S" loses
    // its dash while "ZV-E1" keeps it.
    for (const auto& [model, folder] : samples) EXPECT_EQ(CameraList::folders().value(model), folder) << model;
    EXPECT_FALSE(CameraList::folders().contains("a7s iii"));  // exact look-up
    EXPECT_EQ(makes.front().models.front().id(), "FX3");
}

// One instant can fall on different days: 23:30 UTC on 1 May is 01:30 on 2 May in Paris, two hours
// ahead.
TEST(DayKeys, FollowTheCurrentZone) {
    const Date lateEvening = namingUtc(2024, 5, 1, 23, 30, 0);
    {
        MediaFixtures::ScopedZone zone("UTC");
        EXPECT_EQ(Metadata::dayKey(lateEvening), "2024-05-01");
    }
    {
        MediaFixtures::ScopedZone zone("Europe/Paris");
        EXPECT_EQ(Metadata::dayKey(lateEvening), "2024-05-02");
    }
    {
        MediaFixtures::ScopedZone zone("America/New_York");
        // The other direction: 03:00 UTC is 23:00 of the day before in New York, four hours behind
        // in May.
        EXPECT_EQ(Metadata::dayKey(namingUtc(2024, 5, 2, 3, 0, 0)), "2024-05-01");
    }
    // With a zone passed in, the current one plays no part. The year is padded to four digits,
    // which keeps keys sortable as text.
    EXPECT_EQ(Metadata::dayKey(namingUtc(987, 1, 2, 12, 0, 0), QTimeZone::utc()), "0987-01-02");
}

// The offset is taken off to reach UTC: 10:20:30+02:00 is 08:20:30, and 00:30:00-05:30 is
// 06:00:00. A missing zone, a space in place of the T, or a day or hour that doesn't exist gives
// no date rather than a nearby one.
TEST(CaptureDates, InternetDateTimes) {
    struct Case { const char* text; std::optional<Date> date; };
    const Case cases[] = {
        {"2024-05-01T10:20:30+02:00", namingUtc(2024, 5, 1, 8, 20, 30)},
        {"2024-05-01T12:00:00+09:00", namingUtc(2024, 5, 1, 3, 0, 0)},
        {"2024-05-01T10:20:30Z", namingUtc(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30.5Z", namingUtc(2024, 5, 1, 10, 20, 30).addingSeconds(0.5)},
        {"2024-05-01T00:30:00-05:30", namingUtc(2024, 5, 1, 6, 0, 0)},
        {"2024-05-01T10:20:30", std::nullopt},  // no zone
        {"2024-05-01 10:20:30Z", std::nullopt},
        {"2024-02-30T10:20:30Z", std::nullopt},
        {"2024-05-01T25:20:30Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Metadata::parseInternetDate(c.text), c.date) << c.text;
}

TEST(CaptureDates, CameraWrittenLocalTimes) {
    // Tokyo is nine hours ahead all year, so 12:30:45 on the camera is 03:30:45 UTC.
    MediaFixtures::ScopedZone zone("Asia/Tokyo");
    EXPECT_EQ(Metadata::parseDJIDigits("20240501123045"), namingUtc(2024, 5, 1, 3, 30, 45));
    // Month 13 is refused, and so is the next line's text, which is one digit short of fourteen.
    EXPECT_EQ(Metadata::parseDJIDigits("20241301123045"), std::nullopt);
    EXPECT_EQ(Metadata::parseDJIDigits("2024050112304"), std::nullopt);
    EXPECT_EQ(Metadata::parseExifDate("2024:05:01 10:30:00"), namingUtc(2024, 5, 1, 1, 30, 0));
    EXPECT_EQ(Metadata::parseExifDate("2024:05:01 10:30:00 "), std::nullopt);
    EXPECT_EQ(Metadata::parseExifDate("2024-05-01 10:30:00"), std::nullopt);
}

// A camera's clock does not follow summer time, so it may write an hour that the
// computer's zone skips; the picture still has a time, the zone's reading of it.
TEST(CaptureDates, LocalTimesAcrossSummerTime) {
    MediaFixtures::ScopedZone zone("Europe/Berlin");
    // 02:30 on 31 March 2024 does not exist in Berlin: clocks go from 02:00 to 03:00 (01:00 UTC);
    // it reads as 02:30 of the winter offset, which is 03:30 summer time.
    const auto skipped = Metadata::parseExifDate("2024:03:31 02:30:00");
    ASSERT_TRUE(skipped.has_value());
    EXPECT_EQ(*skipped, namingUtc(2024, 3, 31, 1, 30, 0));
    // Both edges of the gap: 02:00:00 is the first skipped second and reads as 01:00 UTC, while
    // 01:59:59 below is the last one before it, 00:59:59 UTC.
    EXPECT_EQ(Metadata::parseDJIDigits("20240331020000"), namingUtc(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(Metadata::parseExifDate("2024:03:31 01:59:59"), namingUtc(2024, 3, 31, 0, 59, 59));
    // A real 03:30 is the same instant as the skipped 02:30 above, so two different camera clocks
    // can give equal dates here.
    EXPECT_EQ(Metadata::parseExifDate("2024:03:31 03:30:00"), namingUtc(2024, 3, 31, 1, 30, 0));
    // 02:30 on 27 October 2024 comes twice; either reading is that night.
    const auto twice = Metadata::parseExifDate("2024:10:27 02:30:00");
    ASSERT_TRUE(twice.has_value());
    // At the summer offset 02:30 is 00:30 UTC, at the winter offset 01:30 UTC.
    EXPECT_TRUE(*twice == namingUtc(2024, 10, 27, 0, 30, 0) || *twice == namingUtc(2024, 10, 27, 1, 30, 0));
    EXPECT_EQ(Metadata::dayKey(*skipped), "2024-03-31");
    {
        // West of UTC the same: 02:30 on 10 March 2024 in New York is 03:30 summer time, 07:30 UTC.
        MediaFixtures::ScopedZone west("America/New_York");
        EXPECT_EQ(Metadata::parseDJIDigits("20240310023000"), namingUtc(2024, 3, 10, 7, 30, 0));
    }
    // The inner zone has ended with its block, so this is Berlin again: 23:30 UTC is 00:30 on New
    // Year's Day.
    EXPECT_EQ(Metadata::dayKey(namingUtc(2024, 12, 31, 23, 30, 0)), "2025-01-01");
}
