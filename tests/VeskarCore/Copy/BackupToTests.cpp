/*
 * Checks how backup choices are stored in the catalog, which drives and files they select, and how
 * paths on the backup drive are worked out. Settings are compared both through BackupTo and as raw
 * catalog strings, so the stored keys and values are pinned as well as the behaviour. Each test
 * that needs a catalog makes its own in a temporary folder. Only the folder check looks at real
 * folders; the project path and destination tests work on strings and a folder layout.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BackupTo, SettingsAndPlaces) {
    QTemporaryDir dir;
    // Declared after the folder, so the catalog is destroyed before the folder that holds its
    // database is removed.
    Catalog catalog(dir.path() + "/catalog.sqlite");
    EXPECT_FALSE(BackupTo::isOn("U", catalog));
    BackupTo::setOn("U", true, catalog);
    EXPECT_TRUE(BackupTo::isOn("U", catalog));
    EXPECT_EQ(catalog.setting("backup.to.U"), "on");
    BackupTo::setOn("U", false, catalog);
    // Off is stored as no setting at all, the same state as a drive never asked about.
    EXPECT_EQ(catalog.setting("backup.to.U"), std::nullopt);

    struct Case { const char* stored; std::optional<BackupTo::Place> place; };
    for (const Case& c : {Case{"same", BackupTo::Place::sameFolders()}, Case{"in:Backups/2025", BackupTo::Place::inside("Backups/2025")},
                          Case{"in:", std::nullopt}, Case{"in:../x", std::nullopt}, Case{"elsewhere", std::nullopt}}) {
        // Written straight to the catalog, past setPlace, so that reading is tested on malformed
        // values too: an empty folder, one that climbs out with "..", and an unknown word all read
        // as no place.
        catalog.setSetting("backup.where.U", QString(c.stored));
        EXPECT_EQ(BackupTo::place("U", catalog), c.place) << c.stored;
    }
    BackupTo::setPlace("U", BackupTo::Place::inside("Backups"), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), "in:Backups");
    // An empty folder is no valid place, so setting it clears the "in:Backups" stored just before
    // rather than keeping it.
    setPlace("U", BackupTo::Place::inside(""), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), std::nullopt);
    setPlace("U", BackupTo::Place::sameFolders(), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), "same");

    EXPECT_FALSE(BackupTo::afterCard(catalog));
    BackupTo::setAfterCard(true, catalog);
    EXPECT_TRUE(BackupTo::afterCard(catalog));
    // Keeping awake is on by default and only "off" is stored, the reverse of afterCard, which
    // starts off.
    EXPECT_TRUE(BackupTo::keepsAwake(catalog));
    BackupTo::setKeepsAwake(false, catalog);
    EXPECT_EQ(catalog.setting("backup.awake"), "off");
    EXPECT_FALSE(BackupTo::keepsAwake(catalog));
    BackupTo::setKeepsAwake(true, catalog);
    EXPECT_EQ(catalog.setting("backup.awake"), std::nullopt);
}

TEST(BackupTo, TargetsAndFilesComeFromTheCatalogAlone) {
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    catalog.upsertDrive(DriveRecord{"B1", "Vault", DriveRole::backup});    // on, placed, unplugged
    catalog.upsertDrive(DriveRecord{"B2", "Spare", DriveRole::backup});    // on, no place
    catalog.upsertDrive(DriveRecord{"W1", "Work", DriveRole::working});    // not a backup drive
    for (const char* u : {"B1", "B2", "W1"}) BackupTo::setOn(u, true, catalog);
    BackupTo::setPlace("B1", BackupTo::Place::sameFolders(), catalog);
    // With a place and switched on, W1 can be left out only for its role, as B2 can only for its
    // missing place.
    setPlace("W1", BackupTo::Place::sameFolders(), catalog);
    const auto t = BackupTo::targets(catalog);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].uuid, "B1");

    for (auto [path, counts] : std::vector<std::pair<const char*, bool>>{
             {"2025/A/x.mov", true}, {"2025/A/x.xml", false}, {"2025/AB/y.mov", true}, {"2024/z.mov", true}})
        catalog.upsertFile(FileRecord{"W1", path, 1, 1, MediaKind::video, counts});
    // The match is on whole folder names: 2025/AB starts with the same letters as 2025/A but isn't
    // in it. The xml is left out because its record doesn't count.
    EXPECT_EQ(BackupTo::files("2025/A", "W1", catalog), QStringList{"2025/A/x.mov"});
    // An empty folder means the whole drive, and the result is sorted by path although 2024/z.mov
    // was added last.
    EXPECT_EQ(BackupTo::files("", "W1", catalog), (QStringList{"2024/z.mov", "2025/A/x.mov", "2025/AB/y.mov"}));
}

TEST(BackupTo, FolderExistsRefusesLinksAndFiles) {
    QTemporaryDir dir;
    const QString m = dir.path();
    QDir().mkpath(m + "/Backups/2025");
    QFile(m + "/file").open(QIODevice::WriteOnly);
    // The link leads to a real folder that does hold 2025, so following it would succeed; a link
    // anywhere on the way must be refused.
    QFile::link(m + "/Backups", m + "/Linked");
    EXPECT_TRUE(BackupTo::folderExists("", m));
    EXPECT_TRUE(BackupTo::folderExists("Backups/2025", m));
    EXPECT_FALSE(BackupTo::folderExists("Linked/2025", m));
    EXPECT_FALSE(BackupTo::folderExists("file", m));
    EXPECT_FALSE(BackupTo::folderExists("Missing", m));
    // Refused although it resolves to an existing folder, since the path has a ".." in it.
    EXPECT_FALSE(BackupTo::folderExists("Backups/../Backups", m));
    EXPECT_FALSE(BackupTo::folderExists("", m + "/nowhere"));
}

TEST(BackupTo, ProjectPathsAndDestinations) {
    FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    layout.levels = {FolderTemplate::Level::year(), FolderTemplate::Level::fixed("Client work"), FolderTemplate::Level::client()};
    // The levels before the client, the year and the fixed folder, are dropped, and Work matches
    // work despite the capital. A path that doesn't fit these levels is kept whole, as with 25,
    // which doesn't pass for a year.
    EXPECT_EQ(BackupTo::projectPath("2025/Client Work/Acme/0312 Launch/A001.mov", layout), "Acme/0312 Launch/A001.mov");
    EXPECT_EQ(BackupTo::projectPath("2025/a.mov", layout), "2025/a.mov");
    EXPECT_EQ(BackupTo::projectPath("25/Client work/Acme/x.mov", layout), "25/Client work/Acme/x.mov");
    FolderTemplate flat = layout;
    flat.levels.clear();
    EXPECT_EQ(BackupTo::projectPath("2025/Client work/Acme/x.mov", flat), "2025/Client work/Acme/x.mov");

    // The project path Acme/p/x.mov is put under Backups; with the same folders, the layout plays
    // no part and the path stays as it is.
    EXPECT_EQ(BackupTo::destination("2025/Client work/Acme/p/x.mov", BackupTo::Place::inside("Backups"), layout), "Backups/Acme/p/x.mov");
    EXPECT_EQ(BackupTo::destination("2025/Client work/Acme/p/x.mov", BackupTo::Place::sameFolders(), layout), "2025/Client work/Acme/p/x.mov");
    EXPECT_EQ(BackupTo::destination("2025/x.mov", BackupTo::Place::inside("B")), "B/2025/x.mov");
}
