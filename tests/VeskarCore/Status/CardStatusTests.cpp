/*
 * Checks what the app says about a card in each place it can appear: headline, detail,
 * notification, popover, banner, sidebar-like row, status bar and percentage. The pattern is the
 * same throughout: take a Check1Result, from states() or built with Card, get its verdict from
 * CardVerdicts::of and hand both to the Summary function under test. The first tests go through
 * the named states with tables; the later ones change single fields to pin counting, sorting,
 * plurals and which drives are named. A changed sentence usually has to be changed in several
 * columns here, since the places share their parts.
 */
#include "VeskarCore/Status/CardStatus.h"
#include "CardStates.h"
#include "Common/StatusWords.h"
#include "Support/WordingTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

namespace {

// Expected texts with characters such as … or › go through here, so they are decoded as UTF-8
// explicitly.
QString u8(const char* s) { return QString::fromUtf8(s); }

class CardStatus : public WordingTest {};

using namespace CardStates;

// One row per state. The state field has to match a key of states() exactly, as the lookup throws
// on an unknown name. The order of the rows does not matter. A line break inside a text is part of
// what is expected: details, popover lines and banners can run over several lines.
struct Words {
    const char* state;
    const char* headline;
    const char* detail;
    const char* notification;
    const char* popover;
    const char* banner;
};

// clang-format off
const Words kWords[] = {
    {"empty", "No photos or videos", "Nothing on Card A to check.", "No photos or videos on this card.",
     "No photos or videos on this card.", "No photos or videos on Card A."},
    {"reading, no files", "No photos or videos", "Nothing on Card A to check.", "No photos or videos on this card.",
     "No photos or videos on this card.",
     "Reading Card A….\nNo photos or videos on Card A.\nDon't format it yet."},
    {"reading", "Reading Card A…", "FX3 · 2 clips · 4 May 2024", "Reading Card A…. Don't format it yet.",
     "Reading Card A….\nFX3 · 2 clips · 4 May 2024",
     "Reading Card A….\nFX3 · 2 clips · 4 May 2024\nDon't format it yet."},
    {"no working drive", "Plug in a working drive to check this card",
     "No working drive set up yet: plug one in and choose Working drive.\nFX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card. Don't format it yet.",
     "Plug in a working drive to check this card.\nNo working drive set up yet: plug one in and choose Working drive.\n"
     "FX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card.\nNo working drive set up yet: plug one in and choose Working drive.\n"
     "FX3 · 1 clip · 4 May 2024\nDon't format it yet."},
    {"working drive unplugged", "Plug in a working drive to check this card",
     "Your working drive: Working.\nFX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card. Don't format it yet.",
     "Plug in a working drive to check this card.\nYour working drive: Working.\nFX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card.\nYour working drive: Working.\nFX3 · 1 clip · 4 May 2024\n"
     "Don't format it yet."},
    {"two working drives unplugged", "Plug in a working drive to check this card",
     "Your working drives: Working and Studio.\nFX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card. Don't format it yet.",
     "Plug in a working drive to check this card.\nYour working drives: Working and Studio.\nFX3 · 1 clip · 4 May 2024",
     "Plug in a working drive to check this card.\nYour working drives: Working and Studio.\nFX3 · 1 clip · 4 May 2024\n"
     "Don't format it yet."},
    {"computer folder missing", "Can't find Home Footage on this computer",
     "It isn't where Veskar made it. If you moved or renamed it, put it back, or set up your folder again in "
     "Settings › Drives.\nFX3 · 1 clip · 4 May 2024",
     "Can't find Home Footage on this computer. Don't format it yet.",
     "Can't find Home Footage on this computer.\nIt isn't where Veskar made it. If you moved or renamed it, put it back, or "
     "set up your folder again in Settings › Drives.\nFX3 · 1 clip · 4 May 2024",
     "Can't find Home Footage on this computer.\nIt isn't where Veskar made it. If you moved or renamed it, put it back, or "
     "set up your folder again in Settings › Drives.\nFX3 · 1 clip · 4 May 2024\nDon't format it yet."},
    {"safe", "Safe to format", "All 2 files have a checked copy in Acme on Working.",
     "Card A is all on Working · Safe to format", "Card A is all on Working · Safe to format",
     "Everything's on Working. Safe to format."},
    {"safe, one file", "Safe to format", "The card's 1 file has a checked copy on Working.",
     "Card A is all on Working · Safe to format", "Card A is all on Working · Safe to format",
     "Everything's on Working. Safe to format."},
    {"only on computer", "Only on your computer",
     "All 2 files have a checked copy in Acme on your computer. That's one copy: copy it to a backup drive or an SSD too. "
     "Veskar says Safe to format once it sees it there.",
     "Card A is all on your computer, but only there. Don't format yet.", "All 2 on your computer · only on your computer",
     "Everything's on your computer, but only there. Don't format yet: copy it to a backup drive or an SSD too. Veskar says "
     "Safe to format once it sees it there."},
    {"from memory, all green", "Backed up on Working",
     "From memory — Working as of Fri 3 May. Plug it in to confirm before formatting.", "Everything was on Working as of Fri 3 May.",
     "Backed up on Working\nFrom memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
     "Backed up on Working. From memory — Working as of Fri 3 May. Plug it in to confirm before formatting."},
    {"from memory, one red", "1 file to copy",
     "1 clip from 4 May. The other 2 are already in Acme. From memory — Working or Travel SSD as of Fri 3 May. Plug it in to "
     "confirm before formatting.",
     "1 file wasn't on Working or Travel SSD last time it was plugged in.",
     "1 file to copy\nFrom memory — Working or Travel SSD as of Fri 3 May. Plug it in to confirm before formatting.",
     "1 file to copy. From memory — Working or Travel SSD as of Fri 3 May. Plug it in to confirm before formatting. Don't "
     "format this card yet."},
    {"from memory, red waiting for the drive", "2 files to copy",
     "2 clips from 4 May. 2 of them look copied, but Working wasn't fingerprinted there; plug it in to check. From "
     "memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
     "2 files weren't confirmed on Working last time it was plugged in.",
     "2 files to copy\nFrom memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
     "2 files to copy. From memory — Working as of Fri 3 May. Plug it in to confirm before formatting. Don't format this card "
     "yet."},
    {"from memory, only checking", "Checking Card A…",
     "1 file looks copied to Working, by name, size and date, and is being fingerprint-checked. Not backed up until "
     "that's done. 1 already checked. From memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
     "Checking Card A… It looks copied to Working; every file is being fingerprint-checked before it says safe to "
     "format.",
     "Checking Card A…\nFrom memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
     "Checking Card A…. From memory — Working as of Fri 3 May. Plug it in to confirm before formatting. Don't format this "
     "card yet."},
    {"checking one", "Checking Card A…",
     "1 file looks copied to Working, by name, size and date, and is being fingerprint-checked. Not backed up until "
     "that's done. 2 already checked.",
     "Checking Card A… It looks copied to Working; every file is being fingerprint-checked before it says safe to "
     "format.",
     "Checking Card A… 1 file looks copied to Working. Don't format yet.",
     "1 file isn't on Working. Don't format this card yet."},
    {"checking all", "Checking Card A…",
     "2 files look copied to Working, by name, size and date, and are being fingerprint-checked. Not backed up until "
     "that's done.",
     "Checking Card A… It looks copied to Working; every file is being fingerprint-checked before it says safe to "
     "format.",
     "Checking Card A… 2 files look copied to Working. Don't format yet.",
     "2 files aren't on Working. Don't format this card yet."},
    {"to copy", "4 files to copy", "2 photos and 1 clip from 3 May and 4 May. The other 2 are already in Acme.",
     "4 files aren't on Working yet. Don't format.", "4 of 6 files aren't on Working yet. Don't format.",
     "4 files aren't on Working. Don't format this card yet."},
    {"to copy, some checking or waiting", "3 files to copy",
     "1 photo and 2 clips from 3 May and 4 May. The other 1 is already in Acme. 1 of them looks copied and is being "
     "fingerprint-checked. 1 of them looks copied, but Working wasn't fingerprinted there; plug it in to check.",
     "3 files aren't on Working yet. Don't format.", "3 of 4 files aren't on Working yet. Don't format.",
     "3 files aren't on Working. Don't format this card yet."},
    {"one red clip", "1 file to copy", "1 clip from 4 May.", "1 file isn't on Working yet. Don't format.",
     "1 of 1 file isn't on Working yet. Don't format.", "1 file isn't on Working. Don't format this card yet."},
    {"red photo, green clip without copies here", "1 file to copy",
     "1 photo from 3 May. The other 1 is already on Working.", "1 file isn't on Working yet. Don't format.",
     "1 of 2 files aren't on Working yet. Don't format.", "1 file isn't on Working. Don't format this card yet."},
};
// clang-format on

}  // namespace

