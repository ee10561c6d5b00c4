#include "Harness.h"

#include "VeskarModel/Backups/BackupChoicesKeeping.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Settings/SettingWrites.h"

#include <functional>
#include <memory>

// The backup choices kept in memory, driven alone over a real catalog file:
// the choices of drives that became backup drives are read on the setting
// writes' queue and land once, and a drive the user set while that read was
// on its way keeps what the user set, not what the catalog said before.

TEST(BackupChoicesKeepingAlone, ANewDrivesChoicesLandAndOneSetMeanwhileKeepsWhatWasSet) {
    ModelSpace space;
    auto catalog = std::make_unique<Catalog>(space.catalogPath());
    BackupTo::setOn("B1", true, *catalog);
    BackupTo::setPlace("B1", BackupTo::Place::sameFolders(), *catalog);
    BackupTo::setPlace("B2", BackupTo::Place::inside("Stored"), *catalog);
    SettingWrites writes;
    writes.open(*catalog);
    DriveSessions sessions;
    DriveList drives(sessions);
    drives.set({CatalogRows::drive("B1", "FAKE One", DriveRole::backup),
                CatalogRows::drive("B2", "FAKE Two", DriveRole::backup),
                CatalogRows::drive("W1", "FAKE Work", DriveRole::working)});
    BackupChoicesKeeping keeping(drives, catalog, writes,
                                 [&writes](std::function<void(Catalog&)> write) { return writes.write(std::move(write)); });
    int told = 0;
    QObject::connect(&keeping, &BackupChoicesKeeping::changed, [&told] { ++told; });

    // The queue's one thread is held, so the read waits behind it.
    Latch go;
    writes.write([&go](Catalog&) { go.wait(); });
    const Tasks::Task read = keeping.readNewDrives();
    keeping.setPlace("B2", BackupTo::Place::inside("Chosen"));
    EXPECT_EQ(keeping.choices().place("B2"), BackupTo::Place::inside("Chosen")) << "kept at once";
    EXPECT_EQ(told, 1);
    go.open();
    ASSERT_TRUE(finished(read));

    EXPECT_TRUE(keeping.choices().isOn("B1"));
    EXPECT_EQ(keeping.choices().place("B1"), BackupTo::Place::sameFolders()) << "read from the catalog";
    EXPECT_EQ(keeping.choices().place("B2"), BackupTo::Place::inside("Chosen")) << "set meanwhile: the read leaves it";
    EXPECT_FALSE(keeping.choices().knows("W1")) << "only backup drives are read";
    EXPECT_EQ(told, 2) << "the drive learnt is told once";
    EXPECT_EQ(keeping.targets().size(), 1u) << "B1: on and with a place";
    EXPECT_TRUE(keeping.readNewDrives().isFinished()) << "every backup drive is known: nothing is read";
    writes.waitForDone();
    EXPECT_EQ(BackupTo::place("B2", *catalog), BackupTo::Place::inside("Chosen")) << "and the setting was written";
}

// A drive changed before its choices were ever read keeps the change, and its
// other choice still comes from what was stored: switching a drive on does not
// lose the place stored for it, nor choosing a place its stored switch.
TEST(BackupChoicesKeepingAlone, AChangeBeforeTheReadKeepsTheDrivesOtherStoredChoice) {
    ModelSpace space;
    auto catalog = std::make_unique<Catalog>(space.catalogPath());
    BackupTo::setPlace("B1", BackupTo::Place::inside("Stored"), *catalog);
    BackupTo::setOn("B2", true, *catalog);
    SettingWrites writes;
    writes.open(*catalog);
    DriveSessions sessions;
    DriveList drives(sessions);
    drives.set({CatalogRows::drive("B1", "FAKE One", DriveRole::backup),
                CatalogRows::drive("B2", "FAKE Two", DriveRole::backup)});
    BackupChoicesKeeping keeping(drives, catalog, writes,
                                 [&writes](std::function<void(Catalog&)> write) { return writes.write(std::move(write)); });

    keeping.setOn("B1", true);
    keeping.setPlace("B2", BackupTo::Place::inside("Chosen"));
    ASSERT_TRUE(finished(keeping.readNewDrives()));

    EXPECT_TRUE(keeping.choices().isOn("B1")) << "set by the user";
    EXPECT_EQ(keeping.choices().place("B1"), BackupTo::Place::inside("Stored")) << "read from the catalog";
    EXPECT_TRUE(keeping.choices().isOn("B2")) << "read from the catalog";
    EXPECT_EQ(keeping.choices().place("B2"), BackupTo::Place::inside("Chosen")) << "set by the user";
    EXPECT_EQ(keeping.targets().size(), 2u);
    EXPECT_TRUE(keeping.readNewDrives().isFinished()) << "both drives are known now: nothing is read";
}
