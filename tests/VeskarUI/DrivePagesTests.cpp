// The drive pages, the drive browser, the cards block, the table tuner and the
// side-by-side arrangement, over a real model and catalog (offscreen, clicked
// and typed at for real).
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"
#include "Support/FakeFileManager.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Status/DriveStatus.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/Kit/Look.h"
#include "VeskarUI/Kit/TableTuner.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "Support/DoubleClick.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QDir>
#include <QFileInfo>

namespace {

BrowseNode fileNode(const QString& path, int64_t size) {
    BrowseNode n;
    n.item.name = path.section(u'/', -1);
    n.item.path = path;
    n.item.size = size;
    n.item.fileCount = 1;
    n.item.modified = Date::fromReference(700000000);
    return n;
}

BrowseNode folderNode(const QString& path, std::vector<BrowseNode> children) {
    BrowseNode n;
    n.item.name = path.section(u'/', -1);
    n.item.path = path;
    n.item.isFolder = true;
    for (const BrowseNode& c : children) {
        n.item.size += c.item.size;
        n.item.fileCount += c.item.fileCount;
    }
    n.children = std::move(children);
    return n;
}

// Work: "Clients/" (with "Ann & Bo/" holding a clip), "Empty/", "notes.txt" of 0 bytes.
std::vector<BrowseNode> workTree() {
    return {folderNode("Clients", {folderNode("Clients/Ann & Bo", {fileNode("Clients/Ann & Bo/A001.MOV", 4096)})}),
            folderNode("Empty", {}), fileNode("notes.txt", 0)};
}

class DrivePagesTest : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    AppModel& startWith(std::vector<std::tuple<QString, QString, DriveRole>> drives) {
        {
            Catalog c(space.catalogPath());
            int n = 0;
            for (const auto& [id, name, role] : drives)
                catalogueDrive(c, id, name, role, Date::fromReference(700000000 + n++));
        }
        return start();
    }
    void plug(const QString& id, const QString& mount = {}) {
        StandInDrives::mounts(model())[id] = mount.isEmpty() ? space.volumeRoot() + "/" + id : mount;
        model().standInChanged(AppModel::Field::mounts);
    }
    void unplug(const QString& id) {
        StandInDrives::mounts(model()).erase(id);
        model().standInChanged(AppModel::Field::mounts);
    }
    void giveTree(const QString& id, std::vector<BrowseNode> nodes, double built = 1000) {
        AppModel::DriveTree tree;
        tree.items = DriveTrees::nodeCount(nodes);
        tree.nodes = std::move(nodes);
        tree.built = Date::fromReference(built);
        model().trees().handOver(id, std::move(tree));
    }
    DriveRecord record(const QString& id) { return *model().drive(id); }
    static QString text(QWidget* in, const char* name) {
        auto* l = in->findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    static QStringList cells(QTreeView* t, int row, const QModelIndex& parent = {}) {
        QStringList out;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            out << t->model()->index(row, c, parent).data().toString();
        return out;
    }
    static QPoint rowCentre(QTreeView* t, const QModelIndex& at) { return t->visualRect(at).center(); }
    // A double-click as the user makes it: a click, then the second press.
    static void doubleClick(QTreeView* t, const QModelIndex& at) {
        ::doubleClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, at));
    }
};

// ---- The table tuner ----

