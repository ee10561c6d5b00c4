#include "Harness.h"
#include "SetupTree.h"
#include "StalledDrive.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QDateTime>
#include <QProcess>

namespace {

using Level = FolderTemplate::Level;
using Page = AppModel::FolderSetup::Page;
using SetupPlace = AppModel::FolderSetup::Place;
using Step = AppModel::FolderSetup::Step;

const QSet<Page> allPages{Page::place, Page::grouping, Page::name, Page::inside, Page::review};

Date june2024() { return Date::fromQDateTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0))); }

// A working drive with a "Clients" folder of dated projects, and year folders.
const QStringList clientsTree{
    "Clients/Acme/2024-05-01 Launch/Footage/clip.MOV",
    "Clients/Acme/2024-03-12 Teaser/Footage/clip.MOV",
    "Clients/Bolt/2023-11-02 Event/Footage/clip.MOV",
    "2023",
    "2024",
};

class FolderSetup : public ModelFixture {
protected:
    // A mounted volume with the tree, catalogued as a working drive; its record.
    DriveRecord workingVolume(MountedVolume& v, const QStringList& tree) {
        EXPECT_TRUE(makeTree(v.mountPoint(), tree));
        Catalog c(space.catalogPath());
        return catalogueVolume(c, v.mountPoint(), DriveRole::working);
    }
    AppModel& open(const DriveRecord& d, bool edit) {
        AppModel& m = model();
        EXPECT_TRUE(openSetup(m, d, edit));
        return m;
    }
    // Two other working drives, FAKE-B and FAKE-A (last mounted at a folder of
    // that name, without a name of its own when `namelessA`); A's layout is
    // stored: "Jobs" then a client folder, dates the ISO way.
    void catalogueOthers(bool namelessA) {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B-ID", "FAKE-B", DriveRole::working);
        DriveRecord a = catalogueDrive(c, "A-ID", "FAKE-A", DriveRole::working);
        if (namelessA) {
            a.name.clear();
            c.upsertDrive(a);
        }
        FolderTemplate other = FolderTemplate::classic(NewShoot::DateStyle::iso);
        other.levels = {Level::fixed("Jobs"), Level::client()};
        other.save("A-ID", c);
    }
    const AppModel::FolderSetup& setup() { return *model().setup().folderSetup(); }
    bool scansEnded() {
        return runUntil([&] { return model().setup().setupScansRunning() == 0; });
    }
    // Every read of the drive asked for so far has ended and landed.
    bool readsLanded() { return poolIdle(model().pool(AppModel::Pool::userInitiated)) && drained(); }
    QStringList setupKeys() { return model().stopFlags().keys().values().filter("folder-setup."); }
};

// A new set-up starts from "Simple" on the "Where" page: a drive whose top
// holds "Clients" gets that folder as its place (and its look is read), one
// without it a new "Clients"; the drive's top is listed and its folders scanned.
TEST_F(FolderSetup, ANewSetupTakesItsPlaceGroupingAndLookFromTheDrivesTop) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume bare(space.volumeRoot(), "FAKE-BARE");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(bare);
    const DriveRecord w = workingVolume(work, clientsTree);
    const DriveRecord b = workingVolume(bare, {"Projects"});
    AppModel& m = start(&june2024);

    open(w, false);
    EXPECT_EQ(record->of("showSetup").size(), 1);
    EXPECT_EQ(setup().page, Page::place);
    EXPECT_TRUE(setup().visited.isEmpty());
    EXPECT_TRUE(setup().yearFolders);
    EXPECT_EQ(setup().start, "Simple");
    EXPECT_EQ(setup().place, SetupPlace::existing({"Clients"}));
    EXPECT_EQ(setup().grouping, std::vector<Level>{Level::client()});
    EXPECT_EQ(setup().lookPath, QStringList{"Clients"});
    ASSERT_TRUE(runUntil([&] { return setup().look && setup().folders && setup().result; }));
    EXPECT_EQ(setup().look->kind, SetupFolders::Look::Kind::clients);
    QStringList top;
    for (const SetupFolders::Entry& e : *setup().folders) top << e.name;
    EXPECT_EQ(top, (QStringList{"2023", "2024", "Clients"}));
    EXPECT_EQ(setup().result->total(), 3);
    ASSERT_TRUE(m.setup().setupFound());
    EXPECT_TRUE(scansEnded());

    open(b, false);
    EXPECT_EQ(setup().drive, b.uuid);
    EXPECT_EQ(setup().place, SetupPlace::newFolder("Clients"));
    EXPECT_FALSE(setup().lookPath);
    EXPECT_TRUE(scansEnded());
}

