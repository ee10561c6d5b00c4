// What the place, grouping and name pages say and choose, worked out from
// set-up records alone.
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/StdText.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using FolderSetup = ModelRecords::FolderSetup;
using Place = FolderSetup::Place;
using Level = FolderTemplate::Level;
using FoldersLook = SetupFolders::Look;
using ScanBlock = WizardTexts::ScanBlock;
using PickerList = WizardTexts::PickerList;
using SummaryNote = WizardTexts::SummaryNote;

// A fixed day, so expected texts such as "2026-06-01" and the year 2026 do not depend on when the
// tests run. Midday keeps the date well clear of midnight.
Date textsJune2026() { return Date::fromQDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0))); }

// The record most tests start from: a named drive with the classic template and ISO dates.
// Everything else keeps its default, so each test sets just the fields its case is about.
FolderSetup drive(const QString& name = "Studio SSD") {
    FolderSetup f;
    f.drive = "W1";
    f.name = name;
    f.draft = FolderTemplate::classic(NewShoot::DateStyle::iso);
    return f;
}

// Builds a scan result with the two values that tell unreadable, empty and patternless drives
// apart.
FolderScan::Result scanned(bool unreadable, int64_t folders) {
    FolderScan::Result r;
    r.unreadable = unreadable;
    r.folders = folders;
    return r;
}

// Several conditions can hold at once, so the order of the checks decides. A found pattern wins
// over a scan still running, and an unreadable drive is reported although it also counts 0
// folders, which would otherwise mean an empty drive and no block.
TEST(PlaceTexts, TheScanBlockIsChosenInOrder) {
    struct Case {
        bool settings, learned, computer;
        // No value means that no scan has reported yet. The running count then chooses between
        // scanning and none.
        std::optional<FolderScan::Result> result;
        // found and running are passed as arguments, while the other inputs are fields of the
        // record.
        bool found;
        int64_t running;
        ScanBlock want;
    };
    const Case cases[] = {
        {false, false, false, std::nullopt, false, 1, ScanBlock::scanning},
        {false, false, false, std::nullopt, false, 0, ScanBlock::none},
        {false, false, false, scanned(false, 12), true, 1, ScanBlock::found},
        {false, false, false, scanned(true, 0), false, 0, ScanBlock::unreadable},
        {false, false, false, scanned(false, 3), false, 0, ScanBlock::noPattern},
        // An empty drive: the scan ended and found no folder at all.
        {false, false, false, scanned(false, 0), false, 0, ScanBlock::none},
        // An edit, a taken layout and a computer folder show nothing, whatever the scan says.
        {true, false, false, scanned(false, 12), true, 0, ScanBlock::none},
        {false, true, false, std::nullopt, false, 1, ScanBlock::none},
        {false, false, true, scanned(true, 0), false, 1, ScanBlock::none},
    };
    for (const Case& c : cases) {
        FolderSetup f = drive();
        f.fromSettings = c.settings;
        f.learned = c.learned;
        f.isComputer = c.computer;
        f.result = c.result;
        // The enum has no stream output, so the wanted value is printed as a number to tell which
        // case failed.
        EXPECT_EQ(WizardTexts::scanBlock(f, c.found, c.running), c.want) << static_cast<int>(c.want);
    }
    const FolderSetup f = drive("Studio SSD");
    EXPECT_EQ(s(WizardTexts::unreadableText(f)),
              "Veskar can't read Studio SSD's folders: your user account has no permission to see them. You can "
              "still make a new folder below.");
    FolderScan::Result r;
    r.matching = 7;
    // The total in the sentence is the number of shoots in the result. Empty entries will do, as
    // the text uses just their count: 7 matching of 9.
    r.shoots.resize(9);
    EXPECT_EQ(s(WizardTexts::foundLead(f) + " " + WizardTexts::foundCount(r)),
              "Veskar found how you organise Studio SSD. 7 of your 9 projects follow this.");
    EXPECT_EQ(s(WizardTexts::sameLayoutLead("Archive 2023")), "Or use the same setup as Archive 2023:");
}

