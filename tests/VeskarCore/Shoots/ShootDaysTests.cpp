#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Json.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ShootDays, RecordsPerDriveAndKeepsItsOwnKey) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    EXPECT_TRUE(ShootDays::all(catalog, "D1").empty());
    ShootDays::record("2025/Client work/Acme/31.05.25 Wedding", "2025-05-31", catalog, "D1");
    ShootDays::record("2025/Client work/Beta/Launch", "2025-06-02", catalog, "D1");
    ShootDays::record("2025/Client work/Acme/31.05.25 Wedding", "2025-06-01", catalog, "D1");
    const ShootDays::Record expected{{"2025/Client work/Acme/31.05.25 Wedding", "2025-06-01"},
                                     {"2025/Client work/Beta/Launch", "2025-06-02"}};
    EXPECT_EQ(ShootDays::all(catalog, "D1"), expected);
    EXPECT_TRUE(ShootDays::all(catalog, "D2").empty());
    EXPECT_TRUE(catalog.setting("shoots.day.D1").has_value());
    // The day numbers of multi-day projects live under another key and are left alone.
    EXPECT_FALSE(catalog.setting("shoots.days.D1").has_value());
    EXPECT_TRUE(ProjectDays::decode(catalog.setting("shoots.days.D1")).empty());
}

TEST(ShootDays, UnreadableRecordsReadEmptyAndAreReplaced) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    for (const char* bad : {"{", "[]", R"({"a":1})", "null"}) {
        catalog.setSetting("shoots.day.D", QString(bad));
        EXPECT_TRUE(ShootDays::all(catalog, "D").empty()) << bad;
    }
    ShootDays::record("P", "2025-01-02", catalog, "D");
    EXPECT_EQ(ShootDays::all(catalog, "D"), (ShootDays::Record{{"P", "2025-01-02"}}));
}

// A full record trimmed after one more project: the latest days stay, ties
// broken by path (descending), whichever project was recorded last.
TEST(ShootDays, KeepsTheFiveHundredLatestDays) {
    struct Case {
        const char* shoot;
        const char* day;
        const char* dropped;  // the one member gone afterwards
    };
    const Case cases[] = {
        {"Old", "2020-01-01", "Old"},       // older than every kept day: the new one goes
        {"New", "2025-01-01", "P000"},      // the oldest day with the lowest path goes
        {"A", "2024-01-01", "A"},           // same day as the oldest, lowest path of them
        {"Z", "2024-01-01", "P000"},        // same day, but its path sorts last: it stays
        {"Undated", "someday", "P000"},     // a day that is no date sorts as its text
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Catalog catalog(dir.filePath("catalog.sqlite"));
        // P000…P499: January to December 2024, P000 the first January one.
        Json j = Json::object();
        for (int i = 0; i < 500; ++i) {
            j[QString("P%1").arg(i, 3, 10, QChar('0')).toStdString()] =
                QString("2024-%1-01").arg(i % 12 + 1, 2, 10, QChar('0')).toStdString();
        }
        catalog.setSetting("shoots.day.D", QString::fromStdString(j.dump()));
        ShootDays::record(c.shoot, c.day, catalog, "D");
        const auto now = ShootDays::all(catalog, "D");
        EXPECT_EQ(now.size(), 500u) << c.shoot;
        EXPECT_EQ(now.count(c.dropped), 0u) << c.shoot;
        if (QString(c.dropped) != c.shoot) {
            EXPECT_EQ(now.at(c.shoot), c.day) << c.shoot;
        }
        EXPECT_EQ(now.count("P012"), 1u) << c.shoot;  // the next January one stays
    }
}
