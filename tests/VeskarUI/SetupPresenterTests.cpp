// What the folder set-up's views say, worked out from set-up records alone.
#include "VeskarUI/Setup/NamePieces.h"
#include "VeskarUI/StdText.h"
#include "VeskarUI/Setup/ReviewCards.h"
#include "VeskarUI/Setup/WizardTexts.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using FolderSetup = ModelRecords::FolderSetup;
using Page = FolderSetup::Page;
using Place = FolderSetup::Place;
using Level = FolderTemplate::Level;
using Folder = FolderTemplate::Folder;
using ItemState = WizardTexts::StepItem::State;

// Builds a fresh record for one case, so no flag or layout set by an earlier row carries over.
// Fields not set here keep their defaults, and several texts below depend on that.
FolderSetup presenterDrive(const QString& name) {
    FolderSetup f;
    f.drive = "W1";
    f.name = name;
    f.draft = FolderTemplate::classic(NewShoot::DateStyle::iso);
    return f;
}

// The two halves of a step item are worked out separately. The state is current for the page
// shown, otherwise done if visited, otherwise ahead. The flag is true for a page no later than the
// current page or the reachable one, whichever is further on.
TEST(WizardTexts, StepItemsFollowThePageTheVisitedAndTheReachable) {
    struct Case {
        Page page, current;
        QSet<Page> visited;
        Page reachable;
        WizardTexts::StepItem want;
    };
    // Pages run place, grouping, name, inside, review. In the last row the current page is the
    // fourth and the reachable one the second, so the limit is the fourth. Review, the fifth, is
    // closed, yet it still reads as done because it was visited.
    const Case cases[] = {
        {Page::place, Page::place, {}, Page::review, {ItemState::current, true}},
        {Page::grouping, Page::place, {}, Page::review, {ItemState::ahead, true}},
        // Beyond both the current page and the first page with a problem.
        {Page::name, Page::place, {}, Page::grouping, {ItemState::ahead, false}},
        {Page::grouping, Page::place, {}, Page::grouping, {ItemState::ahead, true}},
        // Earlier pages are always open, visited or not.
        {Page::place, Page::inside, {Page::place}, Page::place, {ItemState::done, true}},
        {Page::grouping, Page::inside, {Page::place}, Page::place, {ItemState::ahead, true}},
        // The page shown is never drawn as done.
        {Page::review, Page::review, {Page::review, Page::place}, Page::review, {ItemState::current, true}},
        {Page::review, Page::inside, {Page::review}, Page::grouping, {ItemState::done, false}},
    };
    for (const Case& c : cases) {
        // Compares state and flag together. The message names both pages, since the rows carry no
        // label to tell which one failed.
        EXPECT_EQ(WizardTexts::stepItem(c.page, c.current, c.visited, c.reachable), c.want)
            << FolderSetup::title(c.page).toStdString() << " on " << FolderSetup::title(c.current).toStdString();
    }
    // The spoken position counts from one, so grouping, the second page, is "Step 2".
    EXPECT_EQ(s(WizardTexts::stepSpoken(Page::grouping, {ItemState::done, true})), "Step 2 of 5, Grouping, done");
}

