/*
 * Checks how FolderTemplate turns its levels into paths and names above and at the project folder,
 * and how describes goes the other way and decides whether an existing path fits the layout. Most
 * layouts come from withLevels, which swaps the levels of the classic layout and leaves its inside
 * folders and source in place. The results therefore depend on the classic tree of Photo, Footage
 * and Project, and the kept-level cases also on its source text.
 */
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDate>
#include "Support/Printers.h"
#include <gtest/gtest.h>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;
using NewShoot::DateStyle;

namespace {
const QString kLevelsArrow = QString::fromUtf8(" \u203a ");
// Noon keeps the date well away from midnight, so a small time shift can't move a project to the
// day before or after.
Date levelNoon(int y, int m, int d) { return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); }
FolderTemplate withLevels(std::vector<Level> levels, DateStyle style = DateStyle::ddmmyy) {
    FolderTemplate t = FolderTemplate::classic(style);
    t.levels = std::move(levels);
    return t;
}
}  // namespace

TEST(FolderTemplateLevels, LevelQueriesAndPaths) {
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    // The base is what lies above the client: year and "Client work" are levels 0 and 1, and the
    // client is level 2. Without a client, each level counts.
    EXPECT_EQ(classic.baseCount(), 2);
    EXPECT_EQ(classic.clientIndex(), 2);
    EXPECT_EQ(classic.base(2025), "2025/Client work");
    EXPECT_EQ(classic.baseWords(2025), "2025" + kLevelsArrow + "Client work");
    EXPECT_EQ(classic.parent(2025, QString("Acme")), "2025/Client work/Acme");
    // A missing client is joined as an empty name, which leaves the trailing slash.
    EXPECT_EQ(classic.parent(2025, std::nullopt), "2025/Client work/");
    // A year changes, so it can't serve as a constant top folder; a fixed first level can, as
    // "Work" does below.
    EXPECT_EQ(classic.topFolder(), std::nullopt);

    const FolderTemplate none = withLevels({});
    EXPECT_EQ(none.baseCount(), 0);
    EXPECT_TRUE(none.shootsAtTop());
    EXPECT_EQ(none.topFolder(), std::nullopt);
    EXPECT_EQ(none.base(2025), "");
    EXPECT_EQ(none.baseWords(2025), "");
    EXPECT_EQ(none.keptCount(), 0);

    const FolderTemplate noClient = withLevels({Level::fixed("Work"), Level::year()});
    EXPECT_EQ(noClient.baseCount(), 2);
    EXPECT_EQ(noClient.clientIndex(), std::nullopt);
    EXPECT_FALSE(noClient.hasClient());
    // The year is written without padding to four digits.
    EXPECT_EQ(noClient.base(812), "Work/812");
    EXPECT_EQ(noClient.topFolder(), "Work");

    // What matters is that the client is the first level; a fixed level below it changes nothing.
    EXPECT_TRUE(withLevels({Level::client(), Level::fixed("Projects")}).clientsAtTop());
    EXPECT_FALSE(withLevels({Level::fixed("Clients"), Level::client()}).clientsAtTop());
}

TEST(FolderTemplateLevels, KeptLevels) {
    struct Case { FolderTemplate layout; int count; const char* kept; };
    FolderTemplate renamed = FolderTemplate::classic(DateStyle::iso);
    renamed.source = "Mine";
    // The classic layout keeps both levels above the client, year included, but this takes its
    // source and its levels together. With another source, or with "Clients" in place of "Client
    // work", it gets the general rule: leading fixed levels count up to the first one that varies.
    // So Work, year, client keeps 1, and a layout that starts with a year keeps 0.
    const Case cases[] = {
        {FolderTemplate::classic(DateStyle::iso), 2, "2025/Client work"},
        {renamed, 0, ""},
        {withLevels({Level::fixed("Work"), Level::year(), Level::client()}), 1, "Work"},
        {withLevels({Level::year(), Level::fixed("Clients"), Level::client()}, DateStyle::iso), 0, ""},
        {FolderTemplate::presets().front().template_, 1, "Clients"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.keptCount(), c.count) << c.kept;
        EXPECT_EQ(c.layout.kept(2025), c.kept);
    }
}

