#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BackupTo;

TEST(BackupTo, SettingsAndPlaces) {
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    EXPECT_FALSE(isOn("U", catalog));
    setOn("U", true, catalog);
    EXPECT_TRUE(isOn("U", catalog));
    EXPECT_EQ(catalog.setting("backup.to.U"), "on");
    setOn("U", false, catalog);
    EXPECT_EQ(catalog.setting("backup.to.U"), std::nullopt);

    struct Case { const char* stored; std::optional<Place> place; };
    for (const Case& c : {Case{"same", Place::sameFolders()}, Case{"in:Backups/2025", Place::inside("Backups/2025")},
                          Case{"in:", std::nullopt}, Case{"in:../x", std::nullopt}, Case{"elsewhere", std::nullopt}}) {
        catalog.setSetting("backup.where.U", QString(c.stored));
        EXPECT_EQ(place("U", catalog), c.place) << c.stored;
    }
    setPlace("U", Place::inside("Backups"), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), "in:Backups");
    setPlace("U", Place::inside(""), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), std::nullopt);
    setPlace("U", Place::sameFolders(), catalog);
    EXPECT_EQ(catalog.setting("backup.where.U"), "same");

    EXPECT_FALSE(afterCard(catalog));
    setAfterCard(true, catalog);
    EXPECT_TRUE(afterCard(catalog));
    EXPECT_TRUE(keepsAwake(catalog));
    setKeepsAwake(false, catalog);
    EXPECT_EQ(catalog.setting("backup.awake"), "off");
    EXPECT_FALSE(keepsAwake(catalog));
    setKeepsAwake(true, catalog);
    EXPECT_EQ(catalog.setting("backup.awake"), std::nullopt);
}

TEST(BackupTo, TargetsAndFilesComeFromTheCatalogAlone) {
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    catalog.upsertDrive(DriveRecord{"B1", "Vault", DriveRole::backup});    // on, placed, unplugged
    catalog.upsertDrive(DriveRecord{"B2", "Spare", DriveRole::backup});    // on, no place
    catalog.upsertDrive(DriveRecord{"W1", "Work", DriveRole::working});    // not a backup drive
    for (const char* u : {"B1", "B2", "W1"}) setOn(u, true, catalog);
    setPlace("B1", Place::sameFolders(), catalog);
    setPlace("W1", Place::sameFolders(), catalog);
    const auto t = targets(catalog);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].uuid, "B1");

    for (auto [path, counts] : std::vector<std::pair<const char*, bool>>{
             {"2025/A/x.mov", true}, {"2025/A/x.xml", false}, {"2025/AB/y.mov", true}, {"2024/z.mov", true}})
        catalog.upsertFile(FileRecord{"W1", path, 1, 1, MediaKind::video, counts});
    EXPECT_EQ(files("2025/A", "W1", catalog), QStringList{"2025/A/x.mov"});
    EXPECT_EQ(files("", "W1", catalog), (QStringList{"2024/z.mov", "2025/A/x.mov", "2025/AB/y.mov"}));
}

TEST(BackupTo, FolderExistsRefusesLinksAndFiles) {
    QTemporaryDir dir;
    const QString m = dir.path();
    QDir().mkpath(m + "/Backups/2025");
    QFile(m + "/file").open(QIODevice::WriteOnly);
    QFile::link(m + "/Backups", m + "/Linked");
    EXPECT_TRUE(folderExists("", m));
    EXPECT_TRUE(folderExists("Backups/2025", m));
    EXPECT_FALSE(folderExists("Linked/2025", m));
    EXPECT_FALSE(folderExists("file", m));
    EXPECT_FALSE(folderExists("Missing", m));
    EXPECT_FALSE(folderExists("Backups/../Backups", m));
    EXPECT_FALSE(folderExists("", m + "/nowhere"));
}

TEST(BackupTo, ProjectPathsAndDestinations) {
    FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    layout.levels = {FolderTemplate::Level::year(), FolderTemplate::Level::fixed("Client work"), FolderTemplate::Level::client()};
    EXPECT_EQ(projectPath("2025/Client Work/Acme/0312 Launch/A001.mov", layout), "Acme/0312 Launch/A001.mov");
    EXPECT_EQ(projectPath("2025/a.mov", layout), "2025/a.mov");
    EXPECT_EQ(projectPath("25/Client work/Acme/x.mov", layout), "25/Client work/Acme/x.mov");
    FolderTemplate flat = layout;
    flat.levels.clear();
    EXPECT_EQ(projectPath("2025/Client work/Acme/x.mov", flat), "2025/Client work/Acme/x.mov");

    EXPECT_EQ(destination("2025/Client work/Acme/p/x.mov", Place::inside("Backups"), layout), "Backups/Acme/p/x.mov");
    EXPECT_EQ(destination("2025/Client work/Acme/p/x.mov", Place::sameFolders(), layout), "2025/Client work/Acme/p/x.mov");
    EXPECT_EQ(destination("2025/x.mov", Place::inside("B")), "B/2025/x.mov");
}