TEST(PlaceTexts, TheExistingChoiceHandsOverThePickedThenTheLookedAtPath) {
    FolderSetup f = drive();
    // With neither a picked place nor a looked-at path, the list is empty.
    EXPECT_EQ(WizardTexts::existingCardPath(f), QStringList());
    f.lookPath = QStringList{"Jobs"};
    EXPECT_EQ(WizardTexts::existingCardPath(f), QStringList{"Jobs"});
    // lookPath is still set to Jobs here, so this shows that the path of an existing place goes
    // first.
    f.place = Place::existing({"Clients", "Acme"});
    EXPECT_EQ(WizardTexts::existingCardPath(f), (QStringList{"Clients", "Acme"}));
    f.place = Place::existing({});
    EXPECT_EQ(WizardTexts::existingCardPath(f), QStringList()) << "an existing place keeps its own path, even none";
}

TEST(PickerTexts, RowsListFooterAndYearToggle) {
    struct Count {
        SetupFolders::Entry entry;
        QString want;
    };
    // The camera flag goes before the count: DCIM holds 3 folders, yet the text says it can't be
    // used. Of the plain rows, 1 takes the singular and 0 reads "empty".
    const Count counts[] = {
        {{"DCIM", 3, true}, "camera folder \u00B7 can't use"},
        {{"Clients", 1, false}, "1 folder"},
        {{"Clients", 2, false}, "2 folders"},
        {{"Misc", 0, false}, "empty"},
    };
    for (const Count& c : counts) EXPECT_EQ(s(WizardTexts::rowCount(c.entry)), s(c.want));

    FolderSetup f = drive("Studio SSD");
    // While no listing has come in, the flag decides between loading and unplugged.
    EXPECT_EQ(WizardTexts::pickerList(f, true), PickerList::loading);
    EXPECT_EQ(WizardTexts::pickerList(f, false), PickerList::unplugged);
    EXPECT_EQ(s(WizardTexts::pickerMessage(f, PickerList::unplugged)), "Plug in Studio SSD to see its folders.");
    // An empty list is not the same as no list: it says the folder was read and holds nothing, so
    // the message changes from loading to empty.
    f.folders = std::vector<SetupFolders::Entry>{};
    EXPECT_EQ(WizardTexts::pickerList(f, true), PickerList::empty);
    EXPECT_EQ(s(WizardTexts::pickerMessage(f, PickerList::empty)), "No folders in here.");
    f.folders = std::vector<SetupFolders::Entry>{{"Clients", 2, false}};
    EXPECT_EQ(WizardTexts::pickerList(f, false), PickerList::rows) << "folders already listed stay when unplugged";

    // Only the row whose path is the picked path.
    f.browse = {"2025"};
    f.place = Place::existing({"2025", "Clients"});
    EXPECT_TRUE(WizardTexts::rowPicked(f, "Clients"));
    f.browse = {};
    EXPECT_FALSE(WizardTexts::rowPicked(f, "Clients"));
    // The bold part starts with the drive's name and then lists the whole picked path, whichever
    // folder is being browsed.
    EXPECT_TRUE(WizardTexts::pickerFooter(f) ==
                (WizardTexts::PickerFooter{"Projects go in ", "Studio SSD \u203A 2025 \u203A Clients"}));
    // The year is found although it is not the last folder of the path.
    EXPECT_EQ(s(WizardTexts::yearToggleName(f)), "2025");
    EXPECT_EQ(s(WizardTexts::yearToggleText("2025")), "\u201C2025\u201D is a year: use each project's year");
    // An existing place with an empty path means nothing has been picked yet: no row is marked,
    // and the footer explains how to choose instead of naming a folder.
    f.place = Place::existing({});
    EXPECT_FALSE(WizardTexts::rowPicked(f, ""));
    EXPECT_EQ(s(WizardTexts::pickerFooter(f).lead), "Click a folder to choose it. Click \u203A to look inside.");
    EXPECT_TRUE(WizardTexts::pickerFooter(f).bold.isEmpty());
    f.place = Place::existing({"Clients", "Jobs 2025"});
    EXPECT_FALSE(WizardTexts::yearToggleName(f)) << "a name that only holds a year is no year folder";
    // The toggle is for a year folder that is already there, so a new folder called 2025 does not
    // bring it up.
    f.place = Place::newFolder("2025");
    EXPECT_FALSE(WizardTexts::yearToggleName(f));
}

