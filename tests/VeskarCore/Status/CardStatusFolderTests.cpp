/*
 * Pins the texts that name folders on a drive: the short form of a path, the folder most copies
 * lie in, a group's status line and the title of the copy button. Most tests run a table of inputs
 * against exact words. Two folder layouts appear beside no layout at all, because the same path
 * can read differently once a layout says which level is the project. Copy plans are built from
 * item(), then copied and trimmed to get the next case.
 */
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Status/CardStatus.h"
#include "Common/StatusWords.h"
#include "Support/WordingTest.h"

#include <gtest/gtest.h>

namespace {

// The expected words hold characters outside ASCII, such as › and ·, so they are decoded as UTF-8
// explicitly.
QString folderU8(const char* s) { return QString::fromUtf8(s); }

class CardStatusFolders : public WordingTest {};

// year / Client work / client, project folders named "yyyy-MM-dd <name>".
FolderTemplate classicLayout() { return FolderTemplate::classic(NewShoot::DateStyle::iso); }

// Projects straight below one fixed folder, no client level.
FolderTemplate projectsLayout() {
    // Its only fixed level is "Projects", so a dated folder right below it is the project and
    // there is no client to name.
    return FolderTemplate({FolderTemplate::Level::fixed("Projects")}, NewShoot::DateStyle::iso, true,
                          {FolderTemplate::Folder("Footage", FolderTemplate::Folder::When::video,
                                                  FolderTemplate::Folder::Role::cameras)},
                          "test");
}

// Every item is 1000 bytes, which the button totals below rely on when a clash is counted. xmlFor
// holds the source path of the clip an XML file belongs to; left out, the item is a file of its
// own.
VerifiedCopy::Item item(const QString& source, const QString& folder, std::optional<QString> xmlFor = {}) {
    VerifiedCopy::Item i;
    i.source = source;
    // The part after the last slash: "CLIP/C0001.MP4" gives "C0001.MP4".
    i.name = source.section(u'/', -1);
    i.size = 1000;
    i.folder = folder;
    i.xmlFor = std::move(xmlFor);
    return i;
}

const QString kFootage = "2024/Client work/Acme/2024-05-03 Launch/Footage/FX3";

}  // namespace

// The words are the client, the project and the last folder, with the levels between left out:
// "Footage" disappears when "FX3" or "A7S" lies below it. If the project is itself the last
// folder, it is named once.
TEST_F(CardStatusFolders, FolderWordsNameClientProjectAndLastFolder) {
    const std::optional<FolderTemplate> none;
    const struct {
        QString path;
        std::optional<FolderTemplate> layout;
        const char* words;
    } cases[] = {
        {"2024/Client work/Acme/2024-05-03 Launch/Footage/A7S", none, "Acme › 2024-05-03 Launch › A7S"},
        {"2024/Client work/Acme/2024-05-03 Launch/Footage/A7S", classicLayout(), "Acme › 2024-05-03 Launch › A7S"},
        {"2024/Client work/Acme/2024-05-03 Launch", classicLayout(), "Acme › 2024-05-03 Launch"},
        {"Footage", none, "Footage"},
        {"", none, ""},
        {"/", none, "/"},  // no parts: the path as given
        {"/Footage/", none, "Footage"},
        // The layout knows the project folder; without it the folder before the date counts.
        {"Projects/2024-05-03 Launch/Footage", projectsLayout(), "2024-05-03 Launch › Footage"},
        {"Projects/2024-05-03 Launch/Footage", none, "Projects › 2024-05-03 Launch › Footage"},
        // A path the layout does not describe falls back to the words of any path.
        {"Projects/Launch/Footage", projectsLayout(), "Footage"},
        {"2024-05-03 Launch", none, "2024-05-03 Launch"},
        {"2024-05-03 Launch/Footage", none, "2024-05-03 Launch › Footage"},
        {"Shoots/240503 Beach/Footage/FX3", none, "Shoots › 240503 Beach › FX3"},
        {"Shoots/2024-05-01Wedding/Footage/FX3", none, "Shoots › 2024-05-01Wedding › FX3"},
        {"2024/Client work/Acme", none, "Acme"},
        {"2024/Client work", none, "Client work"},
    };
    // A dated folder is recognised in both 2024-05-03 and 240503 form, and even when the name
    // follows the date without a space. Without any dated folder the last one alone remains, so
    // "2024/Client work/Acme" gives "Acme".
    for (const auto& c : cases) EXPECT_EQ(Summary::folderWords(c.path, c.layout), folderU8(c.words)) << c.path.toStdString();
}