// The counts in these texts are not all counts of files. In "to copy" four files are red, so the
// headline says 4, but the detail says 2 photos and 1 clip: A001.ARW and A001.JPG are one photo
// taken in two formats, and A002.ARW is the other.
TEST_F(CardStatus, EveryStateInEachPlacesWords) {
    const auto all = states();
    // Together with the lookup by name this catches a state added to states() without its words
    // here. It is an ASSERT because the remaining comparisons say little once the two lists have
    // drifted apart.
    ASSERT_EQ(all.size(), std::size(kWords));
    for (const Words& w : kWords) {
        SCOPED_TRACE(w.state);
        const Check1Result& r = all.at(w.state);
        EXPECT_EQ(Summary::cardHeadline(CardVerdicts::of(r), r), u8(w.headline));
        // No layout is passed, so the folder comes from the words of any path, which gives "Acme"
        // for the clips below kAcme.
        EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(r), r, std::nullopt), u8(w.detail));
        // The title is the card's name alone; what happened belongs in the body.
        EXPECT_EQ(Summary::cardNotification(CardVerdicts::of(r), r), (Summary::Notification{"Card A", u8(w.notification)}));
        EXPECT_EQ(Summary::cardPopoverLine(CardVerdicts::of(r), r), u8(w.popover));
        EXPECT_EQ(Summary::cardBanner(CardVerdicts::of(r), r), u8(w.banner));
    }
}