// Editing a saved layout opens on "Check & save" with every page visited, its
// choices read back from the layout, and reads no folders.
TEST_F(FolderSetup, EditingOpensOnTheCheckPageAndDoesNotScan) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    AppModel& m = start(&june2024);
    FolderTemplate saved = FolderTemplate::classic(NewShoot::DateStyle::iso);  // year › Client work › client
    ASSERT_EQ(saved.levels, (std::vector<Level>{Level::year(), Level::fixed("Client work"), Level::client()}));
    saved.save(w.uuid, m.catalog());

    open(w, true);
    EXPECT_EQ(setup().page, Page::review);
    EXPECT_EQ(setup().visited, allPages);
    EXPECT_TRUE(setup().fromSettings);
    EXPECT_EQ(setup().draft, saved);
    EXPECT_EQ(setup().place, SetupPlace::existing({"2024", "Client work"}));
    EXPECT_EQ(setup().grouping, std::vector<Level>{Level::client()});
    EXPECT_FALSE(setup().customGrouping);
    EXPECT_EQ(m.setup().setupScansRunning(), 0);
    EXPECT_FALSE(m.setup().reading());
    ASSERT_TRUE(readsLanded());
    EXPECT_FALSE(setup().progress);
    EXPECT_FALSE(setup().result);
}

// Choices read back from a layout: year levels under a named folder join the
// grouping; years alone stay in the place. A folder named like a year that the
// layout keeps by its name reads back with years off, so the choices make the
// same levels again.
TEST_F(FolderSetup, ChoicesAreReadBackFromTheDraftsLevels) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, {"Work", "2019"});
    AppModel& m = start(&june2024);
    struct Case {
        std::vector<Level> levels;
        SetupPlace place;
        std::vector<Level> grouping;
        bool custom;
        bool years = true;
    };
    const std::vector<Case> cases{
        {{Level::fixed("Work"), Level::year(), Level::client()}, SetupPlace::existing({"Work"}),
         {Level::year(), Level::client()}, false},
        {{Level::fixed("Jobs"), Level::year(), Level::client()}, SetupPlace::newFolder("Jobs"),
         {Level::year(), Level::client()}, false},
        {{Level::year(), Level::client()}, SetupPlace::existing({"2024"}), {Level::client()}, false},
        {{Level::client()}, SetupPlace::top(), {Level::client()}, false},
        {{}, SetupPlace::top(), {}, false},
        {{Level::client(), Level::year()}, SetupPlace::top(), {Level::client(), Level::year()}, true},
        {{Level::fixed("2019"), Level::client()}, SetupPlace::existing({"2019"}), {Level::client()}, false, false},
        {{Level::fixed("Work"), Level::fixed("2019"), Level::client()}, SetupPlace::existing({"Work", "2019"}),
         {Level::client()}, false, false},
    };
    for (const Case& c : cases) {
        FolderTemplate t = FolderTemplate::classic(NewShoot::DateStyle::iso);
        t.levels = c.levels;
        m.catalog().setSetting("template." + w.uuid, t.encoded());
        ASSERT_TRUE(finished(m.sheetFacts().readSheetFacts(w.uuid)));  // the model holds the layout as read
        open(w, true);
        ASSERT_TRUE(runUntil([&] { return setup().topNames.has_value(); }));
        EXPECT_EQ(setup().place, c.place) << t.summary().toStdString();
        EXPECT_EQ(setup().grouping, c.grouping) << t.summary().toStdString();
        EXPECT_EQ(setup().customGrouping, c.custom) << t.summary().toStdString();
        EXPECT_EQ(setup().yearFolders, c.years) << t.summary().toStdString();
        // Choosing the grouping shown again changes nothing of the layout.
        m.setup().setupGrouping(setup().grouping, setup().customGrouping);
        EXPECT_EQ(setup().draft.levels, c.levels) << t.summary().toStdString();
    }
}

