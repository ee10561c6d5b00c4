// Two connections, and threads sharing one connection, on one catalog file.
#include "CatalogTestSupport.h"

#include <chrono>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// Two starts of the program opening one catalog at the same moment: each reads
// the version, then migrates. The one that comes second finds the steps done by
// the first and opens the file as it is, rather than running them again.
TEST(CatalogDatabase, TwoConnectionsOpeningAnUnmigratedFileTogetherBothOpenIt) {
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        CatalogFolder folder;
        {
            // A file of no version yet, already in the catalog's journal mode.
            RawDb raw(folder.file());
            ASSERT_EQ(raw.exec("PRAGMA journal_mode=WAL;"), SQLITE_OK) << raw.lastError();
            ASSERT_EQ(raw.text("PRAGMA journal_mode"), "wal");
        }
        std::latch start(2);
        std::mutex m;
        std::vector<std::string> failures;
        {
            std::vector<std::jthread> openers;
            for (int t = 0; t < 2; ++t) {
                openers.emplace_back([&, t] {
                    start.arrive_and_wait();
                    try {
                        Catalog catalog(folder.file());
                        catalog.upsertDrive(sampleDrive(QStringLiteral("D%1").arg(t)));
                    } catch (const std::exception& e) {
                        std::lock_guard guard(m);
                        failures.push_back(e.what());
                    }
                });
            }
        }
        ASSERT_EQ(failures, std::vector<std::string>{});
        Catalog catalog(folder.file());
        EXPECT_EQ(catalog.intValue("PRAGMA user_version"), Catalog::schemaVersion);
        EXPECT_EQ(catalog.drives().size(), size_t{2});
    }
}