TEST(FolderTemplateLevels, SeparatorAndProjectFolderNames) {
    FolderTemplate t = FolderTemplate::classic(DateStyle::ddmmyy);
    // Writing the field directly bypasses setBetween, so between() has to cope with a value it
    // doesn't accept and reads it as a space.
    t.separator = "-";
    EXPECT_EQ(t.between(), " ");
    t.setBetween("_");
    EXPECT_EQ(t.between(), "_");
    // A space is the default and is stored as none, as is the unknown "~" below, so picking it
    // again gives a layout equal to one that was left alone.
    t.setBetween(" ");
    EXPECT_EQ(t.separator, std::nullopt);
    t.setBetween("~");
    EXPECT_EQ(t.separator, std::nullopt);

    const Date may31 = levelNoon(2025, 5, 31);
    EXPECT_EQ(FolderTemplate::classic(DateStyle::ddmmyy).shootFolderName(may31, " Wedding "), "31.05.25 Wedding");
    EXPECT_EQ(FolderTemplate::presets().front().template_.shootFolderName(may31, "Wedding"), "2025-05-31 Wedding");
    FolderTemplate nameFirst = FolderTemplate::classic(DateStyle::iso);
    nameFirst.separator = "_";
    nameFirst.nameFirst = true;
    EXPECT_EQ(nameFirst.shootFolderName(may31, "Wedding"), "Wedding_2025-05-31");
    // A blank name drops the separator too; otherwise the folder would start with "_".
    EXPECT_EQ(nameFirst.shootFolderName(may31, "  "), "2025-05-31");
    FolderTemplate noDate = FolderTemplate::classic(DateStyle::ddmmyy);
    noDate.withoutDate = true;
    EXPECT_EQ(noDate.shootFolderName(may31, "Wedding"), "Wedding");
    // With neither date nor name the result is an empty string, so a caller must be ready for
    // that.
    EXPECT_EQ(noDate.shootFolderName(may31, ""), "");
    FolderTemplate noName = FolderTemplate::classic(DateStyle::ddmmyy);
    noName.shootName = false;
    EXPECT_EQ(noName.shootFolderName(may31, "Wedding"), "31.05.25");
}

TEST(FolderTemplateLevels, InsideFoldersAndCameraFolderNames) {
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    // Lookup walks down from the top, ignoring case and empty parts. "RAW" alone finds nothing
    // because that folder lies inside Photo.
    EXPECT_EQ(classic.folder("photo/raw")->name, "RAW");
    EXPECT_EQ(classic.folder("Photo//RAW")->name, "RAW");
    EXPECT_EQ(classic.folder("RAW"), std::nullopt);
    EXPECT_EQ(classic.folder(""), std::nullopt);

    const Folder raws("Photo", When::photo, Role::photos, {}, "RAWs");
    EXPECT_EQ(raws.cameraFolderName("Canon R5"), "Canon R5 RAWs");
    // cameraName undoes cameraFolderName: it strips a space and the word, in either case, if a
    // camera name is left. "RAWs" and " RAWs" would leave nothing and "CanonRAWs" has no space, so
    // they come back unchanged.
    EXPECT_EQ(raws.cameraName("Canon R5 raws"), "Canon R5");
    EXPECT_EQ(raws.cameraName("RAWs"), "RAWs");
    EXPECT_EQ(raws.cameraName(" RAWs"), " RAWs");
    EXPECT_EQ(raws.cameraName("CanonRAWs"), "CanonRAWs");
    const Folder blank("Video", When::video, Role::cameras, {}, " \t");
    EXPECT_EQ(blank.cameraFolderName(" FX3 "), " FX3 ");
    EXPECT_EQ(blank.cameraName("FX3 RAWs"), "FX3 RAWs");
}