// Starting points: the first other working drive by name, then "Simple". A
// whole layout keeps the user's choices (through several such starts) and
// takes that drive's date style; going back to building puts them back. A
// preset start drops what was kept but keeps the date style.
TEST_F(FolderSetup, StartingPointsKeepAndRestoreTheUsersChoices) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    catalogueOthers(false);
    AppModel& m = start(&june2024);
    open(w, false);
    QStringList names;
    for (const auto& p : m.setup().setupStarts()) names << p.name;
    EXPECT_EQ(names, (QStringList{"Same as FAKE-A", "Simple"}));
    EXPECT_EQ(m.setup().setupStarts().front().template_.source, "Same as FAKE-A");
    // The model says which start is another drive's layout, and whose.
    EXPECT_EQ(m.setup().setupStarts().front().kind, SetupStart::Kind::sameAsDrive);
    EXPECT_EQ(m.setup().setupStarts().front().drive, "FAKE-A");
    EXPECT_EQ(m.setup().setupStarts().back().kind, SetupStart::Kind::preset);
    const NewShoot::DateStyle ownStyle = setup().draft.date;
    ASSERT_NE(ownStyle, NewShoot::DateStyle::iso);

    m.setup().setupGrouping({Level::year(), Level::client()}, false);
    m.setup().setupGo(Page::grouping);
    const AppModel::FolderSetup mine = setup();
    EXPECT_TRUE(mine.edited);
    EXPECT_EQ(mine.draft.source, "Built by you");

    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "A-ID");
    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "A-ID");
    EXPECT_EQ(setup().page, Page::review);
    EXPECT_EQ(setup().visited, allPages);
    EXPECT_EQ(setup().draft.date, NewShoot::DateStyle::iso);
    EXPECT_EQ(setup().place, SetupPlace::newFolder("Jobs"));
    ASSERT_TRUE(setup().before);
    EXPECT_EQ(setup().before->draft, mine.draft);
    EXPECT_EQ(setup().startDrive, "FAKE-A");

    m.setup().setupBackToBuilding();
    EXPECT_FALSE(setup().before);
    EXPECT_EQ(setup().draft, mine.draft);
    EXPECT_EQ(setup().grouping, mine.grouping);
    EXPECT_EQ(setup().page, Page::grouping);
    EXPECT_EQ(setup().start, mine.start);
    EXPECT_EQ(setup().startDrive, mine.startDrive);
    EXPECT_EQ(setup().edited, mine.edited);

    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "A-ID");
    m.setup().setupStart(SetupStart::Kind::preset, "Simple");
    EXPECT_FALSE(setup().before);
    EXPECT_EQ(setup().draft.date, NewShoot::DateStyle::iso);
    EXPECT_EQ(setup().start, "Simple");
    EXPECT_FALSE(setup().startDrive);
    const AppModel::FolderSetup afterPreset = setup();
    m.setup().setupBackToBuilding();
    EXPECT_EQ(setup().draft, afterPreset.draft);
    EXPECT_EQ(setup().step, Step::build);

    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "B-ID");  // not offered
    EXPECT_EQ(setup(), afterPreset);
    EXPECT_TRUE(scansEnded());
}

// Another working drive without a name of its own is offered by the folder it
// was last mounted at, and takes its place among the others by that name.
TEST_F(FolderSetup, ANamelessDrivesLayoutIsOfferedByItsFolder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    catalogueOthers(true);
    AppModel& m = start(&june2024);
    open(w, false);
    ASSERT_EQ(m.drive("A-ID").value().name, QString());
    const std::vector<SetupStart> starts = m.setup().setupStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts.front().name, "Same as FAKE-A");
    EXPECT_EQ(starts.front().template_.source, "Same as FAKE-A");
    EXPECT_EQ(starts.front().drive, "FAKE-A");
    m.setup().setupStart(SetupStart::Kind::sameAsDrive, "A-ID");
    EXPECT_EQ(setup().startDrive, "FAKE-A");
    EXPECT_TRUE(scansEnded());
}

// Place and grouping rewrite the draft's levels; a choice that keeps them
// leaves draft, source and the edited flag alone (but unmatches).
TEST_F(FolderSetup, ChoicesRewriteTheLevels) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, {"Work/2024/Acme/2024-05-01 Launch/clip.MOV"});
    AppModel& m = start(&june2024);
    open(w, false);
    const AppModel::FolderSetup opened = setup();
    m.setup().setupGrouping({Level::client()}, false);
    EXPECT_EQ(setup().draft, opened.draft);
    EXPECT_FALSE(setup().edited);

    m.setup().setupPick({"Work", "2024"});
    EXPECT_EQ(setup().draft.levels, (std::vector<Level>{Level::fixed("Work"), Level::year(), Level::client()}));
    EXPECT_TRUE(setup().edited);
    m.setup().setupYearFolders(false);
    EXPECT_EQ(setup().draft.levels,
              (std::vector<Level>{Level::fixed("Work"), Level::fixed("2024"), Level::client()}));
    m.setup().setupPlace(SetupPlace::top());
    EXPECT_EQ(setup().draft.levels, std::vector<Level>{Level::client()});
    EXPECT_TRUE(scansEnded());
}

