/*
 * Checks the texts and the fraction that BackupProgressRow::make derives from raw counts, and
 * which events leave a BackupProgressWindow shown. The row tests go through row(), which passes an
 * Input on with a fixed drive and project name, so a case sets just the fields it is about. Whole
 * strings are compared, so a changed dash, unit or plural fails here.
 */
#include "VeskarCore/Copy/BackupProgress.h"
#include "Support/WordingTest.h"

#include <gtest/gtest.h>

namespace {

using BackupProgress = WordingTest;

// The defaults describe one file of one with no bytes. The cases use designated initialisers,
// which C++ accepts only in declaration order, so reordering fields breaks them.
struct Input {
    int64_t file = 1, files = 1, bytesDone = 0, bytesTotal = 0;
    std::optional<double> secondsLeft;
    std::optional<QString> waiting;
    bool paused = false;
    int64_t waitingAfter = 0;
};

BackupProgressRow row(const Input& in) {
    return BackupProgressRow::make("Backup A", "Acme", in.file, in.files, in.bytesDone, in.bytesTotal,
                                   in.secondsLeft, in.waiting, in.paused, in.waitingAfter);
}

TEST_F(BackupProgress, TitleAndFileCount) {
    // The file number is capped at the total, so 5 of 3 reads "3 of 3". A total of zero or less
    // drops the count and leaves the project name alone.
    const struct {
        int64_t file, files;
        const char* detail;
    } cases[] = {
        {2, 12, "Acme · 2 of 12 files"}, {5, 3, "Acme · 3 of 3 files"}, {1, 1, "Acme · 1 of 1 file"},
        {0, 0, "Acme"},                  {3, -1, "Acme"},               {0, 4, "Acme · 0 of 4 files"},
    };
    for (const auto& c : cases) {
        const auto r = row({.file = c.file, .files = c.files});
        EXPECT_EQ(r.title, "Backing up to Backup A");
        EXPECT_EQ(r.detail, QString::fromUtf8(c.detail)) << c.detail;
    }
}

TEST_F(BackupProgress, AmountTakesTheFirstRuleThatApplies) {
    // Paused replaces the time left but keeps the bytes, unless the total is 0. A waiting reason
    // that is set but empty still wins, giving an empty amount.
    const struct {
        Input in;
        const char* amount;
    } cases[] = {
        {{.bytesDone = 1200000000, .bytesTotal = 5000000000}, "1.2 GB of 5 GB"},
        {{.bytesDone = 1200000000, .bytesTotal = 5000000000, .secondsLeft = 300}, "1.2 GB of 5 GB — about 5 min left"},
        {{.bytesDone = 0, .bytesTotal = 0, .secondsLeft = 300}, "about 5 min left"},
        {{.bytesDone = 1200000000, .bytesTotal = 5000000000, .secondsLeft = 300, .paused = true}, "1.2 GB of 5 GB — Paused"},
        {{.bytesTotal = 0, .paused = true}, "Paused"},
        {{.bytesTotal = 0}, ""},
        {{.bytesDone = 7000000000, .bytesTotal = 5000000000}, "5 GB of 5 GB"},
        // A waiting reason wins over everything and hides the bytes.
        {{.bytesDone = 1, .bytesTotal = 5000000000, .secondsLeft = 300, .waiting = "waiting for the card", .paused = true},
         "Waiting for the card"},
        {{.bytesTotal = 5000000000, .waiting = "Backup A is busy"}, "Backup A is busy"},
        {{.bytesTotal = 5000000000, .waiting = ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(row(c.in).amount, QString::fromUtf8(c.amount)) << c.amount;
}

TEST_F(BackupProgress, FractionAndQueue) {
    EXPECT_EQ(row({.bytesDone = 1, .bytesTotal = 4}).fraction, 0.25);
    EXPECT_EQ(row({.bytesDone = 7000000000, .bytesTotal = 5000000000}).fraction, 1.0);
    EXPECT_EQ(row({.bytesDone = -5, .bytesTotal = 10}).fraction, 0.0);
    // With no total there is nothing to divide by, so the fraction is absent, not 0.
    EXPECT_EQ(row({.bytesDone = 5, .bytesTotal = 0, .paused = true}).fraction, std::nullopt);

    EXPECT_EQ(row({.waitingAfter = 1}).more, "1 more waiting");
    EXPECT_EQ(row({.waitingAfter = 3}).more, "3 more waiting");
    EXPECT_EQ(row({.waitingAfter = 0}).more, std::nullopt);
    EXPECT_EQ(row({.waitingAfter = -2}).more, std::nullopt);
}

TEST(BackupProgressWindowTests, OnlyTheUserOpensIt) {
    BackupProgressWindow window;
    EXPECT_FALSE(window.shown);
    window.started(false);
    EXPECT_FALSE(window.shown);
    window.started(true);
    EXPECT_TRUE(window.shown);
    // A start not asked for by the user leaves an open window open, just as it left a closed one
    // closed above.
    window.started(false);
    EXPECT_TRUE(window.shown);
    window.idle();
    EXPECT_FALSE(window.shown);
    window.reopened();
    EXPECT_TRUE(window.shown);
    window.closed();
    EXPECT_EQ(window, BackupProgressWindow{});
}

}  // namespace
