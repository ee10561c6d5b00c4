#include "SortingFixture.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Shoots/ShootDays.h"

// The sort window through the app model: its state, picks, sources and the
// destination it offers. Real working drives, a real catalog, real files.

// ---- The window and its destination ----

// With no working drive the user has none to choose; with one it is chosen;
// with two the user chooses, and a reload keeps the choice while it is plugged in.
TEST_F(Sorting, OpeningChoosesTheOnlyWorkingDrive) {
    download("song.wav", "x");
    {
        AppModel& m = startSorting();
        open(m);
        ASSERT_TRUE(m.sorting().state());
        EXPECT_EQ(m.sorting().state()->drive, std::nullopt);
        EXPECT_EQ(m.sorting().target(), std::nullopt);
        EXPECT_TRUE(m.sorting().drives().empty());
        EXPECT_EQ(m.sorting().state()->downloads.size(), 1u);
        release();
    }
    const QString idA = workingDrive("FAKE-A");
    ASSERT_FALSE(idA.isEmpty());
    const QString shootA = project(day(2025, 1, 1), "One");
    QDir().mkpath(mountOf(0) + "/" + shootA + "/assets");  // its Assets folder, in other letters
    {
        AppModel& m = startSorting();
        open(m);
        EXPECT_EQ(m.sorting().state()->drive, idA);
        EXPECT_EQ(m.sorting().state()->shoot, shootA);
        ASSERT_TRUE(m.sorting().target());
        EXPECT_TRUE(m.sorting().target()->assetsExists);
        release();
    }
    const QString idB = workingDrive("FAKE-B");
    ASSERT_FALSE(idB.isEmpty());
    project(day(2025, 2, 2), "Two", 1);
    AppModel& m = startSorting();
    open(m);
    EXPECT_EQ(m.sorting().state()->drive, std::nullopt);
    EXPECT_EQ(m.sorting().drives().size(), 2u);
    m.sorting().chooseDrive(idB);
    EXPECT_EQ(m.sorting().state()->shoot, std::nullopt);
    settle(m);
    EXPECT_EQ(m.sorting().state()->shoot, "Clients/Acme/" + layout().shootFolderName(day(2025, 2, 2), "Two"));
    m.sorting().reload(true);
    settle(m);
    EXPECT_EQ(m.sorting().state()->drive, idB);
    m.sorting().chooseDrive(std::nullopt);
    EXPECT_EQ(m.sorting().state()->drive, std::nullopt);
    EXPECT_EQ(m.sorting().state()->shoot, std::nullopt);
    EXPECT_EQ(m.sorting().target(), std::nullopt);
}

// With two drives plugged in, each row's "Last used for" line comes from the
// load that lands off the GUI thread: the row reads only the sort state.
TEST_F(Sorting, LastUsedLinesComeWithTheLoad) {
    const QString idA = workingDrive("FAKE-A");
    ASSERT_FALSE(idA.isEmpty());
    const QString idB = workingDrive("FAKE-B");
    ASSERT_FALSE(idB.isEmpty());
    const QString older = project(day(2025, 1, 1), "One", 0, "Acme");
    const QString newer = project(day(2025, 1, 2), "Two", 0, "Bolt");
    project(day(2025, 2, 2), "Three", 1, "Crane");  // never worked on: no line
    {
        Catalog c(space.catalogPath());
        ShootHistory::touch(newer, c, idA, day(2025, 3, 1));
        ShootHistory::touch(older, c, idA, day(2025, 3, 5));  // the latest worked on, though older
    }
    AppModel& m = startSorting();
    int changes = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::sort) ++changes;
    });
    m.openSort();
    ASSERT_TRUE(runUntil([&] { return m.sorting().state() && !m.sorting().state()->loading; }, 30000));
    EXPECT_GT(changes, 0);
    ASSERT_EQ(m.sorting().state()->drive, std::nullopt) << "the drive list shows";
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        EXPECT_EQ(m.sorting().lastUsed(idA), "Acme");
        EXPECT_EQ(m.sorting().lastUsed(idB), std::nullopt);
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the drive rows read the catalog on the GUI thread";
}