// Readings. A set-up for B opened while A's scan runs gets nothing of A; once
// A's scan has ended its stop key is gone and no scan counts as running.
TEST_F(FolderSetup, AScanOfAnotherDriveNeverReachesTheSetup) {
    MountedVolume a(space.volumeRoot(), "FAKE-A");
    MountedVolume b(space.volumeRoot(), "FAKE-B");
    REQUIRE_VOLUME(a);
    REQUIRE_VOLUME(b);
    const DriveRecord ra = workingVolume(a, clientsTree);
    const DriveRecord rb = workingVolume(b, {"Empty"});
    AppModel& m = start(&june2024);

    open(ra, false);
    const int64_t first = m.setup().readGeneration();
    // Cancels A's scan when it still runs (B's set-up opens once its layout
    // is read off the GUI thread, so A's small scan may have ended by then).
    open(rb, false);
    EXPECT_GT(m.setup().readGeneration(), first);
    ASSERT_TRUE(scansEnded());
    EXPECT_TRUE(setupKeys().isEmpty());
    EXPECT_EQ(setup().drive, rb.uuid);
    ASSERT_TRUE(setup().result);
    EXPECT_EQ(setup().result->total(), 0);
    ASSERT_TRUE(setup().progress);
    EXPECT_EQ(setup().progress->shoots, 0);

    // Cancelled on its own: no result, and its key goes with it.
    m.setup().setupRead();
    m.setup().cancelSetupScan();
    ASSERT_TRUE(scansEnded());
    EXPECT_FALSE(setup().result);
    EXPECT_TRUE(setupKeys().isEmpty());
}

// A drive plugged back in while its set-up shows is read again there, once:
// its top, the browser's level, the picked folder's look and the scan of its
// folders that it never had. Another drive going or coming reads nothing of it.
TEST_F(FolderSetup, ADrivePluggedBackInIsReadAgainOnce) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume other(space.volumeRoot(), "FAKE-OTHER");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    const DriveRecord w = workingVolume(work, clientsTree);
    const DriveRecord o = workingVolume(other, {"Elsewhere"});
    ASSERT_TRUE(work.volume->unmount());
    AppModel& m = start(&june2024);
    open(w, false);
    ASSERT_TRUE(readsLanded());
    ASSERT_TRUE(setup().folders);
    EXPECT_TRUE(setup().folders->empty());
    EXPECT_FALSE(setup().result);
    EXPECT_FALSE(setup().look);
    EXPECT_EQ(setup().lookPath, QStringList{"Clients"});
    const int64_t unplugged = m.setup().readGeneration();

    ASSERT_TRUE(other.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_FALSE(mountedAt(m, o.uuid));
    ASSERT_TRUE(readsLanded());
    EXPECT_EQ(m.setup().readGeneration(), unplugged);
    EXPECT_FALSE(setup().result);

    ASSERT_TRUE(work.volume->remount());
    emit events().mounted(work.mountPoint());
    ASSERT_TRUE(runUntil([&] {
        return setup().result && setup().look && setup().folders && !setup().folders->empty() &&
               m.setup().setupScansRunning() == 0;
    }));
    QStringList top;
    for (const SetupFolders::Entry& e : *setup().folders) top << e.name;
    EXPECT_EQ(top, (QStringList{"2023", "2024", "Clients"}));
    EXPECT_EQ(setup().result->total(), 3);
    EXPECT_TRUE(m.setup().setupFound());
    EXPECT_EQ(setup().look->kind, SetupFolders::Look::Kind::clients);
    EXPECT_EQ(setup().place, SetupPlace::existing({"Clients"}));
    EXPECT_EQ(m.setup().readGeneration(), unplugged + 1);

    ASSERT_TRUE(other.volume->remount());
    emit events().mounted(other.mountPoint());
    ASSERT_TRUE(runUntil([&] { return mountedAt(m, o.uuid) != nullptr; }));
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_TRUE(readsLanded());
    EXPECT_EQ(m.setup().readGeneration(), unplugged + 1);
    EXPECT_TRUE(setup().result);
    EXPECT_TRUE(scansEnded());

    // Its top was read with it: the "Clients" it holds is used, not offered to be made.
    ASSERT_TRUE(finished(m.setup().setupUse()));
    EXPECT_EQ(setup().step, Step::done);
    EXPECT_FALSE(setup().error);
}

