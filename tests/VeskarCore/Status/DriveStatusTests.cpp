/*
 * Pins the exact sentences shown about working drives, backup drives and the cards plugged in
 * beside them. The tests hand plain numbers, dates and small result structs to Summary functions
 * and compare whole strings, so a change of wording, rounding or precedence shows up here. The
 * helpers check(), backedUp(), missing(), unconfirmed() and drive() build the backup results that
 * the later tests share. Those results have a fixed check time, and the tests pass in their own
 * "now", so words such as "today" don't depend on the clock.
 */
#include "VeskarCore/Status/DriveStatus.h"
#include "Support/WordingTest.h"

#include <gtest/gtest.h>

namespace {

using DriveStatus = WordingTest;

TEST_F(DriveStatus, CapacityAndFreeSpace) {
    // Sizes use decimal units, so 1,200,000,000,000 bytes are 1.2 TB.
    EXPECT_EQ(Summary::workingHeadline(1200000000000), "1.2 TB free");
    // Free space comes first, then capacity. The share is of used space and is rounded: (1000 -
    // 333) / 1000 is 66.7%, shown as 67%.
    EXPECT_EQ(Summary::workingCapacity(333000000000, 1000000000000), u("of 1 TB · 67% full"));
    // A capacity of zero must give 0% and not a division by zero.
    EXPECT_EQ(Summary::workingCapacity(0, 0), u("of 0 bytes · 0% full"));
    EXPECT_EQ(Summary::workingCapacity(2000, 1000), u("of 1 kB · -100% full"));

    EXPECT_EQ(Summary::browserStatusBar(1, 5000000000), u("1 item · 5 GB available"));
    EXPECT_EQ(Summary::browserStatusBar(0, 5000000000), u("0 items · 5 GB available"));
    EXPECT_EQ(Summary::browserStatusBar(1234, 5000000000), u("1,234 items · 5 GB available"));
}

TEST_F(DriveStatus, GettingToKnowADrive) {
    const DriveScanner::KnowProgress progress{.doneBytes = 1200000000, .totalBytes = 5000000000};
    const QString lead = u("Getting to know Backup A · 1.2 GB of 5 GB");
    // Only one tail is shown, and paused beats waiting, which beats the time left. The time is in
    // seconds, so 300 reads as 5 min, and without an estimate the line simply ends after the
    // sizes.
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
    const QString checks = u("A backup drive: Veskar checks your working drives against it. It only ever adds "
                             "checked copies to it and never changes or removes what is there.");
    const QString ready =
        u("A backup drive: Veskar gets it ready for when you switch on Backup checks. It only ever adds checked "
          "copies to it and never changes or removes what is there.");
    const QString unread =
        u("A backup drive Veskar hasn't read yet. Plug it in once and Veskar reads it in the background.");
    // The line is a sentence about the drive's role plus an optional tail. "Hasn't read yet" needs
    // a drive that is both unread and unplugged; once plugged in, an unread drive gets its role
    // and its percentage. Otherwise backsUp picks the role first, even with checks off, then
    // checksOn, and what remains is "gets it ready". Below 100% the tail depends on whether the
    // drive is plugged in; from 100% on, 120 included, only an unplugged drive has a tail, the
    // date it is remembered from.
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
    // This sentence has the weekday in its date, unlike the banner further down, which says just
    // "3 Feb". The title and detail calls after it give the same text in two pieces.
    EXPECT_EQ(Summary::workingUnplugged("Working", local(2026, 2, 3)),
              "Not plugged in. Showing what was on Working when it was last connected, Tue 3 Feb.");
    EXPECT_EQ(Summary::workingUnpluggedTitle(), "Not plugged in.");
    EXPECT_EQ(Summary::workingUnpluggedDetail("Working", local(2026, 2, 3)),
              "Showing what was on Working when it was last connected, Tue 3 Feb.");

    // Used space isn't stored but worked out: 2 TB capacity less 500 GB free gives the 1.5 TB in
    // the footer.
    BrowseResult drive{.drive = "Working", .pluggedIn = true, .lastSeen = local(2026, 2, 3),
                       .capacity = 2000000000000, .free = 500000000000};
    EXPECT_EQ(Summary::unpluggedBanner(drive), std::nullopt);
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 1.5 TB used · 500 GB free"));

    // Unplugging the same drive brings up the banner and adds "as of" to the footer, since the
    // numbers are now those of lastSeen.
    drive.pluggedIn = false;
    EXPECT_EQ(Summary::unpluggedBanner(drive),
              "Not plugged in. Showing what was on Working when it was last connected, 3 Feb. Plug it in to open files.");
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 1.5 TB used · 500 GB free · as of 3 Feb"));

    drive.free = 3000000000000;  // more free than the capacity: nothing used
    drive.pluggedIn = true;
    EXPECT_EQ(Summary::driveFooter(drive), u("2 TB drive · 0 bytes used · 3 TB free"));
}

// A backup check of the working drive with the given projects and backup drives.
Check2Result check(std::vector<Check2Result::Project> projects, std::vector<Check2Result::Backup> backups,
                   QStringList unread = {}) {
    Check2Result result;
    result.working = "Working";
    result.free = 500000000000;
    // A free function isn't a member of the fixture, so local() needs its class name here, while
    // the tests call it bare.
    result.checkedAt = WordingTest::local(2026, 3, 10, 14, 5);
    result.backups = std::move(backups);
    result.unread = std::move(unread);
    result.projects = std::move(projects);
    return result;
}

Check2Result::Project backedUp(const char* path) {
    return {.path = path, .name = path, .status = Status::green};
}
// The file is listed as not backed up but not as unconfirmed, so it is really missing and its
// project counts as not backed up.
Check2Result::Project missing(const char* path) {
    return {.path = path, .name = path, .status = Status::red, .notBackedUp = {QString(path) + "/a.mp4"}};
}
// The same file stands in both lists: no backup is confirmed, but a fingerprint check may still
// settle it. The backup line and the status bar call such a project being checked, although its
// status is red just like that of missing().
Check2Result::Project unconfirmed(const char* path) {
    const QString file = QString(path) + "/a.mp4";
    return {.path = path, .name = path, .status = Status::red, .notBackedUp = {file}, .notConfirmed = {file}};
}
// By default all 10 of 10 files are fingerprinted, so a drive adds no progress to a line unless a
// test passes other counts.
Check2Result::Backup drive(const char* name, bool pluggedIn, int64_t total = 10, int64_t fingerprinted = 10) {
    return {.name = name, .pluggedIn = pluggedIn, .filesTotal = total, .filesFingerprinted = fingerprinted};
}

TEST_F(DriveStatus, BackupLineOfTheWorkingDrive) {
    const Date now = local(2026, 3, 10, 18);
    // Missing projects decide the line first, then unconfirmed ones, then "All backed up", which
    // also holds for no projects at all. With two missing and one unconfirmed the count is 2. Only
    // the first unfinished drive is named: B with 4 of 10 gives 40%, and C with 2 of 3 is left
    // out. A drive with 0 of 0 files counts as finished. "Against" lists plugged-in drives only,
    // and with none plugged in the check is "from catalogues". Without any backups, the line asks
    // for a drive or names the unread ones.
    const struct {
        Check2Result result;
        const char* line;
    } cases[] = {
        {check({backedUp("Acme")}, {drive("Backup A", true), drive("Backup B", true), drive("Backup C", false)}),
         "All backed up · checked today 14:05 against Backup A and Backup B"},
        {check({backedUp("Acme")}, {drive("Backup C", false)}), "All backed up · checked today 14:05 from catalogues"},
        {check({}, {drive("Backup A", true)}), "All backed up · checked today 14:05 against Backup A"},
        {check({missing("Acme")}, {drive("Backup A", true)}), "1 project not backed up"},
        {check({missing("Acme"), missing("Bolt"), unconfirmed("Cask")},
               {drive("Backup A", true), drive("Backup B", true, 10, 4), drive("Backup C", true, 3, 2)}),
         "2 projects not backed up · Backup B: 40% fingerprinted"},
        {check({unconfirmed("Acme")}, {drive("Backup A", true, 0, 0), drive("Backup B", false, 3, 1)}),
         "Checking 1 project against backups · Backup B: 33% fingerprinted"},
        {check({unconfirmed("Acme"), unconfirmed("Bolt")}, {drive("Backup A", true)}),
         "Checking 2 projects against backups"},
        {check({}, {}), "No backup drive yet. Plug one in and choose Backup drive."},
        {check({}, {}, {"A"}), "Veskar hasn't read A yet. Plug it in once and Veskar reads it in the background."},
        {check({}, {}, {"A", "B"}),
         "Veskar hasn't read A and B yet. Plug each one in once and Veskar reads it in the background."},
    };
    for (const auto& c : cases) EXPECT_EQ(Summary::backupLine(c.result, now), u(c.line)) << c.line;

    // The check time stays at 10 Mar 14:05 while "now" moves on: a day later it reads "yesterday",
    // and four days later the date.
    const Check2Result older = check({backedUp("Acme")}, {drive("Backup A", false)});
    EXPECT_EQ(Summary::backupLine(older, local(2026, 3, 11, 9)), u("All backed up · checked yesterday 14:05 from catalogues"));
    EXPECT_EQ(Summary::backupLine(older, local(2026, 3, 14, 9)), u("All backed up · checked 10 Mar 14:05 from catalogues"));
}

TEST_F(DriveStatus, FingerprintProgressAndUnreadDrives) {
    // Percentages are cut off, not rounded: 101 of 200 is 50.5% and shows 50, and 999 of 1000
    // shows 99, so an unfinished drive doesn't claim 100%. Drives with no files or with all of
    // them done are left out, but an unplugged one that is unfinished stays in.
    const Check2Result result = check({}, {drive("Empty", true, 0, 0), drive("Half", true, 200, 101),
                                           drive("Done", true, 5, 5), drive("Almost", false, 1000, 999)});
    EXPECT_EQ(Summary::fingerprintProgress(result),
              (QStringList{"Half: 50% fingerprinted", "Almost: 99% fingerprinted"}));

    // The note needs both a backup that was read and one that wasn't. With nothing unread there is
    // nothing to say, and with only unread drives backupLine() already says it.
    EXPECT_EQ(Summary::unreadBackupsNote(check({}, {drive("Backup A", true)})), std::nullopt);
    EXPECT_EQ(Summary::unreadBackupsNote(check({}, {}, {"Backup B"})), std::nullopt);
    EXPECT_EQ(Summary::unreadBackupsNote(check({}, {drive("Backup A", true)}, {"Backup B"})),
              "Backup B hasn't been read yet, so it doesn't count. Plug it in once and Veskar reads it in the background.");
    // Several names change the verbs and pronouns too, and the list has a comma between names but
    // "and" before the last.
    EXPECT_EQ(Summary::unreadBackupsNote(check({}, {drive("Backup A", true)}, {"B", "C", "D"})),
              "B, C and D haven't been read yet, so they don't count. Plug each one in once and Veskar reads them in "
              "the background.");
}

TEST_F(DriveStatus, WorkingBannerAndStatusBar) {
    const Date now = local(2026, 3, 10, 18);
    EXPECT_EQ(Summary::workingBanner(check({backedUp("Acme")}, {drive("Backup A", true)}), now),
              "Everything is backed up. Checked today at 14:05 against Backup A.");
    EXPECT_EQ(Summary::workingBanner(check({backedUp("Acme")}, {drive("Backup A", false)}), local(2026, 3, 12)),
              "Everything is backed up. Checked 10 Mar at 14:05 from catalogues.");
    // Unlike the backup line, the banner makes no difference between missing and unconfirmed: one
    // of each counts as 2 projects, and one unconfirmed alone is already "not backed up".
    EXPECT_EQ(Summary::workingBanner(check({unconfirmed("Acme")}, {drive("Backup A", true)}), now),
              "1 project isn't backed up.");
    EXPECT_EQ(Summary::workingBanner(check({missing("Acme"), unconfirmed("Bolt")}, {}), now),
              "2 projects aren't backed up.");

    // The first number counts all projects, the second only the worst kind present. One missing
    // and one unconfirmed out of three read "1 not backed up"; "being checked" appears only when
    // none is missing.
    const struct {
        std::vector<Check2Result::Project> projects;
        const char* bar;
    } cases[] = {
        {{backedUp("Acme")}, "1 project, all backed up · 500 GB available"},
        {{}, "0 projects, all backed up · 500 GB available"},
        {{backedUp("Acme"), missing("Bolt"), unconfirmed("Cask")}, "3 projects, 1 not backed up · 500 GB available"},
        {{backedUp("Acme"), unconfirmed("Bolt"), unconfirmed("Cask")}, "3 projects, 2 being checked · 500 GB available"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Summary::workingStatusBar(check(c.projects, {drive("Backup A", true)})), u(c.bar)) << c.bar;
    }
}

TEST_F(DriveStatus, CardsBesideTheWorkingDrive) {
    using Row = Summary::CardRow;
    const Row safe{.status = Status::green, .title = "Safe to format", .verdict = CardVerdict::safe};
    const Row remembered{.status = Status::green, .title = "Backed up on Working", .verdict = CardVerdict::remembered};
    const Row toCopy{.status = Status::red, .title = "3 files to copy", .verdict = CardVerdict::toCopy};
    const Row checking{.status = Status::red, .title = u("Checking… 45%"), .busy = true, .verdict = CardVerdict::checking};
    // No light and no verdict are set here, so this row stands for a card about which nothing is
    // known yet.
    const Row reading{.title = u("Reading the card…"), .busy = true};
    const Row plugIn{.title = "Plug in Working to check", .verdict = CardVerdict::waitingForDrive};
    const Row empty{.title = "No photos or videos", .verdict = CardVerdict::empty};
    // The verdict decides, never the title's words.
    Row safeByWordsOnly = safe;
    // The title still says "Safe to format", yet next to a safe card the pair must read "all
    // backed up" and not "all safe to format".
    safeByWordsOnly.verdict = CardVerdict::remembered;
    const Row grey{.status = Status::grey, .title = "Not checked"};
    // A single card repeats its row's title with a small first letter. With more cards, the red
    // ones come first, and a checking card counts among them because its light is red: up to two
    // are named, from three on only their number is given. With no red card, all verdicts safe
    // gives "safe to format", and all lights green gives "backed up". A safe card beside one still
    // being read falls back to "checking".
    const struct {
        std::vector<std::pair<QString, Row>> cards;
        const char* line;
    } cases[] = {
        {{{"Card A", safe}}, "Card A is plugged in — safe to format."},
        {{{"Card A", checking}}, "Card A is plugged in — checking… 45%."},
        {{{"Card A", safe}, {"Card B", safe}}, "2 cards are plugged in — all safe to format."},
        {{{"Card A", safe}, {"Card B", remembered}}, "2 cards are plugged in — all backed up."},
        {{{"Card A", safe}, {"Card B", safeByWordsOnly}}, "2 cards are plugged in — all backed up."},
        {{{"A", toCopy}, {"B", checking}, {"C", toCopy}, {"D", toCopy}}, "4 cards are plugged in — 4 have files to copy."},
        {{{"A", toCopy}, {"B", checking}, {"C", toCopy}}, "3 cards are plugged in — 3 have files to copy."},
        {{{"A", safe}, {"B", toCopy}, {"C", checking}}, "3 cards are plugged in — B and C have files to copy."},
        {{{"A", safe}, {"B", reading}, {"C", toCopy}}, "3 cards are plugged in — C has files to copy."},
        {{{"A", safe}, {"B", reading}}, "2 cards are plugged in — checking."},
        {{{"A", empty}, {"B", grey}}, "2 cards are plugged in — checking."},
        {{{"A", plugIn}, {"B", plugIn}}, "2 cards are plugged in — plug in Working to check them."},
        {{{"A", empty}, {"B", plugIn}}, "2 cards are plugged in — no photos or videos them."},
    };
    for (const auto& c : cases) EXPECT_EQ(Summary::workingCardsLine(c.cards), u(c.line)) << c.line;
    // With no cards plugged in there is no line at all, which callers must tell apart from an
    // empty text.
    EXPECT_EQ(Summary::workingCardsLine({}), std::nullopt);
    // A card named by words opens the line with their capital, and keeps them
    // plain inside it.
    EXPECT_EQ(Summary::workingCardsLine({{"the card", safe}}, "The card"), u("The card is plugged in — safe to format."));
    EXPECT_EQ(Summary::workingCardsLine({{"the card", toCopy}, {"B", safe}}, "The card"),
              u("2 cards are plugged in — the card has files to copy."));
}

}  // namespace