// The leading button depends on the edit flag only on the first page, where an edit gets Cancel
// and a new set-up gets nothing; the later pages tried here get Back. The trailing title depends
// on the flag only on review.
TEST(WizardTexts, FrameTitleButtonsAndPromise) {
    struct Case {
        bool edit;
        Page page;
        WizardTexts::LeadingButton leading;
        QString trailing;
    };
    using L = WizardTexts::LeadingButton;
    const Case cases[] = {
        {false, Page::place, L::none, "Continue"},    {true, Page::place, L::cancel, "Continue"},
        {false, Page::grouping, L::back, "Continue"}, {true, Page::inside, L::back, "Continue"},
        {false, Page::review, L::back, "Save"},       {true, Page::review, L::back, "Save setup"},
    };
    for (const Case& c : cases) {
        FolderSetup f = presenterDrive("Studio SSD");
        f.fromSettings = c.edit;
        f.page = c.page;
        EXPECT_EQ(WizardTexts::leadingButton(f), c.leading);
        EXPECT_EQ(s(WizardTexts::trailingTitle(f)), s(c.trailing));
    }
    // Starts again from a default record, because the wording for a new set-up on a drive needs
    // both fromSettings and isComputer to be off.
    FolderSetup f = presenterDrive("Studio SSD");
    EXPECT_EQ(s(WizardTexts::frameTitle(f)), "Set up Studio SSD");
    EXPECT_EQ(s(WizardTexts::safetyText(f)), "Veskar only reads folder names. Nothing changes until you save.");
    // The title changes because of fromSettings, not isComputer: a computer folder set up for the
    // first time still reads "Set up" and its name.
    f.fromSettings = true;
    f.isComputer = true;
    EXPECT_EQ(s(WizardTexts::frameTitle(f)), "Studio SSD folder setup");
    EXPECT_EQ(s(WizardTexts::safetyText(f)), "Veskar only works inside this one folder on your computer.");
}

// The summary writes one part per level, then the pattern of the project folder. A year level
// becomes the digits of the year passed in, so the result does not depend on the clock, while a
// fixed level keeps its own text.
TEST(WizardTexts, SummaryThisYearWritesOnlyYearLevels) {
    struct Case {
        std::vector<Level> levels;
        bool named;
        QString want;
    };
    // In the third row a fixed folder that happens to be called "Year" stays a word, and the real
    // year level after it becomes 2026. With the project name off, the last part is the date
    // pattern alone.
    const Case cases[] = {
        {{}, true, "YYYY-MM-DD Project"},
        {{Level::year(), Level::client()}, true, "2026 \u203A Client name \u203A YYYY-MM-DD Project"},
        {{Level::fixed("Year"), Level::year()}, false, "Year \u203A 2026 \u203A YYYY-MM-DD"},
        {{Level::fixed("Clients"), Level::client()}, true, "Clients \u203A Client name \u203A YYYY-MM-DD Project"},
    };
    for (const Case& c : cases) {
        // Starts from the classic ISO layout for its date style, which gives the YYYY-MM-DD in
        // each wanted text, then replaces only the levels and the name switch.
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
        t.levels = c.levels;
        t.shootName = c.named;
        EXPECT_EQ(s(WizardTexts::summaryThisYear(t, 2026)), s(c.want));
    }
    // Noon on a day in the middle of the year keeps clear of both year ends, so a shift between
    // time zones could not change the answer.
    EXPECT_EQ(WizardTexts::yearOf(Date::fromQDateTime(QDateTime(QDate(2031, 7, 1), QTime(12, 0)))), 2031);
}

// The sentence follows the folders' roles, not their names. The roles cameras and photos give a
// folder per camera and bring in the line about a second body; footage and photosInOne put the
// files in together, so "Video" and "Photo" folders can exist and the answer still be "No camera
// folders".
TEST(WizardTexts, CameraSentenceByClipAndPhotoFolders) {
    struct Case {
        std::vector<Folder> inside;
        QString want;
    };
    const Case cases[] = {
        {{Folder("Video", Folder::When::video, Folder::Role::cameras)},
         "A folder each for clips. A second body of the same camera gets \u201CB\u201D."},
        {{Folder("Video", Folder::When::video, Folder::Role::cameras),
          Folder("Photo", Folder::When::photo, Folder::Role::photos)},
         "A folder each, for clips and for photos. A second body of the same camera gets \u201CB\u201D."},
        {{Folder("Video", Folder::When::video, Folder::Role::footage),
          Folder("Photo", Folder::When::photo, Folder::Role::photosInOne)},
         "No camera folders: each card's files go in together."},
        {{Folder("Photo", Folder::When::photo, Folder::Role::photos)},
         "A folder each for photos. A second body of the same camera gets \u201CB\u201D."},
    };
    for (const Case& c : cases) {
        FolderTemplate t;
        t.inside = c.inside;
        EXPECT_EQ(s(WizardTexts::cameraSentence(t)), s(c.want));
    }
}