// A drive plugged in beside a clone of it (one id on two volumes) counts as not
// plugged in, so its set-up reads nothing; once the clone is out the drive
// counts again and its set-up reads it.
TEST_F(FolderSetup, ADriveThatCountsAgainOnceItsCloneIsOutIsRead) {
    const QString id = "3f2a1c4e-2222-4222-8333-944455566678";
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", id);
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", id);
    REQUIRE_VOLUME(clone);
    ASSERT_EQ(clone.uuid, work.uuid);
    AppModel& m = start(&june2024);
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.volumeMarks().twins().contains(w.uuid));
    open(w, false);
    ASSERT_TRUE(readsLanded());
    ASSERT_TRUE(setup().folders);
    EXPECT_TRUE(setup().folders->empty());
    EXPECT_FALSE(setup().result);

    ASSERT_TRUE(clone.volume->unmount());
    emit events().unmounted(clone.mountPoint());
    ASSERT_TRUE(runUntil([&] { return !m.volumeMarks().twins().contains(w.uuid) && mountedAt(m, w.uuid); }));
    ASSERT_TRUE(runUntil([&] {
        return setup().result && setup().folders && !setup().folders->empty() && m.setup().setupScansRunning() == 0;
    }));
    EXPECT_EQ(setup().result->total(), 3);
    EXPECT_TRUE(m.setup().setupFound());
}

// The drive out, another drive mounted in its place is nothing of it: no read
// for the set-up, which still asks for its drive. Back under another name (so
// at another mount point), the drive's level is listed there; the scan it had
// before it went stands.
TEST_F(FolderSetup, AnotherDriveInItsPlaceIsNotReadAndARenamedDriveIsListedWhereItIs) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume other(space.volumeRoot(), "FAKE-OTHER");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    const DriveRecord w = workingVolume(work, clientsTree);
    const DriveRecord o = workingVolume(other, {"Elsewhere/Inside"});
    const QString point = work.mountPoint();
    AppModel& m = start(&june2024);
    open(w, false);
    ASSERT_TRUE(runUntil([&] { return setup().result && setup().folders && m.setup().setupScansRunning() == 0; }));
    ASSERT_TRUE(readsLanded());
    const int64_t scanned = m.setup().readGeneration();

    ASSERT_TRUE(work.volume->unmount());
    ASSERT_TRUE(other.volume->unmount());
    ASSERT_TRUE(other.volume->remount(point));
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_FALSE(mountedAt(m, w.uuid));
    ASSERT_TRUE(mountedAt(m, o.uuid));
    ASSERT_EQ(*mountedAt(m, o.uuid), point);
    m.setup().setupBrowse({"Clients"});
    ASSERT_TRUE(readsLanded());
    ASSERT_TRUE(setup().folders);
    EXPECT_TRUE(setup().folders->empty());
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_EQ(m.setup().readGeneration(), scanned);

    ASSERT_TRUE(other.volume->unmount());
    const QString renamed = space.volumeRoot() + "/FAKE-RENAMED";
    ASSERT_EQ(QProcess::execute("e2label", {work.volume->device(), "FAKE-RENAMED"}), 0);
    ASSERT_TRUE(work.volume->remount(renamed));
    emit events().mounted(renamed);
    ASSERT_TRUE(runUntil([&] { return setup().folders && !setup().folders->empty(); }));
    ASSERT_TRUE(readsLanded());
    ASSERT_EQ(*mountedAt(m, w.uuid), renamed);
    QStringList clients;
    for (const SetupFolders::Entry& e : *setup().folders) clients << e.name;
    EXPECT_EQ(clients, (QStringList{"Acme", "Bolt"}));
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_EQ(m.setup().readGeneration(), scanned);
    EXPECT_TRUE(m.setup().setupFound());
}

// Listings: one overtaken by a newer browse is dropped; a path that is gone
// lands on its nearest parent. A look asked twice reads the folder once.
TEST_F(FolderSetup, ListingsAndLooksKeepOnlyWhatIsStillAskedFor) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    AppModel& m = start(&june2024);
    open(w, false);
    auto listed = [&] {
        QStringList names;
        for (const SetupFolders::Entry& e : *setup().folders) names << e.name;
        return names;
    };

    m.setup().setupBrowse({"Clients"});
    m.setup().setupBrowse({"Clients", "Acme"});
    EXPECT_FALSE(setup().folders);
    ASSERT_TRUE(runUntil([&] { return setup().folders.has_value(); }));
    ASSERT_TRUE(readsLanded());  // the overtaken listing too
    EXPECT_EQ(setup().browse, (QStringList{"Clients", "Acme"}));
    EXPECT_EQ(listed(), (QStringList{"2024-03-12 Teaser", "2024-05-01 Launch"}));

    m.setup().setupBrowse({"Clients", "Gone", "Deeper"});
    ASSERT_TRUE(runUntil([&] { return setup().folders.has_value(); }));
    EXPECT_EQ(setup().browse, QStringList{"Clients"});
    EXPECT_EQ(listed(), (QStringList{"Acme", "Bolt"}));

    ASSERT_TRUE(runUntil([&] { return setup().look.has_value(); }));  // "Clients", read on opening
    m.setup().setupMatch();
    ASSERT_TRUE(setup().matched);
    const SetupFolders::Look first = *setup().look;
    ASSERT_TRUE(QDir(work.mountPoint() + "/Clients").removeRecursively());
    m.setup().setupLook({"Clients"});
    ASSERT_TRUE(readsLanded());
    EXPECT_TRUE(setup().matched);
    ASSERT_TRUE(setup().look);
    EXPECT_EQ(*setup().look, first);

    m.setup().setupPick({"2024"});
    EXPECT_FALSE(setup().look);
    EXPECT_FALSE(setup().matched);
    EXPECT_TRUE(scansEnded());
}

