#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>

namespace {

class DriveTrees : public ModelFixture {
protected:
    void addFile(AppModel& m, const QString& drive, const QString& path) {
        FileRecord f;
        f.drive = drive;
        f.path = path;
        f.size = 1;
        f.counts = true;
        m.catalog().upsertFile(f);
    }
    // Starts the model with drives A, B and C and stops the watch's own timer:
    // the test runs each pass itself.
    AppModel& startWithDrives() {
        {
            Catalog c(space.catalogPath());
            for (const char* id : {"A", "B", "C"}) catalogueDrive(c, id, QString("FAKE-") + id, DriveRole::working);
        }
        AppModel& m = start([this] { return clock; });
        addFile(m, "A", "x/1.MOV");
        addFile(m, "B", "y/1.MOV");
        addFile(m, "C", "z/1.MOV");
        return m;
    }
    bool wantAndBuild(AppModel& m, const QString& drive, bool alsoOn) {
        m.trees().want(drive, alsoOn);
        m.trees().rest();
        return runUntil([&] { return treeOf(m, drive) && !m.trees().building(drive); });
    }
    // One pass of the watch, `seconds` later; true when it started a build of `drive`.
    bool pass(AppModel& m, const QString& drive, double seconds) {
        clock = clock.addingSeconds(seconds);
        m.trees().pass();
        const bool started = m.trees().building(drive);
        if (started) {
            EXPECT_TRUE(runUntil([&] { return !m.trees().building(drive); }));
        }
        return started;
    }
    Date clock = Date::fromReference(1000);
};

// A tree is built once, counted at every depth, and wanted again while it
// builds starts nothing more; another alsoOn wish builds it again.
TEST_F(DriveTrees, BuiltOnceAndRebuiltForAnotherWish) {
    AppModel& m = startWithDrives();
    addFile(m, "A", "x/2.MOV");
    addFile(m, "A", "top.JPG");
    int published = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) { published += f == AppModel::Field::trees; });
    m.trees().want("A", false);
    m.trees().want("A", false);
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());  // any second build has landed
    EXPECT_EQ(published, 1);
    EXPECT_EQ(treeOf(m, "A")->items, 4);  // x, its two files, top.JPG
    EXPECT_EQ(treeOf(m, "A")->key.others, 0);

    ASSERT_TRUE(wantAndBuild(m, "A", true));
    ASSERT_TRUE(runUntil([&] { return published == 2; }));
    EXPECT_EQ(treeOf(m, "A")->key.others, m.catalog().allChanges());
    m.trees().unwant("never wanted");
}

// A tree built for one wish is never taken for the other, even when the
// catalog has told of no change since the model started: wanted with the other
// wish it is built again at once, and a wish changed while it was being built
// builds it again at the next pass.
TEST_F(DriveTrees, AnotherWishIsBuiltAgainBeforeAnyChange) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "A", "FAKE-A", DriveRole::backup);
        FileRecord f;
        f.drive = "A";
        f.path = "x/1.MOV";
        f.size = 1;
        f.counts = true;
        c.upsertFile(f);
    }
    AppModel& m = start([this] { return clock; });
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    m.trees().unwant("A");
    m.trees().want("A", true);
    EXPECT_TRUE(m.trees().building("A")) << "the tree without notes was kept for a wish with them";
    m.trees().rest();
    ASSERT_TRUE(runUntil([&] { return !m.trees().building("A"); }));

    m.trees().unwant("A");
    m.trees().want("A", false);
    ASSERT_TRUE(m.trees().building("A"));
    m.trees().want("A", true);  // while it builds
    m.trees().rest();
    ASSERT_TRUE(runUntil([&] { return !m.trees().building("A"); }));
    EXPECT_TRUE(pass(m, "A", 0.5));
    EXPECT_FALSE(pass(m, "A", 0.5));
}

// Wanted again, a tree is judged by what the catalog's watch told since it was
// built, not by reading the catalog on the GUI thread: one no change reached is
// kept, a change of its drive builds it again, and a change on another drive
// only when it is wanted with alsoOn notes.
TEST_F(DriveTrees, WantedAgainItIsJudgedByWhatTheWatchTold) {
    AppModel& m = startWithDrives();
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    const int64_t items = treeOf(m, "A")->items;
    const int64_t uses = CatalogThreadGuard::forbiddenUses();
    const struct {
        const char* drive;  // where a file is added first (none: nothing changes)
        bool alsoOn;
        bool builds;
    } wishes[] = {{nullptr, false, false}, {"A", false, true}, {"C", false, false}, {"C", true, true},
                  {nullptr, true, false}};
    int n = 0;
    for (const auto& w : wishes) {
        SCOPED_TRACE(n);
        m.trees().unwant("A");
        if (w.drive) addFile(m, w.drive, QString("new%1.MOV").arg(n));
        ++n;
        {
            const CatalogThreadGuard::Forbid noCatalog;
            m.trees().want("A", w.alsoOn);
            EXPECT_EQ(m.trees().building("A"), w.builds);
        }
        m.trees().rest();
        ASSERT_TRUE(runUntil([&] { return !m.trees().building("A"); }));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), uses) << "wanting a tree read the catalog on the GUI thread";
    EXPECT_EQ(treeOf(m, "A")->items, items + 1);
    EXPECT_EQ(treeOf(m, "A")->key.listing, m.catalog().listingChanges("A"));
}