// Looks at three compact forms of the same verdict. The row tells more than its colour: a card
// that is only on the computer is red although all its files are copied, and a card still being
// read has no status at all, even though its files are marked red.
TEST_F(CardStatus, RowsStatusBarAndPercentOfEveryState) {
    using Row = Summary::CardRow;
    using V = CardVerdict;
    const auto none = std::nullopt;
    const struct {
        const char* state;
        // In order: status, title, detail, whether work is going on, and the verdict. Work can go
        // on under a toCopy verdict too, when some of the red files are still being checked.
        Row row;
        // The 9 items are passed in by the test and are not the number of files in the result.
        // Before a check has finished, the bar counts photos and videos instead of files that are
        // not on the drive.
        const char* statusBar;
        // The share of green files, rounded down: 2 of 3 is 66, 2 of 6 is 33 and 1 of 4 is 25. An
        // empty card counts as 100, while a card being read or waiting for a drive stays at 0.
        int percent;
    } cases[] = {
        {"empty", {none, "No photos or videos", none, false, V::empty}, "9 items, 0 not on Working", 100},
        {"reading, no files", {none, u8("Checking…"), none, true, V::reading}, "9 items, 0 photos and videos, not checked yet", 0},
        {"reading", {none, u8("Checking…"), none, true, V::reading}, "9 items, 2 photos and videos, not checked yet", 0},
        {"no working drive", {none, "Plug in Travel to check", none, false, V::waitingForDrive},
         "9 items, 1 photo or video, not checked yet", 0},
        {"working drive unplugged", {none, "Plug in Travel to check", none, false, V::waitingForDrive},
         "9 items, 1 photo or video, not checked yet", 0},
        {"computer folder missing", {none, "Can't find Travel on this computer", none, false, V::folderMissing},
         "9 items, 1 photo or video, not checked yet", 0},
        {"safe", {Status::green, "Safe to format", QString("All 2 on Working"), false, V::safe}, "9 items, 0 not on Working",
         100},
        {"only on computer", {Status::red, "Only on your computer", u8("All 2 on your computer · don't format yet"), false, V::onlyHere},
         "9 items, 0 not on your computer", 100},
        {"from memory, all green",
         {Status::green, "Backed up on Working", u8("as of Fri 3 May · plug it in to confirm"), false, V::remembered},
         "9 items, 0 not on Working", 100},
        {"from memory, one red",
         {Status::red, "1 file to copy", u8("2 of 3 on Working or Travel SSD as of Fri 3 May"), false, V::toCopy},
         "9 items, 1 not on Working or Travel SSD", 66},
        {"from memory, only checking", {Status::red, "1 file to copy", u8("1 of 2 on Working as of Fri 3 May"), true, V::checking},
         "9 items, 1 not on Working", 50},
        {"checking one", {Status::red, u8("Checking…"), u8("Looks copied to Working · not confirmed yet"), true, V::checking},
         "9 items, 1 not on Working", 66},
        {"to copy", {Status::red, "4 files to copy", u8("2 of 6 on Working · don't format yet"), false, V::toCopy},
         "9 items, 4 not on Working", 33},
        {"to copy, some checking or waiting",
         {Status::red, "3 files to copy", u8("1 of 4 on Working · don't format yet"), true, V::toCopy},
         "9 items, 3 not on Working", 25},
        {"one red clip", {Status::red, "1 file to copy", u8("0 of 1 on Working · don't format yet"), false, V::toCopy},
         "9 items, 1 not on Working", 0},
    };
    const auto all = states();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const Check1Result& r = all.at(c.state);
        // "Travel" differs from the target's name on purpose. It appears in the rows that wait for
        // a drive or a folder, while the others keep naming the drives in the result.
        EXPECT_EQ(Summary::cardRow(CardVerdicts::of(r), r, std::nullopt, "Travel"), c.row);
        EXPECT_EQ(Summary::cardStatusBar(CardVerdicts::of(r), r, 9), u8(c.statusBar));
        EXPECT_EQ(Summary::cardPercent(CardVerdicts::of(r), r), c.percent);
    }
    // With a single item the noun turns singular as well.
    EXPECT_EQ(Summary::cardStatusBar(CardVerdicts::of(all.at("one red clip")), all.at("one red clip"), 1), "1 item, 1 not on Working");
}