// The place problem, word for word. A folder on this computer is exempt from
// the drive's own names.
TEST_F(FolderSetup, PlaceProblemsAreTheUsersWords) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    AppModel& m = start(&june2024);
    open(w, false);
    struct Case {
        SetupPlace place;
        bool computer;
        std::optional<QString> problem;
    };
    const QString there = QStringLiteral(
        "There's already a \u201CClients\u201D folder on FAKE-WORK. Pick it in \u201CA folder already on FAKE-WORK\u201D "
        "instead.");
    const std::vector<Case> cases{
        {SetupPlace::existing({}), false, "Pick a folder."},
        {SetupPlace::existing({"Clients"}), false, std::nullopt},
        {SetupPlace::top(), false, std::nullopt},
        {SetupPlace::newFolder(" \t "), false, "Type a name for the folder."},
        {SetupPlace::newFolder("a/b"), false, "The name can't contain / or :."},
        {SetupPlace::newFolder("DCIM"), false,
         "\u201CDCIM\u201D is a camera's or the drive's own folder name. Pick another."},
        {SetupPlace::newFolder("DCIM"), true, std::nullopt},
        {SetupPlace::newFolder("  clients "), false, there},
        {SetupPlace::newFolder("clients"), true, std::nullopt},
        {SetupPlace::newFolder("  Jobs  "), false, std::nullopt},
    };
    for (const Case& c : cases) {
        m.setup().editShown([&](AppModel::FolderSetup& f) { f.isComputer = c.computer; });
        m.setup().setupPlace(c.place);
        EXPECT_EQ(m.setup().setupPlaceProblem(), c.problem) << c.place.name.toStdString() << c.computer;
        EXPECT_EQ(m.setup().setupProblems(Page::place), c.problem ? QStringList{*c.problem} : QStringList{});
    }
    m.setup().setupPlace(SetupPlace::newFolder("  Jobs  "));
    EXPECT_EQ(setup().draft.levels, (std::vector<Level>{Level::fixed("Jobs"), Level::client()}));
    EXPECT_TRUE(scansEnded());
}

// A custom grouping at the top of the drive whose first level is a fixed
// folder makes that folder at the top: a camera's or the drive's own folder
// name is refused there as it is for a new folder, on the grouping page and
// when saving, so the working drive never gets a "DCIM" of its own (which
// backups skip as a card's). A folder on this computer has no such names.
TEST_F(FolderSetup, AGroupingNeverMakesAReservedFolderAtTheTop) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, {"Projects/2024-05-01 Launch/clip.MOV"});
    AppModel& m = start(&june2024);
    open(w, false);
    const QStringList before = topNames(work.mountPoint());
    m.setup().setupPlace(SetupPlace::top());
    const QString refused = "\u201CDCIM\u201D is a camera's or the drive's own folder name. Pick another.";
    struct Case {
        std::vector<Level> grouping;
        bool computer;
        bool refusedHere;
    };
    const std::vector<Case> cases{
        {{Level::fixed("DCIM"), Level::client()}, false, true},
        {{Level::fixed("dcim")}, false, true},
        {{Level::year(), Level::fixed("DCIM")}, false, false},  // inside a year folder, not at the top
        {{Level::fixed("Edits"), Level::client()}, false, false},
        {{Level::fixed("DCIM"), Level::client()}, true, false},
    };
    for (const Case& c : cases) {
        m.setup().editShown([&](AppModel::FolderSetup& f) { f.isComputer = c.computer; });
        m.setup().setupGrouping(c.grouping, true);
        const QString named = c.grouping.front().kind == Level::Kind::fixed ? c.grouping.front().name : "DCIM";
        const QString sentence = QString(refused).replace("DCIM", named);
        EXPECT_EQ(m.setup().setupProblems(Page::grouping).contains(sentence), c.refusedHere) << named.toStdString();
        EXPECT_EQ(m.setup().setupProblems(Page::review).contains(sentence), c.refusedHere) << named.toStdString();
    }
    m.setup().editShown([&](AppModel::FolderSetup& f) { f.isComputer = false; });
    m.setup().setupGrouping({Level::fixed("DCIM"), Level::client()}, true);
    EXPECT_EQ(m.setup().setupReachable(), Page::grouping);
    ASSERT_TRUE(finished(m.setup().setupUse()));
    EXPECT_EQ(setup().step, Step::build);
    ASSERT_TRUE(setup().error);
    EXPECT_TRUE(setup().error->contains(refused));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(topNames(work.mountPoint()), before);
    EXPECT_FALSE(FolderTemplate::saved(w.uuid, m.catalog()));
    EXPECT_TRUE(scansEnded());
}