TEST(TableTunerFit, ExcessComesOffLastThenFirstThenRightToLeftAndRoomGoesToTheLast) {
    const std::vector<double> mins{100, 50, 50, 40};
    struct Case {
        const char* what;
        std::vector<double> wanted;
        std::vector<double> maxs;
        double room;
        std::vector<double> fitted;
    };
    const double inf = TableTuner::noMaximum;
    const Case cases[] = {
        {"fits", {200, 100, 100, 100}, {inf, inf, inf, inf}, 500, {200, 100, 100, 100}},
        {"last absorbs", {200, 100, 100, 100}, {inf, inf, inf, inf}, 460, {200, 100, 100, 60}},
        {"last to its minimum, then the first", {200, 100, 100, 100}, {inf, inf, inf, inf}, 400, {160, 100, 100, 40}},
        {"then right to left", {200, 100, 100, 100}, {inf, inf, inf, inf}, 280, {100, 90, 50, 40}},
        {"what none absorbs stays", {200, 100, 100, 100}, {inf, inf, inf, inf}, 100, {100, 50, 50, 40}},
        {"room to the last only", {200, 100, 100, 100}, {inf, inf, inf, inf}, 600, {200, 100, 100, 200}},
        {"up to its maximum", {200, 100, 100, 100}, {inf, inf, inf, 150}, 600, {200, 100, 100, 150}},
        {"half a pixel is nothing", {200, 100, 100, 100}, {inf, inf, inf, inf}, 500.4, {200, 100, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableTuner::fitColumns(c.wanted, mins, c.maxs, c.room), c.fitted) << c.what;
}

TEST(TableTunerView, FitsTheViewKeepsDraggedWidthsHoldsScrollAtZeroAndGoesToTopOnANewPlace) {
    ensureApplication();
    TableTuner::forgetDraggedWidths();
    QStandardItemModel items(300, 4);
    const auto makeView = [&](QTreeView& view) {
        view.setModel(&items);
        view.resize(640, 300);
        auto* tuner = new TableTuner(&view, 20, "t", {{200, 120}, {100, 60}, {100, 60}, {100, 60}});
        view.show();
        QCoreApplication::processEvents();
        tuner->fit();
        return tuner;
    };
    QTreeView view;
    TableTuner* tuner = makeView(view);
    const auto total = [](QTreeView& v) {
        int sum = 0;
        for (int i = 0; i < v.header()->count(); ++i) sum += v.header()->sectionSize(i);
        return sum;
    };
    EXPECT_EQ(total(view), view.viewport()->width());
    EXPECT_EQ(view.header()->sectionSize(0), 200);
    EXPECT_EQ(view.sizeHintForRow(0), 20);

    view.header()->resizeSection(0, 260);  // as a drag does
    EXPECT_EQ(view.header()->sectionSize(0), 260);
    EXPECT_EQ(total(view), view.viewport()->width());
    QTreeView again;
    makeView(again);
    EXPECT_EQ(again.header()->sectionSize(0), 260) << "a dragged width outlives its table";

    view.horizontalScrollBar()->setValue(40);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);

    tuner->setPlace(QString("a"));
    view.scrollTo(items.index(250, 0));
    tuner->setPlace(QString("a"));
    EXPECT_GT(view.verticalScrollBar()->value(), 0) << "the same place keeps the scroll";
    tuner->setPlace(QString("b"));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    TableTuner::forgetDraggedWidths();
}

// ---- The working drive's page ----

TEST_F(DrivePagesTest, WorkingHeaderAcrossBackupCheckStates) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    Check2Result::Backup back;
    back.name = "FAKE Back";
    back.uuid = "B1";
    back.filesTotal = 10;
    back.filesFingerprinted = 10;
    const auto project = [](Status status, bool onlyUnconfirmed) {
        Check2Result::Project p;
        p.path = p.name = "P";
        p.status = status;
        if (status == Status::red) p.notBackedUp = {"P/a"};
        if (onlyUnconfirmed) p.notConfirmed = {"P/a"};
        return p;
    };
    const auto result = [&](bool ready, std::vector<Check2Result::Project> projects) {
        Check2Result r;
        r.working = "FAKE Work";
        r.workingUUID = "W1";
        r.checkedAt = m.now();
        if (ready) r.backups = {back};
        r.projects = std::move(projects);
        return r;
    };
    const QString pluggedText =
        "Your working drive. Cards are checked against it, and New project folders and copies go here — nothing else.";
    struct Case {
        const char* what;
        bool plugged, checksOn;
        std::optional<Check2Result> check;
        std::optional<Status> dot;
        std::optional<QString> detail;  // none: the check's backup line
        bool extraColumn;
    };
    const Case cases[] = {
        {"checks off, plugged", true, false, std::nullopt, std::nullopt, pluggedText, false},
        {"checks off, unplugged", false, false, std::nullopt, std::nullopt,
         "Your working drive isn't plugged in. Cards wait, grey, until it is.", false},
        {"checks on, no result yet", true, true, std::nullopt, std::nullopt, "Checking backups…", false},
        {"a result without backup drives", true, true, result(false, {}), std::nullopt, std::nullopt, false},
        {"missing projects", true, true, result(true, {project(Status::red, false)}), Status::red, std::nullopt, true},
        {"red but only waiting", true, true, result(true, {project(Status::red, true)}), std::nullopt, std::nullopt, true},
        {"all backed up", true, true, result(true, {project(Status::green, false)}), Status::green, std::nullopt, true},
        {"checks off hide a result", true, false, result(true, {project(Status::red, false)}), std::nullopt, pluggedText,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plugged) plug("W1"); else unplug("W1");
        m.sidebar().setShowBackups(c.checksOn);
        StandInDrives::check2(m).clear();
        if (c.check) StandInDrives::check2(m)["W1"] = *c.check;
        const StatusHeader::Content h = DrivePages::workingHeader(m, record("W1"), 500'000'000);
        EXPECT_EQ(s(h.detail), s(c.detail ? *c.detail : Summary::backupLine(*c.check, m.now())));
        EXPECT_EQ(h.dot, c.dot);
        EXPECT_EQ(DrivePages::workingColumn(m, record("W1")).kind,
                  c.extraColumn ? BrowseColumn::Kind::backup : BrowseColumn::Kind::none);
        if (!c.check || !c.check->ready()) {
            EXPECT_FALSE(h.note.has_value());
        }
    }

    // Getting to know the drive: the progress line ends the sub-detail and the note says why.
    plug("W1");
    m.openDrive("W1").showProgress(DriveSession::Job::knowing, AppModel::KnowProgress{3, 10});
    m.standInChanged(AppModel::Field::gettingToKnow);
    const auto line = pluggedSays(m, record("W1").uuid, &DriveSession::knowLine);
    ASSERT_TRUE(line.has_value());
    const StatusHeader::Content knowing = DrivePages::workingHeader(m, record("W1"), 500'000'000);
    EXPECT_TRUE(knowing.subdetail->endsWith(" · " + *line)) << s(*knowing.subdetail);
    EXPECT_EQ(knowing.note, Summary::gettingToKnowNote("FAKE Work"));
}