// Reloads: picks of files still listed stay; a new source starts with none; a
// project no longer offered gives way to the first one; an unplugged drive
// leaves the project as it was.
TEST_F(Sorting, ReloadsKeepOrDropPicksAndProject) {
    const QString workId = workingDrive("FAKE-WORK");
    ASSERT_FALSE(workId.isEmpty());
    const QString first = project(day(2025, 6, 1), "First");
    const QString second = project(day(2025, 5, 1), "Second");
    const QString keep = download("keep.wav", "k");
    const QString gone = download("gone.wav", "g");
    const QString pdf = download("brief.pdf", "p");
    download("notes.wav", "d", 60, home() + "/Documents");
    AppModel& m = startSorting();
    open(m);
    m.sorting().toggle(keep);
    m.sorting().toggle(gone);
    m.sorting().toggle(gone);
    m.sorting().toggle(gone);
    m.sorting().chooseShoot(second);
    settle(m);
    EXPECT_EQ(m.sorting().state()->shoot, second);

    ASSERT_TRUE(QFile::remove(gone));
    m.sorting().showEverything(true);
    settle(m);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{keep});
    m.sorting().selectAll();
    EXPECT_EQ(m.sorting().state()->picked, (QSet<QString>{keep, pdf}));
    m.sorting().showEverything(false);
    settle(m);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{keep});
    EXPECT_EQ(namesOf(m.sorting().pickedDownloads()), QStringList{"keep.wav"});

    m.sorting().setSource(Source::documents);
    settle(m);
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty());
    EXPECT_EQ(namesOf(m.sorting().state()->downloads), QStringList{"notes.wav"});
    m.sorting().setSource(Source::downloads);
    settle(m);
    EXPECT_TRUE(m.sorting().state()->picked.isEmpty());

    // The chosen project goes: the first offered takes its place.
    ASSERT_TRUE(QDir(mountOf() + "/" + second).removeRecursively());
    m.sorting().reload(true);
    settle(m);
    EXPECT_EQ(m.sorting().state()->shoot, first);

    // The drive is unplugged: no drive, the project left as it was.
    StandInDrives::mounts(m).erase(workId);
    m.sorting().reload(true);
    settle(m);
    EXPECT_EQ(m.sorting().state()->drive, std::nullopt);
    EXPECT_EQ(m.sorting().state()->shoot, first);
}

// In the tests' scope every source folder lies in the test home; without one there is none.
TEST_F(Sorting, FoldersComeFromTheTestHome) {
    AppModel& m = start();
    EXPECT_EQ(m.sorting().folder(Source::downloads), std::nullopt);
    m.openSort();
    settle(m);
    EXPECT_TRUE(m.sorting().state()->downloads.empty());
    m.sortSettings().setHome(home());
    EXPECT_EQ(m.sorting().folder(Source::downloads), home() + "/Downloads");
    EXPECT_EQ(m.sorting().folder(Source::documents), home() + "/Documents");
    EXPECT_EQ(m.sorting().folder(Source::desktop), home() + "/Desktop");
}

// Checks switched off: the window doesn't open.
TEST_F(Sorting, NothingOpensWhileChecksAreOff) {
    record->asleep = true;
    AppModel& m = startSorting();
    int shown = 0;
    m.hooks().windows.showSort = [&] { ++shown; };
    m.openSort();
    EXPECT_EQ(m.sorting().state(), std::nullopt);
    EXPECT_EQ(shown, 0);
}

// A project just made by the shoot forms becomes the open sort's destination.
TEST_F(Sorting, FollowsAProjectJustMade) {
    const QString workId = workingDrive("FAKE-WORK");
    ASSERT_FALSE(workId.isEmpty());
    project(day(2025, 6, 1), "Newest");
    AppModel& m = startSorting();
    open(m);
    m.sorting().followShoot("Clients/Acme/whatever", "OTHER-DRIVE");
    EXPECT_NE(m.sorting().state()->shoot, "Clients/Acme/whatever");
    const QString made = project(day(2024, 1, 1), "Old but new");
    m.sorting().followShoot(made, workId);
    EXPECT_EQ(m.sorting().state()->shoot, made);
    settle(m);
    ASSERT_TRUE(m.sorting().target());
    EXPECT_EQ(m.sorting().target()->shoot.path, made);
    EXPECT_FALSE(m.sorting().state()->browsing);
}