// The pages ask for their problems on every redraw, and Use asks whether the
// top folder is there: both are answered from the drive's top as read off the
// GUI thread, so a drive that stops answering never holds the window.
TEST_F(FolderSetup, PlaceProblemsAndUseReadNothingOnTheGuiThread) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 16, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    AppModel& m = start(&june2024);
    open(w, false);
    ASSERT_TRUE(runUntil([&] { return setup().topNames && setup().folders && setup().look && setup().result; }));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(readsLanded());
    ASSERT_EQ(setup().place, SetupPlace::existing({"Clients"}));

    ASSERT_TRUE(flushFileSystemOf(work.mountPoint().toLocal8Bit().constData()));
    StalledDrive stalled(work.volume->fuseDaemon(), std::chrono::seconds(20));
    ASSERT_TRUE(stalled.stopped());
    m.setup().setupPlace(SetupPlace::newFolder("clients"));
    EXPECT_EQ(m.setup().setupPlaceProblem(),
              "There's already a \u201CClients\u201D folder on FAKE-WORK. Pick it in \u201CA folder already on "
              "FAKE-WORK\u201D instead.");
    EXPECT_EQ(m.setup().setupReachable(), Page::place);
    m.setup().setupPlace(SetupPlace::newFolder("Jobs"));
    EXPECT_EQ(m.setup().setupPlaceProblem(), std::nullopt);
    m.setup().setupUse();
    EXPECT_EQ(setup().step, Step::createTop) << "a top folder not on the drive is offered to be made";
    m.setup().setupCancelTop();
    m.setup().setupStart(SetupStart::Kind::preset, "Simple");
    EXPECT_EQ(setup().place, SetupPlace::existing({"Clients"}));
    EXPECT_FALSE(stalled.waited()) << "the GUI thread read the stalled drive";
}

// Reachability: forward only as far as the first page with problems; back
// always. Using a layout with problems shows them; the next move clears them.
// Saving a layout with problems is refused with the "Not saved:" text.
TEST_F(FolderSetup, PagesStopAtTheFirstProblem) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    AppModel& m = start(&june2024);
    open(w, false);
    EXPECT_EQ(m.setup().setupReachable(), Page::review);
    m.setup().setupBack();
    EXPECT_EQ(setup().page, Page::place);

    FolderTemplate nameless = setup().draft;
    nameless.withoutDate = true;
    nameless.shootName = false;
    m.setup().setupChange(nameless);
    const QString needsName = "The project folder needs a date, a project name, or both.";
    EXPECT_EQ(m.setup().setupProblems(Page::name), QStringList{needsName});
    EXPECT_EQ(m.setup().setupReachable(), Page::name);
    m.setup().setupGo(Page::review);
    EXPECT_EQ(setup().page, Page::place);
    m.setup().setupGo(Page::name);
    EXPECT_EQ(setup().page, Page::name);
    EXPECT_EQ(setup().visited, QSet<Page>{Page::place});
    m.setup().setupNext();
    EXPECT_EQ(setup().page, Page::name);

    ASSERT_TRUE(finished(m.setup().setupUse()));
    ASSERT_TRUE(setup().error);
    EXPECT_TRUE(setup().error->contains(needsName));
    EXPECT_EQ(setup().step, Step::build);
    m.setup().setupBack();
    EXPECT_FALSE(setup().error);

    ASSERT_TRUE(finished(m.setup().setupSave()));
    ASSERT_TRUE(setup().error);
    EXPECT_TRUE(setup().error->startsWith("Not saved: "));
    EXPECT_EQ(setup().step, Step::build);
    EXPECT_FALSE(FolderTemplate::saved(w.uuid, m.catalog()));
    EXPECT_TRUE(scansEnded());
}