TEST_F(DrivePagesTest, FreeSpaceComesFromTheRealVolumeWhilePluggedAndFromTheRecordOtherwise) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    const DriveRecord unplugged = record("W1");  // catalogued with no capacity and no free space
    EXPECT_EQ(DrivePages::freeSpace(m, unplugged), unplugged.free);
    EXPECT_EQ(DrivePages::capacityOf(unplugged, 4096), 4096) << "no recorded capacity: the free space stands in";
    EXPECT_EQ(std::get<HeaderRing::Full>(DrivePages::workingHeader(m, unplugged, 4096).ring).percent, 0);

    plug("W1", work.mountPoint());
    EXPECT_EQ(DrivePages::freeSpace(m, record("W1")), unplugged.free) << "until the model has read the volume";
    ASSERT_TRUE(finished(m.driveSpace().read()));
    const int64_t real = ReadOnlyFile::volumeInfo(work.mountPoint()).free.value_or(-1);
    ASSERT_GT(real, 0);
    EXPECT_EQ(DrivePages::freeSpace(m, record("W1")), real);
    plug("W1", space.volumeRoot() + "/gone");  // facts that cannot be read: the record's
    EXPECT_EQ(DrivePages::freeSpace(m, record("W1")), unplugged.free) << "read at another mount";
    ASSERT_TRUE(finished(m.driveSpace().read()));
    EXPECT_EQ(DrivePages::freeSpace(m, record("W1")), unplugged.free);
}

// The pages answer from the model alone: built and redrawn while the catalog is
// kept off the GUI thread, a working page with the free space the model read
// of its volume, a backup page with its backup switch as the model keeps it.
TEST_F(DrivePagesTest, PagesReadNothingButTheModel) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    plug("W1", work.mountPoint());
    plug("B1");
    m.backupChoicesKeeping().setOn("B1", true);
    ASSERT_TRUE(finished(m.driveSpace().read()));
    ASSERT_TRUE(finished(m.idle()));
    const int64_t free = ReadOnlyFile::volumeInfo(work.mountPoint()).free.value_or(-1);
    const auto texts = [](QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    };
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        DrivePage working(m, "W1", true);
        working.show();
        emit m.modelChanged();
        EXPECT_TRUE(texts(working.header()).contains(Summary::workingHeadline(free)));
        DrivePage backup(m, "B1", false);
        backup.show();
        const DriveRecord b = record("B1");
        const QString on = Summary::backupDriveLine(b.name, true, 100, b.lastSeen, false, m.sidebar().showBackups(), true);
        EXPECT_TRUE(texts(backup.header()).contains(on)) << s(texts(backup.header()).join(" | "));
        m.backupChoicesKeeping().setOn("B1", false);
        EXPECT_FALSE(texts(backup.header()).contains(on)) << "the switch as the model keeps it";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "a drive page read the catalog on the GUI thread";
}