TEST(ReviewCards, WhereProjectsGo) {
    struct Case {
        Place place;
        bool yearFolders, computer;
        std::vector<Level> grouping;
        QString value, detail;
    };
    // An existing path ending in "2024" is shown as "Year (2026)" while year folders are on,
    // because the last folder stands for whichever year is passed in; with them off, "2024" stays
    // as it is. A new name loses the spaces and tabs around it, and an existing path with no parts
    // means the drive itself.
    const Case cases[] = {
        {Place::top(), true, false, {Level::client()}, "Studio SSD", "Each client gets a folder on the top of Studio SSD."},
        {Place::top(), true, false, {Level::year()}, "Studio SSD", "Each project gets a folder on the top of Studio SSD."},
        {Place::newFolder("Jobs"), true, false, {}, "Studio SSD \u203A Jobs",
         "New: Veskar asks before making \u201CJobs\u201D, when you save."},
        {Place::newFolder("Jobs"), true, true, {}, "Studio SSD \u203A Jobs",
         "Veskar makes \u201CJobs\u201D when the first project needs it."},
        {Place::newFolder(" Jobs\t "), true, false, {}, "Studio SSD \u203A Jobs",
         "New: Veskar asks before making \u201CJobs\u201D, when you save."},
        {Place::existing({"Work", "2024"}), true, false, {}, "Studio SSD \u203A Work \u203A Year (2026)",
         "Already on Studio SSD."},
        {Place::existing({"Work", "2024"}), false, false, {}, "Studio SSD \u203A Work \u203A 2024", "Already on Studio SSD."},
        {Place::existing({}), true, false, {}, "Studio SSD", "Already on Studio SSD."},
    };
    for (const Case& c : cases) {
        FolderSetup f = presenterDrive("Studio SSD");
        f.place = c.place;
        f.yearFolders = c.yearFolders;
        // For a new folder this flag changes when it is made: on a drive Veskar asks at saving, on
        // the computer the folder waits for the first project that needs it.
        f.isComputer = c.computer;
        f.grouping = c.grouping;
        // Only the value needs the year, for the "Year (2026)" part; the detail is worked out from
        // the record alone.
        EXPECT_EQ(s(ReviewCards::placeValue(f, 2026)), s(c.value));
        EXPECT_EQ(s(ReviewCards::placeDetail(f)), s(c.detail));
    }
}

// Fixed folders are quoted so they can't be mistaken for the words Year and Client, which stand
// for names filled in later.
TEST(ReviewCards, GroupingUsesTheClientWord) {
    struct Case {
        std::vector<Level> grouping;
        std::optional<QString> label;
        QString value;
        std::optional<QString> detail;
    };
    // The label "Brand" replaces "Client" in the value and appears in lower case inside the
    // sentence. In the last row the label is set but no level uses it, so there is no name to type
    // and no detail.
    const Case cases[] = {
        {{}, std::nullopt, "No grouping", std::nullopt},
        {{Level::year(), Level::client()}, std::nullopt, "Year \u203A Client", "You type the client's name in New project."},
        {{Level::client(), Level::fixed("Raw")}, "Brand", "Brand \u203A \u201CRaw\u201D", "You type the brand's name in New project."},
        {{Level::fixed("Jobs"), Level::year()}, "Brand", "\u201CJobs\u201D \u203A Year", std::nullopt},
    };
    for (const Case& c : cases) {
        FolderSetup f = presenterDrive("Studio SSD");
        // The grouping is set on the record itself, but the client word belongs to the draft
        // template, so a case has to fill in both.
        f.grouping = c.grouping;
        f.draft.clientLabel = c.label;
        EXPECT_EQ(s(ReviewCards::groupingValue(f)), s(c.value));
        EXPECT_EQ(s(ReviewCards::groupingDetail(f)), s(c.detail));
    }
}