// Progress is optional and changes the title only. The same list of readings is run against a card
// being read and one being checked, which share their titles but not their status.
TEST_F(CardStatus, RowTitleShowsHowFarReadingAndCheckingHaveCome) {
    const auto all = states();
    const std::optional<Check1Result> noResult;
    // Without a result there is no verdict either, and the title stays plain: the reading of 5 out
    // of 10 is not turned into a percentage.
    EXPECT_EQ(Summary::cardRow(std::nullopt, noResult, Summary::Reading{5, 10}, "Working"),
              (Summary::CardRow{std::nullopt, u8("Reading the card…"), std::nullopt, true}));
    // Percentages are cut off and not rounded, so 2 of 3 shows 66%. That way 100% is reached only
    // when the two numbers are equal. A total of 0 gives no percentage, just as when there is no
    // reading.
    const struct {
        std::optional<Summary::Reading> reading;
        const char* title;
    } cases[] = {
        {std::nullopt, "Checking…"},
        {Summary::Reading{45, 100}, "Checking… 45%"},
        {Summary::Reading{1, 3}, "Checking… 33%"},
        {Summary::Reading{2, 3}, "Checking… 66%"},
        {Summary::Reading{0, 7}, "Checking… 0%"},
        {Summary::Reading{7, 7}, "Checking… 100%"},
        {Summary::Reading{3, 0}, "Checking…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The files of this state are marked red, but they have not been compared yet, so the row
        // must not show a status.
        const auto reading = Summary::cardRow(CardVerdicts::of(all.at("reading")), std::optional(all.at("reading")), c.reading, "Working");
        EXPECT_EQ(reading.title, u8(c.title));
        EXPECT_TRUE(reading.busy);
        EXPECT_EQ(reading.status, std::nullopt);
        // Here the files have been compared by name, size and date. They stay red until their
        // fingerprints are confirmed, however far the check has come.
        const auto checking = Summary::cardRow(CardVerdicts::of(all.at("checking all")), all.at("checking all"), c.reading, "Working");
        EXPECT_EQ(checking.title, u8(c.title));
        EXPECT_EQ(checking.status, Status::red);
        EXPECT_TRUE(checking.busy);
    }
}

// Two ways of saying nothing are in use. The headline, the drives and the memory line are absent,
// so a caller can leave out the whole line, whereas the note is an empty string that can be
// appended as it is.
TEST_F(CardStatus, SharedLinesAbsentOrEmptyWhenTheyHaveNothingToSay) {
    const auto all = states();
    const Check1Result& safe = all.at("safe");
    EXPECT_EQ(Summary::waitingHeadline(safe), std::nullopt);
    EXPECT_EQ(Summary::waitingDrives(safe), std::nullopt);
    EXPECT_EQ(Summary::memoryLine(safe), std::nullopt);
    EXPECT_EQ(Summary::stillCheckingNote(safe), "");
    // This state does carry the name of a working drive, but it is waiting for the card to be read
    // and not for a drive, so no drive is listed.
    EXPECT_EQ(Summary::waitingDrives(all.at("reading")), std::nullopt);
    EXPECT_EQ(Summary::waitingHeadline(all.at("reading")), u8("Reading Card A…"));
    // The space in front is part of the note: it follows the sentence before it without any
    // further separator.
    EXPECT_EQ(Summary::stillCheckingNote(all.at("checking all")),
              " 2 of them look copied and are being fingerprint-checked.");

    // A copy, so the shared states stay as they are. Two names are joined by "and"; from three on,
    // commas come before it.
    Check1Result three = all.at("working drive unplugged");
    three.workingNames = {"A", "B", "C"};
    EXPECT_EQ(Summary::waitingDrives(three), "Your working drives: A, B and C.");
}

// Cameras are sorted by number of files, then by the first capture, then by name. A7S III leads
// with three files. C70 and FX3 have two each, and C70 comes first because B1 was added first and
// so has the earliest capture, even though its day is the latest on the card.
TEST_F(CardStatus, CardLinesByCameraMostFilesFirst) {
    Card card;
    // Two cameras with two files each: the one that shot first leads.
    card.add("B1.MP4", "C70", "2024-05-05", MediaKind::video, Status::red)
        .add("A1.MP4", "FX3", "2024-05-03", MediaKind::video, Status::red)
        .add("A2.JPG", "FX3", "2024-05-04", MediaKind::photo, Status::red)
        .add("B2.MP4", "C70", "2024-05-03", MediaKind::video, Status::green)
        .add("S1.MP4", "A7S III", "2024-05-03", MediaKind::video, Status::red)
        .add("S2.MP4", "A7S III", "2024-05-03", MediaKind::video, Status::red)
        .add("S3.JPG", "A7S III", "2024-05-03", MediaKind::photo, Status::red)
        .add("X.WAV", "", "2024-04-28", MediaKind::audio, Status::red);
    const Check1Result r = card.done();
    // The number limits the cameras and not the lines, so a fourth line can follow that counts the
    // rest. Days are shortened where they share a month: 3 and 5 May become "3 – 5 May 2024", even
    // if nothing was shot on the 4th.
    EXPECT_EQ(Summary::cardLines(r, 3), (QStringList{u8("A7S III · 2 clips, 1 photo · 3 May 2024"),
                                                     u8("C70 · 2 clips · 3 – 5 May 2024"),
                                                     u8("FX3 · 1 clip, 1 photo · 3 – 4 May 2024"),
                                                     u8("+ 1 more camera")}));
    // With room for all four cameras there is no counting line. The sound file is counted as a
    // clip, and the empty camera name leaves the line starting with the separator.
    EXPECT_EQ(Summary::cardLines(r, 4).last(), u8(" · 1 clip · 28 Apr 2024"));  // the unnamed camera's line
    // With no room at all, the counting line is the only one left.
    EXPECT_EQ(Summary::cardLines(r, 0), QStringList{"+ 4 more cameras"});
    // The same lines joined by line breaks, including the one that counts the rest.
    EXPECT_EQ(Summary::cardContents(r, 2),
              u8("A7S III · 2 clips, 1 photo · 3 May 2024\nC70 · 2 clips · 3 – 5 May 2024\n+ 2 more cameras"));
    // An empty card gets a sentence in place of the list, so the result is not empty.
    EXPECT_EQ(Summary::cardLines(Card().done(), 3), QStringList{"No photos or videos on Card A."});

    // Equal counts and equal first captures: by name.
    Check1Result tie = Card().add("1.MP4", "Zeta", "2024-05-03", MediaKind::video, Status::red)
                           .add("2.MP4", "Alpha", "2024-05-03", MediaKind::video, Status::red)
                           .done();
    // add() puts a minute between files, so Zeta would lead as the first to shoot. The times are
    // made equal on the finished result to let the name decide.
    tie.files[0].capture = tie.files[1].capture;
    EXPECT_EQ(Summary::cardLines(tie, 3),
              (QStringList{u8("Alpha · 1 clip · 3 May 2024"), u8("Zeta · 1 clip · 3 May 2024")}));
}

// Unlike cardLines, ties between cameras go straight to the name and the time of capture plays no
// part.
TEST_F(CardStatus, CardCamerasNamesThreeAndCountsTheRest) {
    EXPECT_EQ(Summary::cardCameras(std::optional<Check1Result>()), std::nullopt);
    EXPECT_EQ(Summary::cardCameras(Card().done()), std::nullopt);
    // Makes one clip per entry, so repeating a name gives that camera more files. The running
    // number keeps the paths apart.
    const auto withCameras = [](const QStringList& names) {
        Card card;
        int n = 0;
        for (const QString& name : names)
            card.add(QString::number(++n) + ".MP4", name, "2024-05-03", MediaKind::video, Status::red);
        return card.done();
    };
    // Most files first; equal counts by name, whatever shot first.
    EXPECT_EQ(Summary::cardCameras(withCameras({"FX3", "C70", "A7S III", "FX3", "FX3", "A7S III"})),
              "FX3 + A7S III + C70");
    // FX3 leads with two files. The other four have one each, so A7S III and C70 follow by name,
    // while Pocket and R5 are left to be counted.
    EXPECT_EQ(Summary::cardCameras(std::optional(withCameras({"FX3", "FX3", "A7S III", "C70", "R5", "Pocket"}))),
              "FX3 + A7S III + C70 + 2 more");
    // All four are level. FX3 was first on the card but comes third by name, and R5 drops into the
    // rest although it was added second.
    EXPECT_EQ(Summary::cardCameras(withCameras({"FX3", "R5", "C70", "A7S III"})), "A7S III + C70 + FX3 + 1 more");
}

TEST_F(CardStatus, DetailNamesTheCopiesFolderThroughTheLayout) {
    // Copies in a project without a client: the layout names the project, the
    // words of any path name the folder above the dated one.
    const FolderTemplate layout({FolderTemplate::Level::fixed("Projects")}, NewShoot::DateStyle::iso, true,
                                {FolderTemplate::Folder("Footage", FolderTemplate::Folder::When::video,
                                                        FolderTemplate::Folder::Role::cameras)},
                                "test");
    // The matching path is given by hand because clip() would put the copy below kAcme, where a
    // client exists.
    Card card;
    card.add("C1.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green,
             {"Projects/2024-05-03 Launch/Footage/FX3/C1.MP4"});
    const Check1Result r = card.done();
    // The layout marks the dated folder as the project and knows of no client above it. Without
    // the layout, the next line gets "Projects", the folder where a client would normally be.
    EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(r), r, layout), "The card's 1 file has a checked copy in 2024-05-03 Launch on Working.");
    EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(r), r, std::nullopt), "The card's 1 file has a checked copy in Projects on Working.");
}