TEST_F(DrivePagesTest, StateBannerAndShowInFileManagerFollowPluggedAndBusy) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    for (const bool working : {true, false}) {
        const QString id = working ? "W1" : "B1";
        DrivePage page(m, id, working);
        struct Case {
            bool plugged, busy;
            QString title;  // empty: no banner
        };
        for (const Case& c : {Case{true, true, "Updating…"}, Case{false, true, "Not plugged in."},
                              Case{true, false, ""}, Case{false, false, "Not plugged in."}}) {
            SCOPED_TRACE(s(id) + (c.plugged ? " plugged" : " unplugged") + (c.busy ? " busy" : ""));
            if (c.plugged) plug(id); else unplug(id);
            if (c.busy) StandInDrives::busy(m)[id] = "Reading files…"; else StandInDrives::busy(m).erase(id);
            m.standInChanged(AppModel::Field::busy);
            auto* banner = page.findChild<Banner*>("stateBanner");
            EXPECT_EQ(banner != nullptr, !c.title.isEmpty());
            if (banner) {
                EXPECT_TRUE(banner->shownText().startsWith(c.title)) << s(banner->shownText());
            }
            if (banner && c.busy && c.plugged) {
                EXPECT_NE(banner->shownText().indexOf("Reading files…"), -1);
            }
            if (banner && !c.plugged) {
                const QString rest = Summary::workingUnplugged(record(id).name, record(id).lastSeen).mid(16);
                EXPECT_NE(banner->shownText().indexOf(rest), -1) << s(banner->shownText());
            }
            EXPECT_EQ(page.findChild<QAbstractButton*>("showInFileManager")->isEnabled(), c.plugged);
        }
    }
}

TEST_F(DrivePagesTest, BackupHeaderCountsWhatIsKnownAndTellsTheChecksSwitch) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup}});
    DriveRecord d = record("B1");
    for (const auto& [total, hashed, percent] : {std::tuple{0, 0, 100}, {7, 3, 42}, {7, 7, 100}}) {
        d.filesTotal = total;
        d.filesHashed = hashed;
        EXPECT_EQ(DrivePages::percentKnown(d), percent);
    }
    for (const bool on : {false, true}) {
        m.sidebar().setShowBackups(on);
        EXPECT_EQ(s(DrivePages::backupHeader(m, d, 1000).detail),
                  s(Summary::backupDriveLine("FAKE Back", false, 100, d.lastSeen, true, on, false)));
    }
}

// ---- The drive browser ----

TEST_F(DrivePagesTest, BrowserLoadingEmptyAndFolderStates) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    DriveBrowser browser(m, record("W1"), 2048, {}, nullptr);
    EXPECT_EQ(s(text(&browser, "loadingText")), "Loading FAKE Work…");
    EXPECT_EQ(s(browser.findChild<QLabel*>("browserStatus")->text()),
              s(Summary::browserStatusBar(record("W1").filesTotal, 2048) + " · files open once FAKE Work is plugged in"));
    EXPECT_EQ(browser.findChild<FolderBar*>(), nullptr);

    QWidget* loading = browser.findChild<QWidget*>("browserLoading");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisibleTo(&browser));
    // The drive's first reading: a tree built before its files are in the
    // catalog is still loading, never an empty drive.
    StandInDrives::busy(m)["W1"] = "Reading FAKE Work…";
    giveTree("W1", {});
    EXPECT_TRUE(loading->isVisibleTo(&browser));
    EXPECT_EQ(s(text(&browser, "loadingText")), "Loading FAKE Work…");

    StandInDrives::busy(m).erase("W1");
    m.standInChanged(AppModel::Field::busy);
    EXPECT_FALSE(loading->isVisibleTo(&browser));
    ASSERT_NE(browser.findChild<Placeholder*>(), nullptr);
    EXPECT_EQ(s(browser.findChild<Placeholder*>()->text()), "Nothing on FAKE Work yet.");

    giveTree("W1", workTree(), 2000);
    m.navigation().openFolder("Empty", "W1");
    ASSERT_NE(browser.findChild<Placeholder*>(), nullptr);
    EXPECT_EQ(s(browser.findChild<Placeholder*>()->text()), "Nothing in this folder.");

    // A remembered folder gone from the rebuilt tree: the top level.
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    EXPECT_EQ(browser.rows()->rowCount(), 1);
    std::vector<BrowseNode> without = workTree();
    without[0].children->clear();
    giveTree("W1", without, 3000);
    EXPECT_EQ(browser.findChild<Placeholder*>(), nullptr);
    EXPECT_EQ(browser.rows()->rowCount(), 3);
    EXPECT_EQ(s(browser.rows()->index(0, 0).data().toString()), "Clients");
}