// A set-up opens with the layouts the model holds: one just saved shows at
// once when the set-up opens again, and as another drive's "same as" start. One
// asked for before its layout was read gives way to a later one, and to the
// window closing.
TEST_F(FolderSetup, OpensWithTheHeldLayoutOnceRead) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, clientsTree);
    DriveRecord a;
    DriveRecord x;
    {
        Catalog c(space.catalogPath());
        a = catalogueDrive(c, "A-ID", "FAKE-A", DriveRole::working);
        x = catalogueDrive(c, "X-ID", "FAKE-X", DriveRole::working);
    }
    AppModel& m = start(&june2024);
    ASSERT_FALSE(m.sheetFacts().driveLayout(w.uuid));

    m.setup().startFolderSetup(w, false);
    m.setup().startFolderSetup(a, true);
    EXPECT_FALSE(m.setup().folderSetup()) << "opens once the layouts are read";
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(setup().drive, "A-ID");
    EXPECT_TRUE(setup().fromSettings);
    EXPECT_TRUE(m.sheetFacts().driveLayout(w.uuid)) << "read for the set-up given way to";
    m.setup().finishFolderSetup();
    m.setup().startFolderSetup(x, true);
    m.setupWindowClosed();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_TRUE(m.sheetFacts().driveLayout(x.uuid));

    m.setup().startFolderSetup(w, false);
    ASSERT_TRUE(m.setup().folderSetup()) << "its layout is held";
    m.setup().setupPlace(SetupPlace::top());
    m.setup().setupGrouping({Level::year(), Level::client()}, false);
    ASSERT_TRUE(finished(m.setup().setupUse()));
    ASSERT_EQ(setup().step, Step::done);
    const FolderTemplate saved = setup().draft;
    ASSERT_EQ(FolderTemplate::saved(w.uuid, m.catalog()), saved);
    m.setup().finishFolderSetup();

    m.setup().startFolderSetup(w, true);
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(setup().draft, saved);
    m.setup().finishFolderSetup();
    m.setup().startFolderSetup(a, false);
    ASSERT_TRUE(m.setup().folderSetup());
    ASSERT_FALSE(m.setup().setupStarts().empty());
    FolderTemplate same = saved;
    same.source = "Same as " + w.name;
    EXPECT_EQ(m.setup().setupStarts().front().template_, same);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.sheetFacts().driveLayout(w.uuid), saved) << "the read after the save keeps it";
}

// A layout whose top folder is missing asks first; confirming makes exactly
// that one folder on the drive, saves the layout and reaches done. A creation
// that fails keeps the question open with its text.
TEST_F(FolderSetup, CreatingTheTopFolderMakesExactlyOneFolder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const DriveRecord w = workingVolume(work, {"Projects/2024-05-01 Launch/clip.MOV"});
    AppModel& m = start(&june2024);
    open(w, false);
    ASSERT_EQ(setup().place, SetupPlace::newFolder("Clients"));
    const QStringList before = topNames(work.mountPoint());

    ASSERT_TRUE(finished(m.setup().setupUse()));
    EXPECT_EQ(setup().step, Step::createTop);
    EXPECT_EQ(topNames(work.mountPoint()), before);
    m.setup().setupCancelTop();
    EXPECT_EQ(setup().step, Step::build);
    ASSERT_TRUE(finished(m.setup().setupUse()));
    ASSERT_EQ(setup().step, Step::createTop);

    ASSERT_TRUE(QDir().mkdir(work.mountPoint() + "/Clients"));  // made behind the wizard's back
    ASSERT_TRUE(finished(m.setup().setupCreateTop()));
    EXPECT_EQ(setup().step, Step::createTop);
    EXPECT_EQ(setup().error, "\u201CClients\u201D is already on the drive.");
    EXPECT_FALSE(FolderTemplate::saved(w.uuid, m.catalog()));
    ASSERT_TRUE(QDir().rmdir(work.mountPoint() + "/Clients"));

    // Made and saved off the GUI thread, once however often it is clicked meanwhile.
    const int64_t catalogUses = CatalogThreadGuard::forbiddenUses();
    AppModel::Task made;
    {
        const CatalogThreadGuard::Forbid noCatalog;
        made = m.setup().setupCreateTop();
        m.setup().setupCreateTop();
        m.setup().setupUse();
        EXPECT_EQ(setup().step, Step::createTop) << "nothing is published before the write lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), catalogUses) << "the set-up wrote the catalog on the GUI thread";
    ASSERT_TRUE(finished(made));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(setup().step, Step::done);
    EXPECT_FALSE(setup().error);
    QStringList expected = before;
    expected << "Clients";
    expected.sort();
    EXPECT_EQ(topNames(work.mountPoint()), expected);
    EXPECT_TRUE(QDir(work.mountPoint() + "/Clients").isEmpty());
    EXPECT_EQ(FolderTemplate::saved(w.uuid, m.catalog()), setup().draft);
    EXPECT_TRUE(scansEnded());

    m.setup().finishFolderSetup();
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(record->of("closeSetup").size(), 1);
}

}  // namespace
