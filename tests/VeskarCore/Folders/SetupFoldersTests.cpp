/*
 * These tests check how the folders already on a drive are read as a naming pattern: single names
 * are parsed, one level is listed, a remembered path is followed down, and a level is judged as
 * years, clients or no pattern. Apart from the name parsing, they work on real trees in temporary
 * directories, built with makeTree; links are added with QFile::link, since makeTree makes only
 * folders and files. Expected lists are compared in order, so sorting is part of what is checked.
 */
#include "VeskarCore/Folders/SetupFolders.h"

#include "FolderTree.h"
#include "Support/Printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using NewShoot::DateStyle;
using SetupFolders::Look;
using SetupFolders::Parsed;

TEST(SetupFolders, ParsesDatedProjectNames) {
    // The parsed values are the date style, whether the name stands before the date, the
    // separator, and whether there is a name at all. A bare date gets a single space as its
    // separator, while "31.12.24_" keeps its underscore although no name follows. A name that
    // touches the date without a separator is not parsed, and "05.06.07" is read day first.
    struct Case { const char* name; std::optional<Parsed> parsed; };
    const Case cases[] = {
        {"31.12.24", Parsed{DateStyle::ddmmyy, false, " ", false}},
        {"31.12.24 Wedding", Parsed{DateStyle::ddmmyy, false, " ", true}},
        {"31.12.24 - Wedding", Parsed{DateStyle::ddmmyy, false, " - ", true}},
        {"31.12.24_", Parsed{DateStyle::ddmmyy, false, "_", false}},
        {"Wedding - 31.12.24", Parsed{DateStyle::ddmmyy, true, " - ", true}},
        {"Wedding_2024-05-01", Parsed{DateStyle::iso, true, "_", true}},
        {"05.06.07 Shoot", Parsed{DateStyle::ddmmyy, false, " ", true}},
        {"240501 Promo", Parsed{DateStyle::compact, false, " ", true}},
        {"2024-05-01Wedding", std::nullopt},
        {"05.31.24 Shoot", std::nullopt},  // month first is never read here
        {"Wedding", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SetupFolders::parse(c.name), c.parsed) << c.name;
}

TEST(SetupFolders, ListsTheFoldersOfALevel) {
    QTemporaryDir drive;
    // The pairs that differ only in letter case need a file system that tells case apart;
    // elsewhere each pair would be one folder.
    makeTree(drive.path(), {".Spotlight-V100/", "System Volume Information/", "lost+found/", "LOST+FOUND/", "misc/x/",
                            "Project 10/", "project 9/a/", "project 9/b/", "project 9/.h/", "project 9/f.txt",
                            "Project 1/", "notes.txt", "Library/", "library/"});
    ASSERT_TRUE(QFile::link(drive.path() + "/Project 1", drive.path() + "/Link"));
    ASSERT_TRUE(QFile::link(drive.path() + "/Project 1", drive.path() + "/project 9/link"));

    // The second value counts subfolders: "project 9" holds a, b, a hidden folder, a file and a
    // link, and only a and b count. The last value marks reserved names, which stay in the list,
    // while "Library" and "lost+found" in exactly that spelling are left out. Sorting ignores case
    // and compares digits as numbers, so 9 comes before 10.
    std::vector<SetupFolders::Entry> expected{{"library", 0, true},   {"LOST+FOUND", 0, true}, {"misc", 1, true},
                                              {"Project 1", 0, false}, {"project 9", 2, false}, {"Project 10", 0, false}};
    EXPECT_EQ(SetupFolders::list(drive.path(), {}), expected);
    expected = {{"x", 0, false}};
    EXPECT_EQ(SetupFolders::list(drive.path(), {"misc"}), expected);  // reserved only at the top
    EXPECT_TRUE(SetupFolders::list(drive.path(), {"missing"}).empty());

    // Only a real folder below the top exists in this sense: the empty path, a link to a folder
    // and a file are all refused.
    EXPECT_TRUE(SetupFolders::exists(drive.path(), {"project 9", "a"}));
    EXPECT_FALSE(SetupFolders::exists(drive.path(), {}));
    EXPECT_FALSE(SetupFolders::exists(drive.path(), {"Link"}));
    EXPECT_FALSE(SetupFolders::exists(drive.path(), {"notes.txt"}));
    EXPECT_EQ(SetupFolders::nearest(drive.path(), {"project 9", "a", "2024"}), (QStringList{"project 9", "a"}));
    EXPECT_EQ(SetupFolders::nearest(drive.path(), {"Link", "x"}), QStringList{});
    EXPECT_EQ(SetupFolders::nearest(drive.path(), {}), QStringList{});
}

// A remembered place is found again only by walking down the drive through its
// own folders: one reached through a link or by climbing out lies off the drive.
TEST(SetupFolders, NearestWalksDownThroughTheDrivesOwnFoldersOnly) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The drive is a folder inside the temporary directory, so "elsewhere" is a real place that a
    // link or ".." could reach. Without it, those cases would pass merely because the target is
    // absent.
    const QString mount = tmp.path() + "/Work";
    makeTree(tmp.path(), {"Work/Clients/Ann/", "Work/Clients/file.txt", "elsewhere/Inside/"});
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", mount + "/Clients/Link"));

    struct Case { QStringList asked; QStringList at; };
    // The walk stops at the first step it refuses and does not skip it: "." ends it at Clients
    // although Ann exists there. Each entry must be one folder name, so "Clients/../../elsewhere"
    // is refused whole and leaves the top of the drive.
    const Case cases[] = {
        {{"Clients", "Ann"}, {"Clients", "Ann"}},
        {{"Clients", "Ann", "2024"}, {"Clients", "Ann"}},
        {{"Clients", "Link"}, {"Clients"}},
        {{"Clients", "Link", "Inside"}, {"Clients"}},
        {{"Clients", "..", "..", "elsewhere", "Inside"}, {"Clients"}},
        {{"Clients", ".", "Ann"}, {"Clients"}},
        {{"Clients/../../elsewhere"}, {}},
        {{"Clients", "file.txt"}, {"Clients"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetupFolders::nearest(mount, c.asked), c.at) << c.asked.join(u'|').toStdString();
    // A drive that is not there gives the same empty path as the top of one that is.
    EXPECT_EQ(SetupFolders::nearest(tmp.path() + "/missing", {"Clients"}), QStringList{});
}

TEST(SetupFolders, LooksAtALevel) {
    struct Case { const char* what; QStringList tree; Look look; };
    // The number counts the folders of the level, and at most three are named: for four years, the
    // latest three. Subfolder dates vote on the style: with two iso names against one compact, iso
    // wins and Beta, which holds the sample, is named first. At two votes each ddmmyy beats iso,
    // and at one each the date in front beats the name in front. One dated name among three gives
    // no pattern, but none at all still gives clients.
    const Case cases[] = {
        {"empty", {".hidden/x/"}, Look{}},
        {"years", {"2022/", "2023/", "2024/", "2025/"}, Look{Look::Kind::years, 4, {"2023", "2024", "2025"}}},
        {"not all years", {"2024/", "2025/", "Misc/"}, Look{Look::Kind::noPattern, 3}},
        {"years out of range", {"1989/", "2025/"}, Look{Look::Kind::noPattern, 2}},
        {"clients with dated projects",
         {"Acme/2024-05-01 Wedding/", "Acme/2024-06-02 Launch/", "Beta/240701_Promo/", "Notes/"},
         Look{Look::Kind::clients, 3, {"Acme", "Beta"}, "2024-05-01 Wedding", DateStyle::iso, false, " ", true}},
        {"sample picks the winning style",
         {"Acme/Promo_240701/", "Beta/2024-05-01/", "Beta/2024-06-02/", "Cyan/x/"},
         Look{Look::Kind::clients, 3, {"Beta", "Acme", "Cyan"}, "2024-05-01", DateStyle::iso, false, " ", false}},
        {"too few groups", {"Acme/2024-05-01 A/", "Beta/", "Cyan/"}, Look{Look::Kind::noPattern, 3}},
        {"clients without dates", {"Acme/Video/", "Acme/Photos/", "Beta/Audio/"},
         Look{Look::Kind::clients, 2, {"Acme", "Beta"}, "Photos"}},
        {"few dated", {"Acme/Video/", "Acme/Photos/", "Beta/2024-05-01 A/"}, Look{Look::Kind::noPattern, 2}},
        {"ties", {"A/01.02.24 X/", "A/2024-02-01 Y/", "B/02.02.24 Z/", "B/2024-02-02 W/"},
         Look{Look::Kind::clients, 2, {"A", "B"}, "01.02.24 X", DateStyle::ddmmyy, false, " ", true}},
        {"name first tie", {"A/X 2024-02-01/", "B/2024-02-02 Y/"},
         Look{Look::Kind::clients, 2, {"B", "A"}, "2024-02-02 Y", DateStyle::iso, false, " ", true}},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the folders of one tree from counting in the next.
        QTemporaryDir drive;
        makeTree(drive.path(), c.tree);
        EXPECT_EQ(SetupFolders::look(drive.path(), {}), c.look) << c.what;
    }
}

// A place is looked at only when it lies on the drive itself: the folders a
// link (or a climb out) reaches would teach a guess from another place.
TEST(SetupFolders, LooksOnlyAtTheDrivesOwnFolders) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString mount = tmp.path() + "/Work";
    // The place outside holds year folders too, so following a link or ".." would give a years
    // result instead of the empty Look.
    makeTree(tmp.path(), {"Work/Clients/2024/", "Work/Clients/2025/", "elsewhere/2024/", "elsewhere/2025/"});
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", mount + "/Link"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", mount + "/Clients/Link"));

    // Clients also holds a link, which is neither counted nor allowed to spoil the years pattern.
    EXPECT_EQ(SetupFolders::look(mount, {"Clients"}), (Look{Look::Kind::years, 2, {"2024", "2025"}}));
    for (const QStringList& path : {QStringList{"Link"}, QStringList{"Clients", "Link"}, QStringList{"..", "elsewhere"},
                                    QStringList{"Clients", "..", "..", "elsewhere"}})
        EXPECT_EQ(SetupFolders::look(mount, path), Look{}) << path.join(u'|').toStdString();
}