TEST(ReviewCards, ProjectFolderNameAndHowItIsBuilt) {
    struct Case {
        NewShoot::DateStyle date;
        bool named;
        // Left unset, these two give the usual form: the date is kept and comes before the name.
        std::optional<bool> nameFirst, withoutDate;
        QString value, detail;
    };
    using D = NewShoot::DateStyle;
    // The value is an example made from the day below, and the detail spells out the pattern
    // behind it. 7 March 2026 has a one-digit day and month, so the zeros show: 07.03.26 for
    // ddmmyy and 260307 for compact.
    const Case cases[] = {
        {D::iso, true, std::nullopt, std::nullopt, "2026-03-07 Project name", "The date (YYYY-MM-DD), then the project name."},
        {D::ddmmyy, true, true, std::nullopt, "Project name 07.03.26", "The project name, then the date (DD.MM.YY)."},
        {D::compact, false, std::nullopt, std::nullopt, "260307", "Just the date (YYMMDD)."},
        {D::iso, true, std::nullopt, true, "Project name", "No date: Veskar remembers each project's day."},
    };
    const Date today = Date::fromQDateTime(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
    for (const Case& c : cases) {
        FolderSetup f = presenterDrive("Studio SSD");
        f.draft.date = c.date;
        f.draft.shootName = c.named;
        f.draft.nameFirst = c.nameFirst;
        f.draft.withoutDate = c.withoutDate;
        const std::vector<ReviewCards::Card> cards = ReviewCards::cards(f, today);
        // Must stop the test on a wrong count, since cards[2] below would otherwise read past the
        // end. The four cards match the four pages that ask something; review has no card of its
        // own.
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_EQ(s(cards[2].label), "Project folder");
        // The page a card carries is where its "Change" link leads.
        EXPECT_EQ(cards[2].page, Page::name);
        EXPECT_EQ(s(cards[2].value), s(c.value));
        EXPECT_EQ(s(cards[2].detail), s(c.detail));
    }
}

// Each level down adds four spaces, and nested folders get a "›". A folder's role is described
// after its name. "Made for every project" is added to the camera and audio folders that are
// always made, but not to plain ones such as "Edit" and "Notes".
TEST(ReviewCards, InsideTreeWithRolesConditionsAndDownloads) {
    Folder footage("Footage", Folder::When::always, Folder::Role::cameras);
    // The last argument is added to the camera's name, which is why the tree shows "Camera RAWs"
    // here and just "Camera" for the footage.
    Folder photos("Photos", Folder::When::photo, Folder::Role::photos, {}, QString("RAWs"));
    Folder edit("Edit", Folder::When::always, Folder::Role::plain,
                {Folder("Proxies", Folder::When::video, Folder::Role::plain),
                 Folder("Sound", Folder::When::always, Folder::Role::audio, {Folder("Notes", Folder::When::always, Folder::Role::plain)})});
    struct Case {
        std::vector<Folder> inside;
        std::optional<QString> downloads;
        QString value;
        std::optional<QString> detail;
    };
    // Unset downloads still give a line, under the name "Assets". The detail names the kinds of
    // file that have no folder of their own: photos and clips with "Edit" alone, photos only with
    // "Footage" alone. It is unset when both have one, and also when the inside list is empty.
    const Case cases[] = {
        {{footage, photos, edit}, QString(""),
         "Footage: video clips, a folder per camera (Camera), made for every project\n"
         "Photos: photos, a folder per camera (Camera RAWs)\n"
         "Edit\n"
         "    \u203A Proxies: only with video\n"
         "    \u203A Sound: audio, made for every project\n"
         "        \u203A Notes",
         std::nullopt},
        {{edit}, QString("Delivered"),
         "Edit\n    \u203A Proxies: only with video\n    \u203A Sound: audio, made for every project\n        \u203A Notes\n"
         "Delivered: your downloads, made when you sort them",
         "The card's photos and video clips go straight into the project folder, not in a folder of their own."},
        {{footage}, std::nullopt,
         "Footage: video clips, a folder per camera (Camera), made for every project\nAssets: your downloads, made when you sort them",
         "The card's photos go straight into the project folder, not in a folder of their own."},
        {{}, QString(""), "Nothing inside: files go straight into the project folder.", std::nullopt},
        {{}, std::nullopt, "Assets: your downloads, made when you sort them", std::nullopt},
    };
    for (const Case& c : cases) {
        FolderTemplate t;
        t.inside = c.inside;
        t.downloads = c.downloads;
        EXPECT_EQ(s(ReviewCards::insideValue(t)), s(c.value));
        EXPECT_EQ(s(ReviewCards::insideDetail(t)), s(c.detail));
    }
}

// One record is changed step by step, so the order matters: each check of the note relies on what
// the lines before it left set.
TEST(ReviewCards, HeadingAndFilledInNote) {
    FolderSetup f = presenterDrive("Studio SSD");
    EXPECT_EQ(s(ReviewCards::title(f)), "Check it, then save");
    EXPECT_EQ(s(ReviewCards::detail(f)), "Only new projects use this. Projects already on Studio SSD stay exactly as they are.");
    f.fromSettings = true;
    EXPECT_EQ(s(ReviewCards::title(f)), "Studio SSD's folder setup");

    // The note depends on `before`, the state that "Undo" returns to. Without it there is no note,
    // whatever else the record holds.
    EXPECT_FALSE(ReviewCards::filledInNote(f)) << "nothing to go back to";
    f.before = FolderSetup::Before{};
    f.learned = true;
    EXPECT_EQ(s(ReviewCards::filledInNote(f)), "Filled in from how Studio SSD is organised.");
    FolderScan::Result result;
    result.matching = 3;
    // Only the number of shoots counts here, so default entries are enough: 3 matching out of 4
    // gives "3 of 4 projects".
    result.shoots.resize(4);
    f.result = result;
    EXPECT_EQ(s(ReviewCards::filledInNote(f)), "Filled in from how Studio SSD is organised (3 of 4 projects).");
    // The scan result stays on the record from here on, and the counts must still vanish, because
    // they belong only to a layout learned from this drive.
    f.learned = false;
    // Another drive's layout taken whole: the model says which drive.
    f.start = QString("Same as Archive 2023");
    // The drive's name wins over the start's own title, so the note says "Archive 2023" and not
    // "Same as Archive 2023".
    f.startDrive = QString("Archive 2023");
    EXPECT_EQ(s(ReviewCards::filledInNote(f)), "Filled in from Archive 2023.");
    f.start = QString("Simple");
    // Has to be cleared, or the drive's name would still be used in place of "Simple".
    f.startDrive.reset();
    EXPECT_EQ(s(ReviewCards::filledInNote(f)), "Filled in from Simple.");
    f.start.reset();
    EXPECT_EQ(s(ReviewCards::filledInNote(f)), "Filled in from another drive.");
}

}  // namespace

