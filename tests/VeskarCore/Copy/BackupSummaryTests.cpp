/*
 * Checks the text that BackupTo::summary makes of a copy report and a backup plan, line by line
 * and word for word. Each report is built by hand, so no drive is touched and no copy is run.
 * Outcomes, stop text and leftovers come from the report; the drive names and the clashing files
 * come from the plan. Tests that index a single line rely on the order that EveryLineInOrder
 * fixes.
 */
#include "VeskarCore/Copy/BackupSummary.h"

#include <gtest/gtest.h>

namespace {

VerifiedCopy::Item summaryItem(const QString& name, int64_t size = 1) {
    return VerifiedCopy::Item{.source = "2025/Shoot/" + name, .name = name, .size = size, .folder = "2025/Shoot"};
}

BackupTo::Plan planFor(const QString& working = "Work SSD", const QString& backup = "Vault") {
    BackupTo::Plan p;
    p.copy.source = VerifiedCopy::BackupSource{.working = {.name = working}};
    p.copy.target.name = backup;
    return p;
}

// The default plan supplies the names Work SSD and Vault that most expected texts contain.
QStringList lines(const VerifiedCopy::Report& report, const BackupTo::Plan& plan = planFor()) {
    return BackupTo::summary(report, plan);
}

}  // namespace

TEST(BackupSummary, NothingHappenedIsTwoLines) {
    EXPECT_EQ(lines({}), (QStringList{"Nothing was backed up.",
                                      "Nothing on Work SSD or Vault was replaced, moved or deleted."}));
    // A skipped file is named nowhere.
    VerifiedCopy::Report skipped{.outcomes = {{summaryItem("a.mov"), VerifiedCopy::Result::skipped("A file called a.mov is already there.")}}};
    EXPECT_EQ(lines(skipped).size(), 2);
}

TEST(BackupSummary, CopiedFilesCountedInTheSingularAndPlural) {
    // 1500 bytes shows as 2 kB: units are of 1000 and the number is rounded to a whole one, where
    // units of 1024 would give 1. The skipped file doesn't raise the count.
    VerifiedCopy::Report one{.outcomes = {{summaryItem("a.mov", 1500), VerifiedCopy::Result::copied()}, {summaryItem("b.mov", 7), VerifiedCopy::Result::skipped("x")}}};
    EXPECT_EQ(lines(one)[0], "Backed up and checked: 1 file (2 kB) on Vault.");
    VerifiedCopy::Report two{.outcomes = {{summaryItem("a.mov", 100000000), VerifiedCopy::Result::copied()}, {summaryItem("b.mov", 100000000), VerifiedCopy::Result::copied()}}};
    EXPECT_EQ(lines(two)[0], "Backed up and checked: 2 files (200 MB) on Vault.");
}

// A copy that may have been checked against memory rather than read back
// from the backup drive is named, as a card copy's summary names it.
TEST(BackupSummary, CopiesMaybeCheckedFromMemoryAreNamed) {
    VerifiedCopy::Report report{.outcomes = {{summaryItem("a.mov", 10), VerifiedCopy::Result::copied()},
                                             {summaryItem("b.mov", 10), VerifiedCopy::Result::copied()}}};
    report.outcomes[0].readBack = VerifiedCopy::ReadBackWay::fromDevice;
    // Only the file marked here is named on the extra line, yet both still count as backed up: 2
    // files, 10 + 10 = 20 bytes.
    report.outcomes[1].readBack = VerifiedCopy::ReadBackWay::maybeFromMemory;
    EXPECT_EQ(lines(report), (QStringList{"Backed up and checked: 2 files (20 bytes) on Vault.",
                                          "Maybe checked from memory rather than read back from Vault (1): b.mov.",
                                          "Nothing on Work SSD or Vault was replaced, moved or deleted."}));

    // A drive whose name holds a place marker keeps its name whole, the count after it.
    EXPECT_EQ(lines(report, planFor("Work SSD", "Vault %2 %1"))[1],
              "Maybe checked from memory rather than read back from Vault %2 %1 (1): b.mov.");
}

TEST(BackupSummary, EveryLineInOrder) {
    VerifiedCopy::Report report;
    // The stop text arrives in the copy's wording, twice over, so that both places must be turned
    // into the backup's wording.
    report.stopped = "The copy stopped because Vault was unplugged. The copy stopped early.";
    report.outcomes = {{summaryItem("a.mov", 10), VerifiedCopy::Result::copied()},
                       {summaryItem("b.mov"), VerifiedCopy::Result::failed("The copy didn't match.")},
                       {summaryItem("c.mov"), VerifiedCopy::Result::notStarted()}};
    report.leftovers = {"/media/Vault/2025/Shoot/.b.mov.veskar-copy"};
    BackupTo::Plan plan = planFor();
    // Clashes are reported by number alone; unlike b.mov and c.mov, these names must not show up
    // in any line.
    plan.copy.clashes = {summaryItem("d.mov"), summaryItem("e.mov")};
    EXPECT_EQ(lines(report, plan),
              (QStringList{"The backup stopped because Vault was unplugged. The backup stopped early.",
                           "Backed up and checked: 1 file (10 bytes) on Vault.",
                           "Not backed up (2): b.mov \u2014 The copy didn't match; c.mov.",
                           "Left for now, changed since the last backup (2).",
                           "An unfinished hidden copy may be left on Vault; Veskar removes it next time.",
                           "Nothing on Work SSD or Vault was replaced, moved or deleted."}));

    // A stop text without the copy wording stands as it is.
    VerifiedCopy::Report other{.stopped = QString("Vault is full.")};
    EXPECT_EQ(lines(other)[0], "Vault is full.");
}

TEST(BackupSummary, AtMostEightUnfinishedNamed) {
    // Eight names fit without an ellipsis, nine is the first number that needs one, and 1234 must
    // appear in the count without a thousands separator.
    for (int n : {8, 9, 1234}) {
        VerifiedCopy::Report report;
        for (int i = 1; i <= n; ++i) report.outcomes.push_back({summaryItem(QString("f%1.mov").arg(i)), VerifiedCopy::Result::notStarted()});
        // The unfinished files are on the second line, as a line about what was backed up comes
        // first even when nothing was.
        const QString line = lines(report)[1];
        EXPECT_TRUE(line.startsWith(QString("Not backed up (%1): f1.mov; f2.mov; ").arg(n))) << line.toStdString();
        EXPECT_EQ(line.contains("f8.mov"), true);
        EXPECT_EQ(line.contains("f9.mov"), false);
        EXPECT_EQ(line.endsWith("; \u2026"), n > 8) << line.toStdString();
    }
}

TEST(BackupSummary, NamesAreNotReadAsPlaceholders) {
    VerifiedCopy::Report report{.outcomes = {{summaryItem("a.mov", 10), VerifiedCopy::Result::copied()}}};
    // Filling the text with chained arg calls would break here: "Nothing on %1 or %2" given "Work
    // %2" becomes "Nothing on Work %2 or %2", and the next call would then put the backup's name
    // in both places.
    EXPECT_EQ(lines(report, planFor("Work %2", "Vault %1")),
              (QStringList{"Backed up and checked: 1 file (10 bytes) on Vault %1.",
                           "Nothing on Work %2 or Vault %1 was replaced, moved or deleted."}));
}