// A drive being catalogued is rebuilt once more than 3 seconds passed since its
// last build, or as soon as its counter stood still for one pass.
TEST_F(DriveTrees, ADriveBeingCataloguedIsRebuiltByTheThreeSecondRule) {
    AppModel& m = startWithDrives();
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    EXPECT_FALSE(pass(m, "A", 0.5));  // nothing changed

    const struct {
        bool change;
        double seconds;
        bool builds;
    } passes[] = {
        {true, 1, false},    // moving, 1 s since the build
        {true, 1.5, false},  // still moving, 2.5 s
        {true, 1, true},     // still moving, 3.5 s: rebuilt
        {true, 0.5, false},  // moving again
        {false, 0.5, true},  // stood still for one pass: rebuilt
        {false, 0.5, false}, // up to date
    };
    int n = 0;
    for (const auto& p : passes) {
        SCOPED_TRACE(n);
        if (p.change) addFile(m, "A", QString("x/new%1.MOV").arg(n));
        ++n;
        EXPECT_EQ(pass(m, "A", p.seconds), p.builds);
    }
    EXPECT_EQ(treeOf(m, "A")->key.listing, m.catalog().listingChanges("A"));
}

// Changes on another drive rebuild only a tree with alsoOn notes, and only
// more than 60 seconds after its last build.
TEST_F(DriveTrees, OtherDrivesChangesWaitAMinuteAndNeedAlsoOn) {
    AppModel& m = startWithDrives();
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    ASSERT_TRUE(wantAndBuild(m, "B", true));
    addFile(m, "C", "z/2.MOV");
    EXPECT_FALSE(pass(m, "B", 30));
    EXPECT_FALSE(pass(m, "B", 30));  // exactly 60 s
    EXPECT_TRUE(pass(m, "B", 1));
    EXPECT_EQ(treeOf(m, "B")->key.others, m.catalog().allChanges());
    EXPECT_FALSE(pass(m, "A", 600));
}

// A clock set back since the last build holds neither rule up until the
// clock catches up again: the next pass rebuilds, as for a build long ago.
TEST_F(DriveTrees, AClockSetBackHoldsNoRebuildBack) {
    AppModel& m = startWithDrives();
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    ASSERT_TRUE(wantAndBuild(m, "B", true));
    addFile(m, "C", "z/2.MOV");
    EXPECT_TRUE(pass(m, "B", -3600));  // another drive's change
    EXPECT_FALSE(pass(m, "B", 30));    // counted from that build
    addFile(m, "A", "x/2.MOV");
    EXPECT_TRUE(pass(m, "A", -3600));  // its own change, still moving
    EXPECT_EQ(treeOf(m, "A")->key.listing, m.catalog().listingChanges("A"));
}

// The trees follow the catalog's watch, not a poll: caught up, no pass runs;
// a write on another thread reaches the model as a typed change of its drive,
// wakes the passes, and the tree is rebuilt once the drive's changes stood
// still; then the passes stop again.
TEST_F(DriveTrees, TheWatchWakesThePassesAndTheyRestWhenCaughtUp) {
    AppModel& m = startWithDrives();
    QList<std::pair<QString, CatalogChanges>> told;
    QObject::connect(&m, &AppModel::catalogChanged,
                     [&](const QString& drive, CatalogChanges what) { told.append({drive, what}); });
    m.trees().want("A", false);
    ASSERT_TRUE(runUntil([&] { return treeOf(m, "A") && !m.trees().building("A"); }));
    ASSERT_TRUE(runUntil([&] { return !m.trees().passing(); })) << "caught up: the passes rest";
    const int64_t items = treeOf(m, "A")->items;

    Catalog* catalog = &m.catalog();
    QThreadPool elsewhere;
    QtConcurrent::run(&elsewhere, [catalog] {
        FileRecord f;
        f.drive = "A";
        f.path = "x/from-elsewhere.MOV";
        f.size = 1;
        f.counts = true;
        catalog->upsertFile(f);
    }).waitForFinished();
    ASSERT_TRUE(runUntil([&] { return treeOf(m, "A")->items == items + 1; }));
    const auto fromA = std::find_if(told.begin(), told.end(), [](const auto& t) { return t.first == "A"; });
    ASSERT_NE(fromA, told.end());
    EXPECT_TRUE(fromA->second.testFlag(CatalogChange::files));
    EXPECT_TRUE(runUntil([&] { return !m.trees().passing(); })) << "caught up again";
    EXPECT_EQ(treeOf(m, "A")->key.listing, m.catalog().listingChanges("A"));
}

// A catalog that cannot be read gives a tree marked as failed, never one that
// passes for an empty drive; opening the browser again builds it once more.
TEST_F(DriveTrees, ACatalogThatCannotBeReadGivesAFailedTreeBuiltAgainWhenWanted) {
    AppModel& m = startWithDrives();
    execOnCatalog(space.catalogPath(), "ALTER TABLE folders RENAME TO folders_away;");
    ASSERT_TRUE(wantAndBuild(m, "A", false));
    EXPECT_TRUE(treeOf(m, "A")->failed);
    EXPECT_TRUE(treeOf(m, "A")->nodes.empty());

    execOnCatalog(space.catalogPath(), "ALTER TABLE folders_away RENAME TO folders;");
    m.trees().unwant("A");
    m.trees().want("A", false);
    ASSERT_TRUE(runUntil([&] { return !m.trees().building("A") && !treeOf(m, "A")->failed; }));
    EXPECT_EQ(treeOf(m, "A")->items, 2);  // x and its file
}

}  // namespace
