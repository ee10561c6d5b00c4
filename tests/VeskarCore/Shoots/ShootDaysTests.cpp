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

TEST(ShootDays, KeepsAtMostFiveHundredDroppingTheOldestButNeverTheNewOne) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    ShootDays::Record full;
    for (int i = 0; i < 500; ++i)
        full[QString("P%1").arg(i, 3, 10, QChar('0'))] = QString("2024-%1-01").arg(i % 12 + 1, 2, 10, QChar('0'));
    Json j = Json::object();
    for (const auto& [p, d] : full) j[p.toStdString()] = d.toStdString();
    catalog.setSetting("shoots.day.D", QString::fromStdString(j.dump()));
    // Older than everything kept, yet the one just recorded stays.
    ShootDays::record("Old", "2020-01-01", catalog, "D");
    auto now = ShootDays::all(catalog, "D");
    EXPECT_EQ(now.size(), 500u);
    EXPECT_EQ(now.at("Old"), "2020-01-01");
    EXPECT_EQ(now.count("P000"), 0u);  // a January day: among the oldest
    EXPECT_EQ(now.count("P011"), 1u);  // December stays
}