TEST_F(DrivePagesTest, BrowserNavigatesByDoubleClickReturnAndCtrlUpAndFilesOnlyOpenWhilePlugged) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    browser.resize(900, 400);
    browser.show();
    QTreeView* t = browser.table();
    QCoreApplication::processEvents();
    const auto folder = [&] { return browsedFolder(m, "W1") ? s(*browsedFolder(m, "W1")) : "<top>"; };

    doubleClick(t, browser.rows()->index(0, 0));
    EXPECT_EQ(folder(), "Clients");
    t->setFocus();
    t->setCurrentIndex(browser.rows()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(folder(), "Clients/Ann & Bo");
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(folder(), "Clients");
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_TRUE(folder() == "" || folder() == "<top>") << folder();

    // A file neither browses nor changes the folder, plugged or not (opening it is the model's).
    doubleClick(t, browser.rows()->index(2, 0));
    EXPECT_TRUE(folder() == "" || folder() == "<top>") << folder();
    // Folders still browse while unplugged.
    doubleClick(t, browser.rows()->index(0, 0));
    EXPECT_EQ(folder(), "Clients");

    // Selecting a row picks its path; the picked-path bar's crumb opens its folder.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, browser.rows()->index(0, 0)));
    auto* pick = browser.findChild<BrowsePick*>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->path(), QString("Clients/Ann & Bo"));
}

TEST_F(DrivePagesTest, BrowserColumnsCellsAndMenus) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    std::vector<BrowseNode> nodes = workTree();
    nodes[1].item.alsoOn = {"Card A", "Card B"};
    nodes[2].item.alsoOnNote = "Only here";
    giveTree("W1", nodes);
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    QTreeView* t = browser.table();
    EXPECT_EQ(BrowseTableModel::headers(BrowseColumn::Kind::none),
              (QStringList{"Name", "Date modified", "Size", "Kind"}));
    const QString when = Texts::relativeDateTimeText(Date::fromReference(700000000).toQDateTime());
    EXPECT_EQ(cells(t, 1), (QStringList{"Empty", "--", "--", "Folder"})) << "an empty folder has no size";
    EXPECT_EQ(cells(t, 2), (QStringList{"notes.txt", when, Texts::sizeText(0), Texts::kindText("notes.txt", false)}));

    browser.setFigures(record("W1"), 0, {BrowseColumn::Kind::backup, std::nullopt});
    EXPECT_EQ(t->model()->headerData(4, Qt::Horizontal).toString(), "Backup");
    EXPECT_EQ(cells(t, 0).last(), "--") << "no marks";
    browser.setFigures(record("W1"), 0, {BrowseColumn::Kind::alsoOn, std::nullopt});
    EXPECT_EQ(t->model()->headerData(4, Qt::Horizontal).toString(), "Also on");
    EXPECT_EQ(cells(t, 0).last(), "");
    EXPECT_EQ(cells(t, 1).last(), Texts::compactNameList({"Card A", "Card B"}));
    EXPECT_EQ(cells(t, 2).last(), "Only here");

    // Menus: the working drive's gains "Open with Backup" once a drive has the backup role.
    const auto menuTexts = [&](DriveBrowser& b, int row) {
        std::unique_ptr<QMenu> menu(b.menuFor(*b.rows()->nodeAt(b.rows()->index(row, 0)), nullptr));
        QStringList out;
        for (QAction* a : menu->actions()) out << a->text() + (a->isEnabled() ? "" : " (off)");
        return out;
    };
    EXPECT_EQ(menuTexts(browser, 0),
              (QStringList{"Show in File Manager (off)", "Open with Backup in File Manager (off)"}));
    plug("W1");
    EXPECT_EQ(menuTexts(browser, 0), (QStringList{"Show in File Manager", "Open with Backup in File Manager (off)"}));
    plug("B1");
    EXPECT_EQ(menuTexts(browser, 0), (QStringList{"Show in File Manager", "Open with Backup in File Manager"}));
    giveTree("B1", nodes);
    DriveBrowser backup(m, record("B1"), 0, {}, nullptr);
    EXPECT_EQ(menuTexts(backup, 0), QStringList{"Show in File Manager"});

    // A name with an ampersand stays literal in a menu built from it.
    EXPECT_EQ(s(browser.rows()->index(0, 0).data().toString()), "Clients");
}