namespace {

// Splits the folder name into fixed text and the slot for the project name. The separator is never
// a piece of its own: it joins the date's piece, on the side facing the name.
TEST(NamePieces, TheProjectNameIsTheSlot) {
    struct Case {
        bool named;
        std::optional<bool> nameFirst, withoutDate;
        std::optional<QString> separator;
        std::vector<NamePiece> want;
    };
    // With the name first and " - " as separator, the pieces are "Project name" and " -
    // 2026-12-15". With no separator set, a single space is used. When either the name or the date
    // is left out, the separator goes too, so the date alone has no space after it.
    const Case cases[] = {
        {true, std::nullopt, std::nullopt, std::nullopt, {{"2026-12-15 ", false}, {"Project name", true}}},
        {true, true, std::nullopt, QString(" - "), {{"Project name", true}, {" - 2026-12-15", false}}},
        {true, std::nullopt, true, std::nullopt, {{"Project name", true}}},
        {false, std::nullopt, std::nullopt, std::nullopt, {{"2026-12-15", false}}},
    };
    const Date day = Date::fromQDateTime(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
    for (const Case& c : cases) {
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
        t.shootName = c.named;
        t.nameFirst = c.nameFirst;
        t.withoutDate = c.withoutDate;
        t.separator = c.separator;
        const std::vector<NamePiece> got = NamePieces::projectPieces(t, day);
        // Ends the test on a different count, because the loop indexes both lists by the size of
        // the first.
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(s(got[i].text), s(c.want[i].text));
            EXPECT_EQ(got[i].slot, c.want[i].slot);
        }
    }
}

}  // namespace