TEST(GroupingTexts, PlaceNameFollowsThePlaceAndTheYearSwitch) {
    struct Case {
        Place place;
        bool yearFolders;
        QString want;
    };
    // The name is the last folder of the path, or the drive's name when there is none. With year
    // folders on, a last folder that is a year gives way to the year of the date passed in, so
    // 2024 becomes 2026. With them off it stays 2024.
    const Case cases[] = {
        {Place::existing({"Work", "Clients"}), true, "Clients"},
        {Place::existing({"Work", "2024"}), true, "2026"},
        {Place::existing({"Work", "2024"}), false, "2024"},
        {Place::existing({}), true, "Studio SSD"},
        {Place::newFolder("Jobs"), true, "Jobs"},
        {Place::newFolder(" Jobs\t "), true, "Jobs"},  // as it is made
        {Place::top(), true, "Studio SSD"},
    };
    for (const Case& c : cases) {
        FolderSetup f = drive();
        f.place = c.place;
        f.yearFolders = c.yearFolders;
        EXPECT_EQ(s(WizardTexts::placeName(f, textsJune2026())), s(c.want));
    }
}

TEST(GroupingTexts, SummaryNoteAgainstTheLook) {
    // Each look carries the same examples and sample whatever its kind, so the year case lists
    // Acme and Brandt too. Which of them appear in a note depends on the kind.
    const auto look = [](FoldersLook::Kind kind, int64_t folders) {
        FoldersLook l;
        l.kind = kind;
        l.folders = folders;
        l.examples = {"Acme", "Brandt"};
        l.sample = QString("2026-05-01 Launch");
        return l;
    };
    struct Case {
        FoldersLook look;
        bool matched, ownWay;
        // Each case in the table expects a note, so the want pointer can be used without a check.
        // The cases without a note follow after the loop.
        std::optional<SummaryNote> want;
    };
    const QString lead = "Veskar looked inside Clients. ";
    // With both switches off, the kind of look picks the note: empty and patternless folders get a
    // grey one with no offer, client folders a blue one offering both ways. Once matched is set
    // the note turns green and offers just the own way, and ownWay offers the way back to
    // matching.
    const Case cases[] = {
        {look(FoldersLook::Kind::empty, 0), false, false,
         SummaryNote{SummaryNote::Tone::grey, "Clients is empty, so it'll look however you choose.", SummaryNote::Offer::none}},
        {look(FoldersLook::Kind::noPattern, 1), false, false,
         SummaryNote{SummaryNote::Tone::grey,
                     "Veskar couldn't spot a pattern inside Clients. Choose how you'd like new projects grouped: the 1 "
                     "folder already there stay exactly as they are.",
                     SummaryNote::Offer::none}},
        {look(FoldersLook::Kind::noPattern, 4), false, false,
         SummaryNote{SummaryNote::Tone::grey,
                     "Veskar couldn't spot a pattern inside Clients. Choose how you'd like new projects grouped: the 4 "
                     "folders already there stay exactly as they are.",
                     SummaryNote::Offer::none}},
        {look(FoldersLook::Kind::clients, 2), false, false,
         SummaryNote{SummaryNote::Tone::blue,
                     lead + "It has 2 client folders (Acme, Brandt\u2026) with projects inside named like \u201C2026-05-01 "
                            "Launch\u201D. Set up new projects the same way?",
                     SummaryNote::Offer::matchOrOwn}},
        {look(FoldersLook::Kind::years, 2), true, false,
         SummaryNote{SummaryNote::Tone::green,
                     "Matching Clients. It holds year folders (Acme, Brandt). New projects can go in each year's "
                     "folder, by client. You can still change anything.",
                     SummaryNote::Offer::ownOnly}},
        {look(FoldersLook::Kind::years, 2), false, true,
         SummaryNote{SummaryNote::Tone::grey, "Set up your own way. What's already in Clients stays as it is.",
                     SummaryNote::Offer::matchInstead}},
    };
    for (const Case& c : cases) {
        FolderSetup f = drive();
        f.place = Place::existing({"Clients"});
        f.lookPath = QStringList{"Clients"};
        f.look = c.look;
        f.matched = c.matched;
        f.ownWay = c.ownWay;
        const std::optional<SummaryNote> got = WizardTexts::summaryNote(f, "Clients");
        // Stops the test before an empty result would be read below.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(s(got->text), s(c.want->text));
        EXPECT_EQ(got->tone, c.want->tone);
        EXPECT_EQ(got->offer, c.want->offer);
    }
    // Only for the folder that was looked at, once its look is in.
    FolderSetup f = drive();
    f.place = Place::existing({"Clients"});
    f.lookPath = QStringList{"Clients"};
    EXPECT_FALSE(WizardTexts::summaryNote(f, "Clients"));
    f.look = look(FoldersLook::Kind::empty, 0);
    f.lookPath = QStringList{"Jobs"};
    EXPECT_FALSE(WizardTexts::summaryNote(f, "Clients"));
    f.place = Place::top();
    f.lookPath = QStringList{"Clients"};
    EXPECT_FALSE(WizardTexts::summaryNote(f, "Studio SSD"));
}