// Each path votes with the folder it belongs to, and the client or project counts rather than the
// direct parent. In the first row Acme and Bolt have two votes each, although Acme's two files lie
// in different subfolders. A file at the top of the drive has no folder to vote for.
TEST_F(CardStatusFolders, CopiesFolderIsTheFolderMostCopiesLieIn) {
    const std::optional<FolderTemplate> none;
    const struct {
        QStringList paths;
        std::optional<FolderTemplate> layout;
        std::optional<QString> folder;
    } cases[] = {
        {{"2024/Client work/Bolt/2024-05-01 A/Footage/A.MP4", "2024/Client work/Acme/2024-05-03 B/Footage/B.MP4",
          "2024/Client work/Bolt/2024-05-01 A/Footage/C.MP4", "2024/Client work/Acme/2024-05-03 B/Photo/D.JPG"},
         none,
         "Acme"},  // two each: the alphabetically first
        {{"2024/Client work/Bolt/x/A.MP4", "2024/Client work/Bolt/x/B.MP4", "2024/Client work/Acme/x/C.MP4"},
         none,
         "Bolt"},
        {{"2024/Client work/Acme/2024-05-03 Launch/Footage/FX3/A.MP4"}, classicLayout(), "Acme"},
        {{"Projects/2024-05-03 Launch/Footage/FX3/A.MP4"}, projectsLayout(), "2024-05-03 Launch"},
        {{"Projects/2024-05-03 Launch/Footage/FX3/A.MP4"}, none, "Projects"},
        {{"2024-05-03 Launch/Footage/A.MP4"}, none, "2024-05-03 Launch"},
        {{"Misc/Old/A.MP4"}, none, "Old"},
        {{"Shoots/2024-05-01Wedding/Footage/A.MP4"}, none, "Shoots"},
        {{"Misc/Old/A.MP4"}, projectsLayout(), "Old"},
        // A file lying straight in "Client work" is not a client.
        {{"Client work/A.MP4"}, none, "Client work"},
        {{"A.MP4", "/B.MP4"}, none, std::nullopt},
        {{}, none, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Summary::copiesFolder(c.paths, c.layout), c.folder) << c.paths.join(" | ").toStdString();
}

// A red group shows where its files would go, a green one where they are. Either way at most the
// last two folders are named, so a long home path ending in Footage/FX3 reads "Footage › FX3".
TEST_F(CardStatusFolders, GroupStatusLines) {
    Check1Result::Group red;
    red.status = Status::red;
    red.suggest = "2024/Client work/Acme/2024-05-03 Launch";
    Check1Result::Group green;
    green.status = Status::green;
    Check1Result::Group grey;
    grey.status = Status::grey;
    // Must not show up in the line: for a grey group the home folder is used and the suggestion is
    // passed over.
    grey.suggest = "Ignored/For/Grey";
    const std::optional<QString> noHome;
    const struct {
        Check1Result::Group group;
        // When both are equal the total is dropped: 3 of 3 reads "3 files to copy", while 3 of 10
        // keeps both numbers.
        int64_t red, total;
        std::optional<QString> home;
        // False beats everything else in the row: the red group with 3 of 10 and a suggestion says
        // just "Not checked yet".
        bool checked;
        const char* line;
    } cases[] = {
        {red, 3, 10, noHome, true, "3 of 10 to copy · Acme › 2024-05-03 Launch"},
        {red, 3, 3, noHome, true, "3 files to copy · Acme › 2024-05-03 Launch"},
        {red, 1, 1, QString("Home/Folder"), true, "1 file to copy · Acme › 2024-05-03 Launch"},
        {red, 3, 10, noHome, false, "Not checked yet"},
        {green, 0, 4, noHome, true, "on Working"},
        {green, 0, 4, QString("2024/Client work/Acme/2024-05-03 Launch/Footage/FX3"), true,
         "on Working · Footage › FX3"},
        {green, 0, 4, QString("/Acme/"), true, "on Working · Acme"},
        {green, 0, 4, QString(""), true, "on Working"},
        {grey, 0, 0, QString("Top/Home"), true, "0 files to copy · Top › Home"},  // grey reads the home folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(Summary::groupStatus(c.group, c.red, c.total, "Working", c.home, c.checked), folderU8(c.line)) << c.line;
    // The home folder does not stand in for a red group's missing suggestion, so the line ends
    // after the count.
    Check1Result::Group redWithoutSuggestion;
    redWithoutSuggestion.status = Status::red;
    EXPECT_EQ(Summary::groupStatus(redWithoutSuggestion, 2, 5, "Working", QString("Has/Home"), true), "2 of 5 to copy");
}

// The title is built from a count, the bytes, the folder and the drive. XML companions are left
// out of the count and mentioned in words instead. "Clips" is said only when each counted file is
// a clip with its companion; otherwise the title speaks of files.
TEST_F(CardStatusFolders, CopyButtonCountsClipsFilesAndXmlCompanions) {
    VerifiedCopy::Plan twoClips;
    twoClips.target.name = "Working";
    twoClips.items = {item("CLIP/C0001.MP4", kFootage), item("CLIP/C0001M01.XML", kFootage, "CLIP/C0001.MP4"),
                      item("CLIP/C0002.MP4", kFootage), item("CLIP/C0002M01.XML", kFootage, "CLIP/C0002.MP4")};
    twoClips.bytes = 45'200'000'000;
    const QString bytes = Summary::bytes(twoClips.bytes);
    // Sizes use decimal units: 45,200,000,000 bytes are 45.2 GB.
    EXPECT_EQ(bytes, "45.2 GB");
    EXPECT_EQ(Summary::copyButton(twoClips),
              folderU8("Copy 2 clips and their XML files · 45.2 GB to Acme › 2024-05-03 Launch › FX3 on Working"));
    EXPECT_EQ(Summary::copyButton(twoClips, classicLayout()),
              folderU8("Copy 2 clips and their XML files · 45.2 GB to Acme › 2024-05-03 Launch › FX3 on Working"));

    VerifiedCopy::Plan oneClip = twoClips;
    // Keeps C0001 and its XML file. The bytes still belong to both clips, which is why only the
    // part before the first dot separator is compared.
    oneClip.items.resize(2);
    EXPECT_EQ(Summary::copyButton(oneClip).section(folderU8(" · "), 0, 0), "Copy 1 clip and its XML file");

    // A clip whose name is taken still counts, and so does its companion.
    VerifiedCopy::Plan withClash = oneClip;
    // The clashing clip has no XML item in this plan, yet the title changes to the plural for both
    // clips and companions.
    withClash.clashes = {item("CLIP/C0009.MP4", kFootage)};
    EXPECT_EQ(Summary::copyButton(withClash).section(folderU8(" · "), 0, 0), "Copy 2 clips and their XML files");

    VerifiedCopy::Plan mixed;
    mixed.target.name = "Working";
    // One photo and one clip make 2 files, with the XML file named apart. They go to Photo/RAW and
    // to Footage/FX3, and with two destinations the title gives their number in place of a path.
    mixed.items = {item("DCIM/100/A001.JPG", "2024/Client work/Acme/2024-05-03 Launch/Photo/RAW"),
                   item("CLIP/C0001.MP4", kFootage), item("CLIP/C0001M01.XML", kFootage, "CLIP/C0001.MP4")};
    mixed.bytes = 1'500'000;
    EXPECT_EQ(Summary::copyButton(mixed), folderU8("Copy 2 files and the clips' XML files · 1.5 MB to 2 folders on Working"));

    VerifiedCopy::Plan photos;
    photos.target.name = "Working";
    photos.items = {item("DCIM/100/A001.ARW", "Footage")};
    // Below 1000 the size is written in plain bytes.
    photos.bytes = 999;
    EXPECT_EQ(Summary::copyButton(photos), folderU8("Copy 1 file · 999 bytes to Footage on Working"));
    photos.items.push_back(item("DCIM/100/A002.ARW", "Footage"));
    EXPECT_EQ(Summary::copyButton(photos).section(folderU8(" · "), 0, 0), "Copy 2 files");

    // Clips alone but no companions: plain files.
    VerifiedCopy::Plan clipsOnly;
    clipsOnly.target.name = "W";
    clipsOnly.items = {item("CLIP/C0001.MP4", "F")};
    EXPECT_EQ(Summary::copyButton(clipsOnly).section(folderU8(" · "), 0, 0), "Copy 1 file");

    // The files it will ask about count with their bytes and folders; a number of folders is never "1 folders".
    VerifiedCopy::Plan onlyClash;
    onlyClash.target.name = "W";
    onlyClash.clashes = {item("DCIM/100/A001.JPG", "F")};
    VerifiedCopy::Plan clashElsewhere = photos;
    // Back to one item, while bytes stays at 999. With the clash's 1000 bytes the sum is 1999,
    // shown as 2 kB.
    clashElsewhere.items.resize(1);
    clashElsewhere.clashes = {item("DCIM/100/A009.ARW", "Other")};
    // With neither items nor clashes there is no folder to name, so the title goes straight from
    // the size to the drive.
    VerifiedCopy::Plan nothing;
    nothing.target.name = "W";
    const struct {
        const char* name;
        // A reference, so the plans have to be declared before the table and outlive it.
        const VerifiedCopy::Plan& plan;
        const char* title;
    } asked[] = {
        {"only a clash", onlyClash, "Copy 1 file · 1 kB to F on W"},
        {"a copy and a clash in another folder", clashElsewhere, "Copy 2 files · 2 kB to 2 folders on Working"},
        {"nothing", nothing, "Copy 0 files · 0 bytes on W"},
    };
    for (const auto& c : asked) EXPECT_EQ(Summary::copyButton(c.plan), folderU8(c.title)) << c.name;
}

TEST_F(CardStatusFolders, LeftOverNotAProjectAndTheSecondCopyAsk) {
    EXPECT_EQ(Summary::leftOver(0), std::nullopt);
    // Negative counts are treated like zero: there is no sentence at all rather than an odd number
    // in it.
    EXPECT_EQ(Summary::leftOver(-2), std::nullopt);
    EXPECT_EQ(Summary::leftOver(1), "1 file has nowhere to go yet.");
    EXPECT_EQ(Summary::leftOver(12), "12 files have nowhere to go yet.");

    const FolderTemplate layout = classicLayout();
    // The layout's own summary is spliced in, so this checks the sentence around it and leaves the
    // wording of the summary open.
    EXPECT_EQ(Summary::notAProject("Misc", "Working", layout),
              folderU8("“Misc” isn't a project on Working, so Veskar can't copy into it. On Working, projects go in ") +
                  layout.summary() +
                  folderU8(". Pick a project's folder (or one inside it), make a new project for this card, or change how "
                     "Working's folders are set up in Settings › Drives › Folder setup…"));
    // Starts in lower case because it continues a sentence: the detail for a card that is only on
    // the computer puts it after "That's one copy:".
    EXPECT_EQ(Summary::secondCopyAsk(),
              "copy it to a backup drive or an SSD too. Veskar says Safe to format once it sees it there.");
}
