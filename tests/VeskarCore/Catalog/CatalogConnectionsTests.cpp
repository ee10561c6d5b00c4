// Two connections, and threads sharing one connection, on one catalog file.
#include "CatalogTestSupport.h"
#include "Support/LogCatcher.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <stdexcept>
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

namespace {

// Sees every journal-mode switch any connection opened in its scope starts,
// through SQLite's statement trace, and calls `onSwitch` with the switch's
// number (1 for the first) on the thread that runs it, before it runs. A
// connection opened before the scope is not seen.
class JournalSwitches {
public:
    explicit JournalSwitches(std::function<void(int)> onSwitch) : onSwitch_(std::move(onSwitch)) {
        current_ = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&JournalSwitches::watchConnection));
    }
    ~JournalSwitches() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&JournalSwitches::watchConnection));
        current_ = nullptr;
    }
    JournalSwitches(const JournalSwitches&) = delete;
    JournalSwitches& operator=(const JournalSwitches&) = delete;

    int count() const { return count_; }

private:
    static int watchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &JournalSwitches::traced, nullptr);
        return SQLITE_OK;
    }
    static int traced(unsigned, void*, void* stmt, void*) {
        const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
        if (current_ && sql.find("journal_mode=") != std::string::npos) current_->onSwitch_(++current_->count_);
        return 0;
    }

    static inline JournalSwitches* current_ = nullptr;
    std::function<void(int)> onSwitch_;
    std::atomic<int> count_ = 0;
};

std::string journalMode(Catalog& catalog) {
    Catalog::Statement mode = catalog.prepare("PRAGMA journal_mode");
    return mode.step() ? mode.text(0).toStdString() : "<none>";
}

}  // namespace

// A brand-new file that another opener is switching to WAL at the same moment:
// that opener holds the file's write lock while it rewrites the header. The
// catalog's switch, refused at first, is tried again once the other has
// finished, and finds the file in WAL already.
TEST(CatalogDatabase, JournalSwitchWaitsForAnotherOpenerSwitchingTheSameNewFile) {
    CatalogFolder folder;
    RawDb other(folder.file());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK) << other.lastError();
    int released = 0;
    JournalSwitches switches([&](int n) {
        // The catalog's first switch was refused; the other opener finishes its own.
        if (n != 2) return;
        EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK) << other.lastError();
        EXPECT_EQ(other.text("PRAGMA journal_mode=WAL"), "wal");
        released = n;
    });
    try {
        Catalog catalog(folder.file());
        EXPECT_EQ(journalMode(catalog), "wal");
        EXPECT_EQ(catalog.intValue("PRAGMA user_version"), Catalog::schemaVersion);
        catalog.upsertDrive(sampleDrive("D"));
    } catch (const Catalog::CatalogError& e) {
        ADD_FAILURE() << "the second opener failed: " << e.what();
    }
    EXPECT_EQ(released, 2);
    EXPECT_EQ(switches.count(), 2);  // the catalog's refused switch and its switch again
    EXPECT_EQ(other.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.text("SELECT uuid FROM drives"), "D");
}

// Another connection holding the new file's write lock past the busy time-out:
// the switch gives up as any statement would, and the opening is refused with
// the switch's error, logged.
TEST(CatalogDatabase, AJournalSwitchHeldPastTheBusyTimeoutIsRefusedAndLogged) {
    CatalogFolder folder;
    RawDb other(folder.file());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK) << other.lastError();
    LogCatcher log;
    const auto start = std::chrono::steady_clock::now();
    try {
        Catalog catalog(folder.file());
        ADD_FAILURE() << "the opening should time out";
    } catch (const Catalog::CatalogError& e) {
        EXPECT_STREQ(e.what(), "catalogue: database is locked");
        EXPECT_EQ(e.kind(), Catalog::CatalogError::Kind::sql);
        EXPECT_EQ(e.resultCode() & 0xff, SQLITE_BUSY);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(log.count("veskar.catalog", QtWarningMsg,
                        "can't switch the catalog " + folder.file() + " to WAL: database is locked"),
              1);
    EXPECT_EQ(other.exec("COMMIT"), SQLITE_OK) << other.lastError();
    EXPECT_EQ(other.text("PRAGMA journal_mode"), "delete");
}

// Two starts of the program opening one catalog at the same moment: each reads
// the version, switches the journal, then migrates. The one that comes second
// waits for the first one's switch, finds the steps done by the first and opens
// the file as it is, rather than running them again.
TEST(CatalogDatabase, TwoConnectionsOpeningAnUnmigratedFileTogetherBothOpenIt) {
    constexpr int kRounds = 10;
    // A file of no version yet in the catalog's journal mode, and a file not made yet.
    for (const bool brandNew : {false, true}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(testing::Message() << (brandNew ? "brand-new file, " : "unmigrated WAL file, ") << round);
            CatalogFolder folder;
            if (!brandNew) {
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
                            if (journalMode(catalog) != "wal") throw std::runtime_error("opened in " + journalMode(catalog));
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
}
