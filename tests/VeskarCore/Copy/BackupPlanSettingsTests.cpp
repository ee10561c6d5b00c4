#include "BackupPlanning.h"

#include "VeskarCore/Folders/FolderTemplate.h"

// The settings a backup plan goes by, as the catalog keeps them.

// The working drive's own folder layout, when it cannot be read, is no
// classic layout: each project would go into folders of the backup drive
// named after levels the drive doesn't have. The plan fails instead.
TEST_F(BackupPlanning, AFolderLayoutThatCannotBeReadFailsThePlan) {
    // Clients › Acme › 2025-05-31 Wedding: its project goes straight inside "Backups".
    FolderTemplate::presets().front().template_.save(workUUID, *catalog);
    const QString project = "Clients/Acme/2025-05-31 Wedding";
    write(work + "/" + project + "/Video/A001.mov", 3000, 'a');
    ASSERT_TRUE(QDir().mkpath(vault + "/Backups"));
    scan();
    const auto inBackups = [&] {
        return plan(everything(), false, Place::inside("Backups"), true, Date::now(), {project});
    };
    EXPECT_EQ(destinations(inBackups().copy.items), QStringList{"Backups/Acme/2025-05-31 Wedding/Video/A001.mov"});

    RawDb raw(catalogPath());
    ASSERT_EQ(raw.exec("ALTER TABLE settings RENAME TO settings_away;"), 0);
    EXPECT_ANY_THROW(inBackups()) << "the unreadable layout was taken for the classic one";
}
