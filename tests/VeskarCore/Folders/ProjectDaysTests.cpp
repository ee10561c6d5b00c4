#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Folders/ProjectDays.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

TEST(ProjectDays, DayFolderNamesAndOrdinals) {
    EXPECT_EQ(ProjectDays::name(12), "Day 12");
    struct Case { const char* name; std::optional<int64_t> number; };
    for (const Case& c : {Case{"Day 7", 7}, Case{"Day 1", 1}, Case{"Day 999", 999}, Case{"Day 07", std::nullopt},
                          Case{"Day +7", std::nullopt}, Case{"day 7", std::nullopt}, Case{"Day 0", std::nullopt},
                          Case{"Day 1000", std::nullopt}, Case{"Day 7b", std::nullopt}, Case{"Day ", std::nullopt},
                          Case{"Day  7", std::nullopt}, Case{"Day 7 ", std::nullopt}})
        EXPECT_EQ(ProjectDays::number(c.name), c.number) << c.name;
    EXPECT_EQ(ProjectDays::ordinal(1), "first");
    EXPECT_EQ(ProjectDays::ordinal(10), "tenth");
    EXPECT_EQ(ProjectDays::ordinal(11), "day 11");
    EXPECT_EQ(ProjectDays::ordinal(0), "day 0");
    EXPECT_EQ(ProjectDays::ordinal(-2), "day -2");
}

TEST(ProjectDays, RecordDecodesOnlyObjectsOfWholeNumbers) {
    const auto r = ProjectDays::decode(QString(R"({"2025/Acme/31.05.25 Shoot":{"2025-05-31":1,"2025-06-01":2}})"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r.at("2025/Acme/31.05.25 Shoot").at("2025-06-01"), 2);
    EXPECT_EQ(ProjectDays::decode(ProjectDays::encode(r)), r);
    for (const char* bad : {"", "[]", R"({"a":1})", R"({"a":{"2025-05-31":1.5}})", R"({"a":{"d":"1"}})", "{"})
        EXPECT_TRUE(ProjectDays::decode(QString(bad)).empty()) << bad;
    EXPECT_TRUE(ProjectDays::decode(std::nullopt).empty());
}

TEST(ProjectDays, PuttingReplacesADayAndKeepsTheLatestFiveHundredProjects) {
    ProjectDays::Record r;
    ProjectDays::put(r, "P", "2025-01-01", 1);
    ProjectDays::put(r, "P", "2025-01-01", 3);
    EXPECT_EQ(r.at("P").at("2025-01-01"), 3);

    r.clear();
    // 500 projects, project i on day 2020-01-01 + i days; project 0 is the oldest.
    const QDate start(2020, 1, 1);
    for (int i = 0; i < 500; ++i)
        ProjectDays::put(r, QString("P%1").arg(i), start.addDays(i).toString(Qt::ISODate), 1);
    ProjectDays::put(r, "New", "2030-01-01", 1);
    EXPECT_EQ(r.size(), 500u);
    EXPECT_TRUE(r.contains("New"));
    EXPECT_FALSE(r.contains("P0"));
    EXPECT_TRUE(r.contains("P1"));
    // An old day for a new project: the new project is the one cut.
    ProjectDays::put(r, "Old", "2001-01-01", 1);
    EXPECT_EQ(r.size(), 500u);
    EXPECT_FALSE(r.contains("Old"));
}

// Cards are added to the projects of one drive off the GUI thread, several at
// once: no project's day number is lost to another project's write. The first
// writer is held between its read and its write until the second is under
// way: it has read the record too, or it waits for the first to finish.
TEST(ProjectDays, RecordingTwoProjectsAtOnceKeepsBoth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Catalog catalog(dir.filePath("catalog.sqlite"));
    ProjectDays::record("2025/Client work/Earlier", "2025-05-30", 1, catalog, "D");

    std::mutex lock;
    std::condition_variable told;
    bool firstRead = false, secondUnderWay = false, heldTooLong = false;
    const auto tell = [&](bool& what) {
        {
            std::lock_guard guard(lock);
            what = true;
        }
        told.notify_all();
    };
    // A minute is never needed: past it the seam is broken, and the test fails instead of hanging.
    const auto await = [&](const bool& what) {
        std::unique_lock guard(lock);
        if (!told.wait_for(guard, std::chrono::minutes(1), [&] { return what; })) heldTooLong = true;
    };
    catalog.setWaitingHook([&] { tell(secondUnderWay); });
    std::thread first([&] {
        ProjectDays::record("2025/Client work/First", "2025-06-01", 2, catalog, "D", [&] {
            tell(firstRead);
            await(secondUnderWay);
        });
    });
    await(firstRead);
    std::thread second([&] {
        ProjectDays::record("2025/Client work/Second", "2025-06-01", 3, catalog, "D", [&] { tell(secondUnderWay); });
    });
    first.join();
    second.join();
    catalog.setWaitingHook({});
    EXPECT_FALSE(heldTooLong);
    EXPECT_EQ(ProjectDays::all(catalog, "D"), (ProjectDays::Record{{"2025/Client work/Earlier", {{"2025-05-30", 1}}},
                                                                   {"2025/Client work/First", {{"2025-06-01", 2}}},
                                                                   {"2025/Client work/Second", {{"2025-06-01", 3}}}}));
}
