// Two connections, and threads sharing one connection, on one catalog file.
#include "CatalogTestSupport.h"

#include <chrono>
#include <thread>

TEST(CatalogDatabase, SecondConnectionWaitsForTheFirstWithinTheBusyTimeout) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    Catalog other(folder.file());  // a second connection, as a second process would have
    using Clock = std::chrono::steady_clock;

    // Held briefly: the write waits, then succeeds. The hold is timed from
    // before the write starts, so the write cannot end sooner however the
    // threads are run.
    other.exec("BEGIN IMMEDIATE");
    const auto start = Clock::now();
    std::jthread release([&] {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(400));
        other.exec("COMMIT");
    });
    catalog.setSetting("waited", "yes");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
    release.join();
    EXPECT_EQ(other.setting("waited"), "yes");

    // Held past the time-out: the write fails with SQLite's busy message after about five seconds.
    other.exec("BEGIN IMMEDIATE");
    const auto start2 = Clock::now();
    try {
        catalog.setSetting("late", "no");
        ADD_FAILURE() << "the write should time out";
    } catch (const Catalog::CatalogError& e) {
        EXPECT_STREQ(e.what(), "catalogue: database is locked");
        EXPECT_EQ(e.resultCode() & 0xff, SQLITE_BUSY);
    }
    const auto waited = Clock::now() - start2;
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(30));
    other.exec("ROLLBACK");
    EXPECT_EQ(catalog.setting("late"), std::nullopt);
}

TEST(CatalogDatabase, EachCatalogStartsWithItsOwnEmptyCounters) {
    CatalogFolder folder;
    Catalog first(folder.file());
    first.upsertDrive(sampleDrive("D"));
    first.upsertFile(sampleFile("D", "a"));
    Catalog second(folder.file());
    EXPECT_EQ(first.changes("D"), 1);
    EXPECT_EQ(second.changes("D"), 0);
    EXPECT_EQ(second.listingChanges("D"), 0);
    EXPECT_EQ(second.allChanges(), 0);
    EXPECT_STREQ(Catalog::fileCols, "drive,path,size,mtime_ns,kind,counts,reason,capture,camera,hash,hashed_at,born,ctime_ns");
}

TEST(CatalogDatabase, ThreadsSharingOneCatalogSerialiseTheirTransactions) {
    CatalogFolder folder;
    Catalog catalog(folder.file());
    catalog.upsertDrive(sampleDrive("D"));
    constexpr int kThreads = 4;
    constexpr int kBatches = 20;
    constexpr int kFiles = 10;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int b = 0; b < kBatches; ++b) {
                    // Each batch is one transaction; another thread's statements
                    // must never land inside it or start one of their own meanwhile.
                    catalog.transaction([&] {
                        for (int f = 0; f < kFiles; ++f) {
                            const QString path = QStringLiteral("t%1/b%2/f%3").arg(t).arg(b).arg(f);
                            catalog.upsertFile(sampleFile("D", path));
                            catalog.setHash("D", path, "h", Date::now());
                        }
                    });
                    EXPECT_FALSE(catalog.files("D").empty());
                }
            });
        }
    }
    EXPECT_EQ(catalog.filePaths("D").size(), size_t{kThreads * kBatches * kFiles});
    EXPECT_EQ(catalog.changes("D"), 2 * kThreads * kBatches * kFiles);
    EXPECT_EQ(catalog.listingChanges("D"), kThreads * kBatches * kFiles);
    catalog.refreshCounts("D");
    EXPECT_EQ(catalog.drive("D")->filesHashed, kThreads * kBatches * kFiles);
}