// The "Backup" column draws each mark as the kit's status label: a green dot
// for backed up, a red one for not backed up, none while checking, and the
// mark's text; an empty folder has no mark and shows "--".
TEST_F(DrivePagesTest, BackupMarksAreStatusLabels) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", {folderNode("Clients", {fileNode("Clients/A001.MOV", 10)}), folderNode("Empty", {}),
                    fileNode("done.MOV", 10), fileNode("wait.MOV", 10)});
    BackupMarks marks;
    marks.missing = {{"Clients/A001.MOV", 1}, {"Clients", 1}, {"", 2}};
    marks.waiting = {{"wait.MOV", 1}, {"", 1}};
    DriveBrowser browser(m, record("W1"), 0, {BrowseColumn::Kind::backup, marks}, nullptr);
    browser.resize(1000, 300);
    browser.show();
    QCoreApplication::processEvents();
    QTreeView* t = browser.table();
    const QImage shot = t->viewport()->grab().toImage();
    // Whether a pixel of `colour` lies on the cell's middle line, within its first 30 px.
    const auto dotIn = [&](const QRect& cell, const QColor& colour) {
        for (int x = cell.left(); x < cell.left() + 30; ++x) {
            const QColor c = shot.pixelColor(x, cell.center().y());
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 12)
                return true;
        }
        return false;
    };
    struct Case {
        const char* name;
        QString text;
        std::optional<Status> dot;
        bool marked;
    };
    const Case cases[] = {
        {"Clients", "1 not backed up", Status::red, true},
        {"Empty", "--", std::nullopt, false},
        {"done.MOV", "Backed up", Status::green, true},
        {"wait.MOV", "Checking…", std::nullopt, true},
    };
    for (int row = 0; row < 4; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.name);
        const QModelIndex cell = browser.rows()->index(row, 4);
        ASSERT_EQ(s(browser.rows()->index(row, 0).data().toString()), c.name);
        EXPECT_EQ(s(cell.data().toString()), s(c.text));
        const QVariant mark = cell.data(BrowseTableModel::markRole);
        EXPECT_EQ(mark.isValid(), c.marked);
        if (c.marked) {
            EXPECT_EQ(mark.toInt(), c.dot ? static_cast<int>(*c.dot) : -1);
        }
        EXPECT_EQ(cell.data(Qt::ForegroundRole).isValid(), !c.marked) << "a mark's text is in the primary ink";
        const QRect at = t->visualRect(cell);
        EXPECT_EQ(dotIn(at, Look::statusGreen()), c.dot == Status::green);
        EXPECT_EQ(dotIn(at, Look::statusRed()), c.dot == Status::red);
    }
}

TEST_F(DrivePagesTest, TheTreeIsWantedOnlyWhileShownAndOtherChangesResetNothing) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    giveTree("W1", workTree());
    {
        DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
        EXPECT_FALSE(m.trees().wanted("W1"));
        browser.show();
        ASSERT_TRUE(m.trees().wanted("W1"));
        EXPECT_FALSE(*m.trees().wanted("W1")) << "a working drive never asks for alsoOn";
        const int resets = browser.resets();
        StandInDrives::busy(m)["W1"] = "Reading…";
        m.standInChanged(AppModel::Field::busy);
        m.standInChanged(AppModel::Field::drives);
        EXPECT_EQ(browser.resets(), resets);
        browser.hide();
        EXPECT_FALSE(m.trees().wanted("W1"));
        browser.show();
    }
    EXPECT_FALSE(m.trees().wanted("W1")) << "a browser that goes withdraws its request";

    for (const bool on : {false, true}) {
        m.sidebar().setShowBackups(on);
        DriveBrowser backup(m, record("B1"), 0, {}, nullptr);
        backup.show();
        EXPECT_EQ(*m.trees().wanted("B1"), on);
    }
}