// A card checked against one drive while its copies are on another (a drive
// picked for the next copy while one ran): the detail names the drives that
// hold the checked copies, not every drive the card was checked against.
TEST_F(CardStatus, DetailNamesOnlyTheDrivesHoldingTheCopies) {
    // matches and elsewhere describe the same file: paths on the target, and names of other
    // drives. The folder in the detail comes from matches, so a copy that is only elsewhere is
    // named by its drive alone.
    struct Case {
        const char* what;
        QStringList matches;    // the copy on the target, if any
        QStringList elsewhere;  // the other drives holding one
        const char* detail;
    };
    const Case cases[] = {
        {"on the other drive only", {}, {"Studio"}, "The card's 1 file has a checked copy on Studio."},
        {"on the target only", {"Other/C1.MP4"}, {}, "The card's 1 file has a checked copy in Other on Working."},
        {"on both", {"Other/C1.MP4"}, {"Studio"}, "The card's 1 file has a checked copy in Other on Working or Studio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Card card;
        card.add("C1.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green, c.matches);
        Check1Result r = card.done();
        // Both drives were part of the check, but no row puts a copy on Travel SSD, so its name
        // must not turn up in any detail.
        r.others = {"Studio", "Travel SSD"};
        // add() takes no other drives, so the field is filled in on the finished result.
        r.files[0].elsewhere = c.elsewhere;
        EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(r), r, std::nullopt).toStdString(), c.detail);
    }
    // A copy stopped part way: the files still to copy, and where the others are.
    Card stopped;
    // Green without a matching path: the target does not hold this file, and Studio is named
    // further down as the drive that does.
    stopped.add("C1.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green);
    stopped.add("C2.MP4", "FX3", "2024-05-04", MediaKind::video, Status::red);
    Check1Result r = stopped.done();
    r.others = {"Studio", "Travel SSD"};
    r.files[0].elsewhere = {"Studio"};
    // Only the red clip is counted and dated. The green one becomes "the other 1", and its place
    // is Studio, not the target Working.
    EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(r), r, std::nullopt).toStdString(),
              "1 clip from 4 May. The other 1 is already on Studio.");
}