TEST(FolderTemplateLevels, DescribesPathsOfTheClassicLayout) {
    const FolderTemplate t = FolderTemplate::classic(DateStyle::ddmmyy);
    const QString shoot = "2025/Client work/Acme/31.05.25 Wedding";
    struct Case { QString path; bool fits; };
    // A year needs four digits, fixed names match in either case, and a project needs a date
    // joined by an accepted separator, before or after the name. Day folders end a path and are
    // spelled exactly "Day 2". In Footage they go below a camera; in Photo/RAW they may also stand
    // directly. "Day 07" isn't such a day folder, so it passes as a camera name, which is why "Day
    // 07/Day 1" fits as camera and day. Empty, "." and ".." parts make the whole path fail.
    const Case cases[] = {
        {"2025", true},
        {"2025/Client work", true},
        {"2025/client work/Acme", true},
        {shoot, true},
        {"2025/Client work/Acme/Wedding 31.05.25", true},
        {"2025/Client work/Acme/2025-05-31 Wedding", true},  // iso is a fallback
        {"2025/Client work/Acme/05.31.25 Wedding", false},   // month-first is never a fallback
        {"2025/Client work/Acme/Wedding-31.05.25", false},
        {"2025/Client work/Acme/Wedding", false},
        {"25/Client work", false},
        {"20250/Client work", false},
        {"2O25", false},
        {"2025/Client stuff", false},
        {"2025/Client work/.Acme", false},
        {shoot + "/Footage", true},
        {shoot + "/footage/FX3", true},
        {shoot + "/Footage/FX3/Day 2", true},
        {shoot + "/Footage/FX3/day 2", false},
        {shoot + "/Footage/FX3/Day 2/x", false},
        {shoot + "/Footage/Day 2", false},
        {shoot + "/Project/Day 2", false},
        {shoot + "/Project/Notes", false},
        {shoot + "/Photo/RAW/Day 2", true},
        {shoot + "/Photo/RAW/Day 2/x", false},
        {shoot + "/Photo/RAW/R5/Day 2", true},
        {shoot + "/Photo/RAW/R5/Day 2/x", false},
        {shoot + "/Photo/RAW/Day 07", true},
        {shoot + "/Photo/RAW/Day 07/Day 1", true},
        {shoot + "/Photo/Exports", true},
        {"", false},
        {"/2025", false},
        {"2025/", false},
        {"2025//Client work", false},
        {"2025/./Client work", false},
        {"2025/Client work/..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(t.describes(c.path), c.fits) << c.path.toStdString();
}

TEST(FolderTemplateLevels, DescribesOtherLayouts) {
    FolderTemplate top = withLevels({});
    EXPECT_TRUE(top.describes("31.05.25 Shoot"));
    EXPECT_FALSE(top.describes("Shoot"));
    // Without a date, a bare name is enough for a project, so reserved names have to be refused or
    // "Library" would pass as one. Spaces around the name don't hide it.
    top.withoutDate = true;
    EXPECT_TRUE(top.describes("Shoot"));
    EXPECT_FALSE(top.describes("Library"));
    EXPECT_FALSE(top.describes(" DCIM "));

    const FolderTemplate clients = withLevels({Level::client()});
    // A client at the top is just a name as well, so the same reserved names apply.
    EXPECT_TRUE(clients.describes("Acme"));
    EXPECT_FALSE(clients.describes("Library"));

    // Without a photos folder, files land straight in the project: a day folder there fits.
    FolderTemplate straight = withLevels({});
    straight.inside = {Folder("Footage", When::video, Role::footage), Folder("Notes", When::always, Role::plain)};
    EXPECT_TRUE(straight.describes("31.05.25 Shoot/Day 3"));
    // A footage folder takes day folders directly, unlike a cameras folder; a plain one such as
    // Notes takes none.
    EXPECT_TRUE(straight.describes("31.05.25 Shoot/Footage/Day 3"));
    EXPECT_FALSE(straight.describes("31.05.25 Shoot/Notes/Day 3"));
    EXPECT_FALSE(straight.describes("31.05.25 Shoot/Day 3/x"));
}