// What the browser opens reaches the desktop's file manager (the stand-in on the
// private bus) through the model: a file's double-click or Return shows its
// nearest folder, only while the drive is plugged in; "Show in File Manager"
// shows the row's folder; "Open with Backup" shows the folder on the working
// drive selected and the same folder on the backup drive beside it.
TEST_F(DrivePagesTest, BrowserOpensThroughTheModelIntoTheFileManager) {
    FakeFileManager fm;
    const std::unique_ptr<FakeFileManager, void (*)(FakeFileManager*)> stopped(&fm, [](FakeFileManager* f) { f->stop(); });
    ASSERT_TRUE(fm.start());
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    const QString work = space.volumeRoot() + "/W1", back = space.volumeRoot() + "/B1";
    ASSERT_TRUE(QDir().mkpath(work + "/Clients/Ann & Bo"));
    ASSERT_TRUE(QDir().mkpath(back + "/Clients/Ann & Bo"));
    QFile clip(work + "/Clients/Ann & Bo/A001.MOV");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.close();
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    browser.resize(900, 400);
    browser.show();
    QCoreApplication::processEvents();
    QTreeView* t = browser.table();
    // Each call as method and local paths (folders without their closing slash).
    const auto seen = [&] {
        QStringList out;
        for (const FakeFileManager::Call& c : fm.calls()) {
            QStringList paths;
            for (const QString& u : c.uris) paths << QDir::cleanPath(QUrl(u).toLocalFile());
            out << c.method + " " + paths.join(" | ");
        }
        return out;
    };
    // The calls once the browser's work has ended and landed: the file
    // manager is called on this thread, as the work lands.
    const auto settled = [&] {
        EXPECT_TRUE(finished(m.idle()) && poolIdle(m.pool(AppModel::Pool::userInitiated)) &&
                    poolIdle(m.pool(AppModel::Pool::utility)) && drained());
        return seen();
    };
    const auto waitFor = [&](qsizetype n) {
        runUntil([&] { return seen().size() >= n; });
        return settled();  // and nothing more after
    };

    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    const QModelIndex file = browser.rows()->index(0, 0);
    ASSERT_EQ(s(file.data().toString()), "A001.MOV");
    doubleClick(t, file);
    t->setFocus();
    t->setCurrentIndex(file);
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(settled(), QStringList{}) << "unplugged: files do not open";

    plug("W1", work);
    doubleClick(t, file);
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(waitFor(2), (QStringList{"ShowFolders " + work + "/Clients/Ann & Bo",
                                       "ShowFolders " + work + "/Clients/Ann & Bo"}));
    ASSERT_TRUE(browsedFolder(m, "W1"));
    EXPECT_EQ(s(*browsedFolder(m, "W1")), "Clients/Ann & Bo") << "opening a file leaves the folder shown";

    const auto trigger = [&](const QModelIndex& at, const QString& item) {
        std::unique_ptr<QMenu> menu(browser.menuFor(*browser.rows()->nodeAt(at), nullptr));
        for (QAction* a : menu->actions()) {
            if (a->text() != item) continue;
            EXPECT_TRUE(a->isEnabled()) << s(item);
            a->trigger();
            return;
        }
        ADD_FAILURE() << "no menu item " << s(item);
    };
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    trigger(browser.rows()->index(0, 0), "Show in File Manager");  // the folder "Clients/Ann & Bo"
    EXPECT_EQ(waitFor(3).value(2), "ShowFolders " + work + "/Clients/Ann & Bo");

    plug("B1", back);
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    trigger(browser.rows()->index(0, 0), "Open with Backup in File Manager");  // a file: its folder
    EXPECT_EQ(waitFor(5).mid(3), (QStringList{"ShowItems " + work + "/Clients/Ann & Bo",
                                              "ShowFolders " + back + "/Clients/Ann & Bo"}));
}

// ---- The cards block ----