// A card checked against every working drive (all that are plugged in, or with
// none plugged in all of them from memory) while its copies are on one: the
// texts saying where the whole card is name the drives holding its copies.
TEST_F(CardStatus, WholeCardTextsNameOnlyTheDrivesHoldingTheCopies) {
    // Each row describes a card with a single green file, so the verdict depends on remembered
    // alone: safe when the target is plugged in, remembered when the result comes from memory. In
    // the texts, several drives are joined by "or", since a file need not be on all of them.
    struct Case {
        const char* what;
        bool remembered;
        QStringList matches;    // the copy on the target, if any
        QStringList elsewhere;  // the other drives holding one
        const char* headline;
        const char* detail;
        const char* notification;
        const char* popover;
        const char* rowTitle;
        const char* rowDetail;
    };
    // clang-format off
    const Case cases[] = {
        {"safe, on the target", false, {"Other/C1.MP4"}, {}, "Safe to format",
         "The card's 1 file has a checked copy in Other on Working.", "Card A is all on Working · Safe to format",
         "Card A is all on Working · Safe to format", "Safe to format", "All 1 on Working"},
        {"safe, on another drive", false, {}, {"Studio"}, "Safe to format",
         "The card's 1 file has a checked copy on Studio.", "Card A is all on Studio · Safe to format",
         "Card A is all on Studio · Safe to format", "Safe to format", "All 1 on Studio"},
        {"remembered, on the target", true, {"Other/C1.MP4"}, {}, "Backed up on Working",
         "From memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
         "Everything was on Working as of Fri 3 May.",
         "Backed up on Working\nFrom memory — Working as of Fri 3 May. Plug it in to confirm before formatting.",
         "Backed up on Working", "as of Fri 3 May · plug it in to confirm"},
        {"remembered, on both", true, {"Other/C1.MP4"}, {"Studio"}, "Backed up on Working or Studio",
         "From memory — Working or Studio as of Fri 3 May. Plug it in to confirm before formatting.",
         "Everything was on Working or Studio as of Fri 3 May.",
         "Backed up on Working or Studio\nFrom memory — Working or Studio as of Fri 3 May. Plug it in to confirm before "
         "formatting.",
         "Backed up on Working or Studio", "as of Fri 3 May · plug it in to confirm"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Card card;
        card.add("C1.MP4", "FX3", "2024-05-04", MediaKind::video, Status::green, c.matches);
        // Sets the time the drive was last seen, which the texts give as Fri 3 May, and marks the
        // target as unplugged.
        if (c.remembered) card.memory();
        Check1Result r = card.done();
        // Set on the finished result, because memory() without names would empty the list again.
        // Travel SSD is once more the drive that holds nothing and must stay unnamed.
        r.others = {"Studio", "Travel SSD"};
        r.files[0].elsewhere = c.elsewhere;
        const CardVerdict verdict = CardVerdicts::of(r);
        // The texts are chosen by verdict, so with a wrong one each comparison below would fail
        // for the same reason. The ASSERT ends the test here instead.
        ASSERT_EQ(verdict, c.remembered ? CardVerdict::remembered : CardVerdict::safe);
        EXPECT_EQ(Summary::cardHeadline(verdict, r).toStdString(), c.headline);
        EXPECT_EQ(Summary::cardDetail(verdict, r, std::nullopt).toStdString(), c.detail);
        EXPECT_EQ(Summary::cardNotification(verdict, r).body.toStdString(), c.notification);
        // For a remembered card this is the headline and the memory line on two lines; for a safe
        // one it is the same sentence as the notification.
        EXPECT_EQ(Summary::cardPopoverLine(verdict, r).toStdString(), c.popover);
        // "Working" is passed as the drive's name in all rows, yet the card on Studio has to say
        // "All 1 on Studio": the names come from the copies.
        const Summary::CardRow row = Summary::cardRow(verdict, r, std::nullopt, "Working");
        EXPECT_EQ(row.title.toStdString(), c.rowTitle);
        // A missing detail turns into an empty text, so it fails with a readable difference
        // instead of an exception.
        EXPECT_EQ(row.detail.value_or(QString()).toStdString(), c.rowDetail);
    }
}

// Up to three days are listed one by one without a year. From four on, the first and last are
// given as a range, this time with the year.
TEST_F(CardStatus, DetailListsUpToThreeRedDaysThenARange) {
    Card card;
    // The day is used in the file name too, which keeps the four paths different.
    for (const char* day : {"2024-05-01", "2024-05-02", "2024-05-03", "2024-05-04"})
        card.add(QString(day) + ".MP4", "FX3", day, MediaKind::video, Status::red);
    EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(card.done()), card.done(), std::nullopt), u8("4 clips from 1 – 4 May 2024."));
    // Takes the clip of 4 May out of the builder itself. done() works out the groups again from
    // the remaining files, so nothing of the fourth day is left over.
    card.r.files.pop_back();
    EXPECT_EQ(Summary::cardDetail(CardVerdicts::of(card.done()), card.done(), std::nullopt), u8("3 clips from 1 May, 2 May and 3 May."));
}
