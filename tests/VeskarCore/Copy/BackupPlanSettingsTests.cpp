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

// The same for a layout the catalog keeps but that no longer reads as one:
// half written, or edited by hand into a role no layout has.
TEST_F(BackupPlanning, AStoredFolderLayoutThatNoLongerReadsFailsThePlan) {
    const QString project = "Clients/Acme/2025-05-31 Wedding";
    write(work + "/" + project + "/Video/A001.mov", 3000, 'a');
    ASSERT_TRUE(QDir().mkpath(vault + "/Backups"));
    scan();
    const QString layout = FolderTemplate::presets().front().template_.encoded();
    for (const QString& damaged : {layout.left(layout.size() / 2), QString(layout).replace("\"cameras\"", "\"proxies\"")}) {
        SCOPED_TRACE(damaged.toStdString());
        catalog->setSetting("template." + workUUID, damaged);
        try {
            const auto p = plan(everything(), false, Place::inside("Backups"), true, Date::now(), {project});
            ADD_FAILURE() << "the layout that no longer reads was taken for the classic one: "
                          << destinations(p.copy.items).join(", ").toStdString();
        } catch (const std::exception&) {
        }
        EXPECT_EQ(catalog->setting("template." + workUUID), damaged);  // left as it is
    }
}
