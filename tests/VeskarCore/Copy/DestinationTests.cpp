/*
 * Checks the path rules that decide where copies may land, which computer folders may be a source,
 * and which folders of a backup drive can be offered or chosen. The copy and backup-name rules are
 * given plain path strings, while the source, listing and mount checks run against real folders
 * built in a temporary directory. Each test makes its own directory if it needs one, so none
 * depends on another having run.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/Destinations.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The classic layout: year / Client work / client, then the project folder.
TEST(CopyDestinations, CopiesLandOnlyInsideProjects) {
    QTemporaryDir dir;
    Catalog catalog(dir.path() + "/catalog.sqlite");
    const QString project = "2025/Client work/Acme/12.03.25 Launch";
    struct Case { QString folder; bool ok; };
    const Case cases[] = {
        {project, true},
        {project + "/Footage/A7S", true},
        {"2025/Client work/Acme", false},  // a level folder, no project part
        {project + "/.hidden", false},
        {project + "/../x", false},
        {project + "//x", false},
        {"/" + project, false},
        {project + "/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(VerifiedCopy::canCopy(c.folder, "W", catalog), c.ok) << c.folder.toStdString();

    // Assets counts in either case, but only directly under the project: one level deeper, beside
    // the projects, or an empty path is refused.
    for (const Case& c : {Case{project + "/Assets", true}, Case{project + "/assets", true}, Case{project + "/Footage/Assets", false},
                          Case{"2025/Client work/Acme/Assets", false}, Case{project + "/Footage", false}, Case{"", false}})
        EXPECT_EQ(VerifiedCopy::isAssetsFolder(c.folder, "W", catalog), c.ok) << c.folder.toStdString();
}

TEST(CopyDestinations, AllowedSourceFolders) {
    QTemporaryDir dir;
    const QString downloads = dir.path() + "/Downloads";
    QDir().mkpath(downloads);
    EXPECT_TRUE(VerifiedCopy::isAllowedComputerFolder(downloads + "/", {downloads}));
    // The folder x is never created, so the ".." has to be resolved in the text of the path;
    // asking the file system to walk through x would fail.
    EXPECT_TRUE(VerifiedCopy::isAllowedComputerFolder(dir.path() + "/x/../Downloads", {downloads}));
    EXPECT_FALSE(VerifiedCopy::isAllowedComputerFolder(dir.path(), {downloads}));
    EXPECT_FALSE(VerifiedCopy::isAllowedComputerFolder(dir.path() + "/Missing", {dir.path() + "/Missing"}));
    EXPECT_FALSE(VerifiedCopy::isAllowedComputerFolder("/media/Card", {"/media/Card"}));
    // The root exists and is listed, so neither a missing folder nor a missing entry explains this
    // refusal.
    EXPECT_FALSE(VerifiedCopy::isAllowedComputerFolder("/", {"/"}));
}

TEST(CopyDestinations, BackupFolders) {
    using BackupTo::isBackupFolder;
    EXPECT_FALSE(isBackupFolder("Backups", "Backups"));
    // A shared prefix is not enough: the match has to end at a slash.
    EXPECT_FALSE(isBackupFolder("BackupsOld/x", "Backups"));
    EXPECT_TRUE(isBackupFolder("Backups/x", "Backups"));
    EXPECT_FALSE(isBackupFolder("Backups/x", "../Backups"));
    EXPECT_TRUE(isBackupFolder("2025/Acme", ""));
    EXPECT_FALSE(isBackupFolder("DCIM/100CANON", ""));
    EXPECT_FALSE(isBackupFolder("dcim/100CANON", ""));
    EXPECT_TRUE(isBackupFolder("2025/Acme", "Backups", {"2025"}));
    // A folder in the third argument counts itself, unlike the backup folder named in the second,
    // which accepts only what lies below it.
    EXPECT_TRUE(isBackupFolder("2025", "Backups", {"2025"}));
    EXPECT_FALSE(isBackupFolder("20250", "Backups", {"2025"}));
    EXPECT_FALSE(isBackupFolder("DCIM/x", "Backups", {"DCIM"}));
    EXPECT_FALSE(isBackupFolder(".x/y", "", {".x"}));
}

TEST(CopyDestinations, SubfoldersOfferedForBackups) {
    QTemporaryDir dir;
    const QString m = dir.path();
    for (const char* d : {"b", "A", "DCIM", ".hidden", "Backups/inner"}) QDir().mkpath(m + "/" + d);
    QFile(m + "/file").open(QIODevice::WriteOnly);
    QFile::link(m + "/A", m + "/link");
    // Sorting ignores case, which puts "b" before "Backups"; the file, the link, the hidden folder
    // and DCIM are left out.
    EXPECT_EQ(BackupTo::subfolders("", m), (QStringList{"A", "b", "Backups"}));
    EXPECT_EQ(BackupTo::subfolders("Backups", m), QStringList{"inner"});
    EXPECT_EQ(BackupTo::subfolders("link", m), QStringList());
}

// Another volume mounted inside the backup drive is not the backup drive: it
// is not offered, cannot be walked into, and does not count as a folder there,
// so a backup chosen to go in it never lands on a drive the user did not pick.
TEST(CopyDestinations, AVolumeMountedInsideTheBackupDriveIsNoFolderOfIt) {
    QTemporaryDir dir;
    const QString m = dir.path();
    QDir().mkpath(m + "/Backups");
    TestVolumes::Volume::Options at;
    at.at = m + "/Other";
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, at);
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();
    // Made after the mount so that it lies on the inner volume; made earlier, it would be hidden
    // beneath it.
    QDir().mkpath(inner.mountPoint() + "/Deeper");
    EXPECT_EQ(BackupTo::subfolders("", m), QStringList{"Backups"});
    EXPECT_EQ(BackupTo::subfolders("Other", m), QStringList());
    EXPECT_FALSE(BackupTo::folderExists("Other", m));
    EXPECT_FALSE(BackupTo::folderExists("Other/Deeper", m));
    EXPECT_TRUE(BackupTo::folderExists("Backups", m));
}