TEST(GroupingTexts, YearAndTopNotesPerPlace) {
    struct Case {
        std::vector<Level> levels;
        bool computer;
        // No value means that the note is left out.
        std::optional<QString> year, top;
    };
    // The two notes do not appear together. The year note needs a year level before any client
    // level, and a fixed folder above it becomes the place named: "inside Clients". The top note
    // needs a layout that puts brands or projects straight at the top, so a fixed first level
    // gives neither. A computer folder reads "inside" where a drive reads "on".
    const Case cases[] = {
        {{Level::fixed("Clients"), Level::year(), Level::client()}, false,
         "Each new year, Veskar makes the year folder inside Clients for you.", std::nullopt},
        {{Level::year(), Level::client()}, false, "Each new year, Veskar makes the year folder on Studio SSD for you.",
         std::nullopt},
        {{Level::year()}, true, "Each new year, Veskar makes the year folder inside Studio SSD for you.",
         std::nullopt},
        // A year below the client is no year the drive keeps.
        {{Level::client(), Level::year()}, false, std::nullopt,
         "Each new brand gets a folder straight on the top of Studio SSD. Veskar makes nothing else there."},
        {{}, false, std::nullopt, "Each new project gets a folder straight on the top of Studio SSD. Veskar makes nothing else there."},
        {{}, true, std::nullopt, "Each new project gets a folder straight inside Studio SSD. Veskar makes nothing else there."},
        {{Level::fixed("Clients")}, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        FolderSetup f = drive("Studio SSD");
        f.isComputer = c.computer;
        f.draft.levels = c.levels;
        // The client word is set with a capital and comes out in lower case inside the sentence:
        // "Each new brand".
        f.draft.clientLabel = QString("Brand");
        EXPECT_EQ(s(WizardTexts::yearNote(f, 2026)), s(c.year));
        EXPECT_EQ(s(WizardTexts::topNote(f)), s(c.top));
    }
}

TEST(GroupingTexts, CardsBadgesAndWords) {
    FolderSetup f = drive();
    const std::vector<Level> byClient{Level::client()};
    // The badge needs both: the card's levels equal the current grouping, and the record is
    // matched. The checks below take away one of these at a time.
    f.grouping = byClient;
    f.matched = true;
    EXPECT_TRUE(WizardTexts::groupingCardOn(f, byClient));
    EXPECT_EQ(s(WizardTexts::groupingBadge(f, byClient, "Clients")), "matches Clients");
    EXPECT_FALSE(WizardTexts::groupingBadge(f, {Level::year()}, "Clients"));
    f.matched = false;
    EXPECT_FALSE(WizardTexts::groupingBadge(f, byClient, "Clients"));
    // Custom wins over a ready grouping with the same levels.
    f.customGrouping = true;
    f.matched = true;
    EXPECT_FALSE(WizardTexts::groupingCardOn(f, byClient));
    EXPECT_FALSE(WizardTexts::groupingBadge(f, byClient, "Clients"));

    struct Word {
        QString label;
        WizardTexts::WordChips want;
    };
    // A ready word gives its position among the chips: Client 0, Couple 1, Job 3. Anything else
    // gives no position and marks the other chip. The comparison minds capitals, so "client"
    // counts as a word of the user's own.
    const Word words[] = {{"Client", {0, false}}, {"Couple", {1, false}}, {"Job", {3, false}},
                          {"Artist", {std::nullopt, true}}, {"client", {std::nullopt, true}}};
    for (const Word& w : words) EXPECT_TRUE(WizardTexts::wordChips(w.label) == w.want) << s(w.label);
    // Spaces and tabs are cut from both ends. If nothing is left there is no word to store, which
    // the next line checks.
    EXPECT_EQ(s(WizardTexts::storedClientWord("  \tArtist ")), "Artist");
    EXPECT_FALSE(WizardTexts::storedClientWord(" \t "));
    EXPECT_EQ(s(WizardTexts::storedClientWord("Client")), "Client") << "a typed \"Client\" is stored as typed";
    // An empty word falls back to "Artist", while a word already typed is kept.
    EXPECT_EQ(s(WizardTexts::otherWord("")), "Artist");
    EXPECT_EQ(s(WizardTexts::otherWord("Band")), "Band");
    EXPECT_EQ(s(WizardTexts::customDetail("Couple")),
              "Add, remove and reorder levels, like a named \u201CEdits\u201D folder above every couple.");
    EXPECT_EQ(s(WizardTexts::clientWordLine("Brand")),
              "New project asks for the brand's name each time, and makes their folder if it's new.");
}

TEST(NameTexts, EnablingPreviewAndBetween) {
    struct Case {
        // Unset counts as false here: the date is part of the name unless this is true. The flag
        // runs opposite to dateIn in the expected controls.
        std::optional<bool> withoutDate;
        bool shootName;
        std::optional<bool> nameFirst;
        // Unset puts a single space between the parts, as the first case shows with "2026-06-01 "
        // before the slot.
        std::optional<QString> separator;
        WizardTexts::NameControls want;
        // The preview from left to right. The separator belongs to the date's piece, after it when
        // the date leads and before it when the name does, so the slot holds nothing but its
        // label.
        std::vector<NamePiece> pieces;
    };
    using C = WizardTexts::NameControls;
    const NamePiece slot{"Project name", true};
    // The controls keep at least one part in the name. With both in, either can be switched off;
    // with one left, that one is locked, and nameFirst no longer matters. The between value
    // follows the separator: 0 for the space, 1 for " - ", 2 for "_".
    const Case cases[] = {
        // dateIn dateEnabled menuEnabled nameIn nameEnabled bothIn nameFirst between note pickOne
        {std::nullopt, true, std::nullopt, std::nullopt, C{true, true, true, true, true, true, false, 0, false, false},
         {{"2026-06-01 ", false}, slot}},
        {std::nullopt, true, true, QString(" - "), C{true, true, true, true, true, true, true, 1, false, false},
         {slot, {" - 2026-06-01", false}}},
        {false, true, false, QString("_"), C{true, true, true, true, true, true, false, 2, false, false},
         {{"2026-06-01_", false}, slot}},
        // Date alone: it cannot be switched off.
        {std::nullopt, false, std::nullopt, QString("+"), C{true, false, true, false, true, false, false, 0, false, false},
         {{"2026-06-01", false}}},
        // Name alone: the name cannot be switched off, the menu rests.
        {true, true, std::nullopt, std::nullopt, C{false, true, false, true, false, false, false, 0, true, false}, {slot}},
        // Neither (a learned layout): both can come back on.
        {true, false, std::nullopt, std::nullopt, C{false, true, false, false, true, false, false, 0, true, true}, {}},
    };
    for (const Case& c : cases) {
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
        t.withoutDate = c.withoutDate;
        t.shootName = c.shootName;
        t.nameFirst = c.nameFirst;
        t.separator = c.separator;
        EXPECT_TRUE(WizardTexts::nameControls(t) == c.want) << c.shootName << " " << c.withoutDate.value_or(false);
        // With neither part in, the page asks for a choice, so the preview is not compared in that
        // case.
        if (!c.want.pickOne) {
            EXPECT_EQ(NamePieces::projectPieces(t, textsJune2026()), c.pieces);
        }
    }
    FolderSetup f = drive();
    f.matched = true;
    // The note names the last folder of the path, Clients, not the whole path.
    f.place = Place::existing({"Work", "Clients"});
    EXPECT_EQ(s(WizardTexts::matchedNote(f)), "Set to match your projects in Clients.");
    // matched is still true for the next two checks, so they show that the note also needs an
    // existing place with a folder picked. The last check turns this round: a proper place, but
    // not matched.
    f.place = Place::existing({});
    EXPECT_FALSE(WizardTexts::matchedNote(f));
    f.place = Place::newFolder("Clients");
    EXPECT_FALSE(WizardTexts::matchedNote(f));
    f.place = Place::existing({"Clients"});
    f.matched = false;
    EXPECT_FALSE(WizardTexts::matchedNote(f));
}

}  // namespace