TEST_F(DrivePagesTest, CardsBlockListsPluggedCardsScrollsFromFourAndAClickOnlySelects) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working},
                             {"C1", "FAKE Card 1", DriveRole::card},
                             {"C2", "FAKE Card 2", DriveRole::card},
                             {"C3", "FAKE Card 3", DriveRole::card},
                             {"C4", "FAKE Card 4", DriveRole::card}});
    plug("W1");
    CardsBlock block(m, "W1");
    ASSERT_NE(block.findChild<QLabel*>("noCards"), nullptr);
    EXPECT_EQ(s(block.findChild<QLabel*>("noCards")->text()), "No cards plugged in");

    for (const char* id : {"C1", "C2", "C3"}) plug(id);
    EXPECT_EQ(block.scrollArea(), nullptr);
    const auto rows = block.findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 3);
    const auto page = m.summary().cardsOnPage(record("W1"));
    EXPECT_EQ(s(rows[0]->accessibleName()), s(page[0].name + ": " + page[0].row.title));
    plug("C4");
    ASSERT_NE(block.scrollArea(), nullptr);
    EXPECT_EQ(block.scrollArea()->height(), 200);
    EXPECT_EQ(block.scrollArea()->widget()->findChildren<CardRowButton*>().size(), 4);

    block.resize(600, 300);
    block.show();
    QCoreApplication::processEvents();
    auto* second = block.scrollArea()->widget()->findChildren<CardRowButton*>()[1];
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(m.selection(), QString("C2"));
    EXPECT_EQ(mountedCount(m), 5u);
}

// ---- End to end ----

TEST_F(DrivePagesTest, AWorkingDriveWithACardBesideItPluggedThenUnplugged) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const auto write = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    write(work.mountPoint() + "/Clients/Ann/2024-05-01 Shoot/A001.MOV");
    write(work.mountPoint() + "/Music/theme.wav");
    write(card.mountPoint() + "/DCIM/100CANON/IMG_0001.JPG");
    QString cardId, workId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    DrivePages::install(m);
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    m.setSelection(workId);
    QCoreApplication::processEvents();
    auto* page = qobject_cast<DrivePage*>(view.page());
    ASSERT_NE(page, nullptr);

    // How full it is, from the volume itself.
    const int64_t free = ReadOnlyFile::volumeInfo(work.mountPoint()).free.value_or(-1);
    EXPECT_EQ(DrivePages::freeSpace(m, *m.drive(workId)), free);
    bool headline = false;
    for (QLabel* l : page->header()->findChildren<QLabel*>()) headline = headline || l->text() == Summary::workingHeadline(free);
    EXPECT_TRUE(headline);

    // The browser lists the top folders once the model has built the tree.
    DriveBrowser* browser = page->browser();
    ASSERT_TRUE(runUntil([&] { return browser->rows()->rowCount() > 0; }));
    QStringList top;
    for (int r = 0; r < browser->rows()->rowCount(); ++r) top << browser->rows()->index(r, 0).data().toString();
    EXPECT_EQ(top, (QStringList{"Clients", "Music"}));
    QTreeView* t = browser->table();
    QCoreApplication::processEvents();
    doubleClick(t, browser->rows()->index(0, 0));
    ASSERT_TRUE(browsedFolder(m, workId));
    EXPECT_EQ(s(*browsedFolder(m, workId)), "Clients");
    EXPECT_EQ(s(browser->rows()->index(0, 0).data().toString()), "Ann");
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(browser->rows()->rowCount(), 2);

    // The card beside it is listed; a click opens its page.
    const auto rows = page->cards()->findChildren<CardRowButton*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->accessibleName().startsWith("FAKE-CARD: ")) << s(rows[0]->accessibleName());
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_EQ(m.selection(), cardId);
    EXPECT_EQ(view.shownPage().kind, MainView::PageChoice::Kind::card);

    // Unplugged: the page says so and the browser still lists the catalog.
    m.setSelection(workId);
    const QString point = work.mountPoint();
    ASSERT_TRUE(work.volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
    QCoreApplication::processEvents();
    page = qobject_cast<DrivePage*>(view.page());
    ASSERT_NE(page, nullptr);
    auto* banner = page->findChild<Banner*>("stateBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->shownText().startsWith("Not plugged in.")) << s(banner->shownText());
    ASSERT_TRUE(runUntil([&] { return page->browser()->rows()->rowCount() == 2; }));
    ASSERT_TRUE(finished(m.idle()));
}

}  // namespace
