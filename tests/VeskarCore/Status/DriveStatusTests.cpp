#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarCore/Status/WordingTest.h"

#include <gtest/gtest.h>

namespace {

using DriveStatus = WordingTest;

TEST_F(DriveStatus, CapacityAndFreeSpace) {
    EXPECT_EQ(Summary::workingHeadline(1200000000000), "1.2 TB free");
    EXPECT_EQ(Summary::workingCapacity(333000000000, 1000000000000), u("of 1 TB · 67% full"));
    EXPECT_EQ(Summary::workingCapacity(0, 0), u("of 0 bytes · 0% full"));
    EXPECT_EQ(Summary::workingCapacity(2000, 1000), u("of 1 kB · -100% full"));

    EXPECT_EQ(Summary::browserStatusBar(1, 5000000000), u("1 item · 5 GB available"));
    EXPECT_EQ(Summary::browserStatusBar(0, 5000000000), u("0 items · 5 GB available"));
    EXPECT_EQ(Summary::browserStatusBar(1234, 5000000000), u("1,234 items · 5 GB available"));
}

TEST_F(DriveStatus, GettingToKnowADrive) {
    const DriveScanner::KnowProgress progress{.doneBytes = 1200000000, .totalBytes = 5000000000};
    const QString lead = u("Getting to know Backup A · 1.2 GB of 5 GB");
    const struct {
        std::optional<double> timeLeft;
        bool waiting, paused;
        const char* tail;
    } cases[] = {
        {std::nullopt, false, false, ""},
        {300, false, false, " · about 5 min left"},
        {300, true, false, " · waiting for the card"},
        {300, false, true, " · paused"},
        {300, true, true, " · paused"},
        {std::nullopt, true, false, " · waiting for the card"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summary::gettingToKnow("Backup A", progress, c.timeLeft, c.waiting, c.paused), lead + u(c.tail))
            << c.tail;
    }
}

TEST_F(DriveStatus, BackupDriveLine) {
    const Date seen = local(2026, 2, 3, 9);
    const QString backsUp = u(
        "A backup drive: Veskar backs up to it, adding checked copies and never changing or deleting anything on it.");
    const QString checks = u("A backup drive: Veskar only reads it, and checks your working drives against it.");
    const QString ready =
        u("A backup drive: Veskar only reads it, and gets it ready for when you switch on Backup checks.");
    const QString unread =
        u("A backup drive Veskar hasn't read yet. Plug it in once and Veskar reads it in the background.");
    const struct {
        bool pluggedIn;
        int64_t percent;
        bool read, checksOn, backsUp;
        QString line;
    } cases[] = {
        {false, 0, false, true, true, unread},
        {false, 100, false, false, false, unread},
        {true, 0, false, true, false, checks + u(" 0% fingerprinted — until it's done, files on it don't count as backed up yet.")},
        {true, 100, true, true, true, backsUp},
        {true, 100, true, true, false, checks},
        {true, 120, true, false, false, ready},
        {false, 100, true, false, true, backsUp + u(" Remembered from Tue 3 Feb.")},
        {false, 99, true, true, false, checks + u(" 99% fingerprinted — plug it in to carry on.")},
        {true, 40, true, false, false, ready + u(" 40% fingerprinted — until it's done, files on it don't count as backed up yet.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summary::backupDriveLine("Backup A", c.pluggedIn, c.percent, seen, c.read, c.checksOn, c.backsUp),
                  c.line);
    }
}

TEST_F(DriveStatus, NotesAndUnpluggedDrives) {
    EXPECT_EQ(Summary::backupKnowNote("Backup A"),
              "You can unplug Backup A any time: it carries on where it stopped next time. Cards always come first.");
    EXPECT_EQ(Summary::gettingToKnowNote("Backup A"),
              "You don't need to wait for it: while Backup A is plugged in, cards are checked against it directly. "
              "This is so Veskar can check cards later with Backup A unplugged.");
    EXPECT_EQ(Summary::workingUnplugged("Working", local(2026, 2, 3)),
              "Not plugged in. Showing what was on Working when it was last connected, Tue 3 Feb.");

    BrowseResult drive{.drive = "Working", .pluggedIn = true, .lastSeen = local(2026, 2, 3),
                       .capacity = 2000000000000, .free = 500000000000};
    EXPECT_EQ(Summary::unpluggedBanner(drive), std::nullopt);
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 1.5 TB used · 500 GB free"));

    drive.pluggedIn = false;
    EXPECT_EQ(Summary::unpluggedBanner(drive),
              "Not plugged in. Showing what was on Working when it was last connected, 3 Feb. Plug it in to open files.");
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 1.5 TB used · 500 GB free · as of 3 Feb"));

    drive.free = 3000000000000;  // more free than the capacity: nothing used
    drive.pluggedIn = true;
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 0 bytes used · 3 TB free"));
}

}  // namespace
