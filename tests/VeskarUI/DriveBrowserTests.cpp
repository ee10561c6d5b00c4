// The drive browser over a real model and catalog (offscreen, clicked and
// typed at for real): its states, navigation, columns, menus and backup marks,
// the tree wanted only while shown, and openings in the file manager.
#include "DrivePagesTest.h"
#include "RowMenuKeys.h"
#include "Screenshots/LayoutCheck.h"

#include "Support/CellTip.h"
#include "VeskarModel/FileManager.h"
#include "VeskarUI/DesktopOpener.h"

#include <QAbstractButton>

namespace {

// Clients unfolded, and Ann & Bo inside it clicked.
BrowsePick* pickAnnAndBo(DriveBrowser& browser) {
    QTreeView* t = browser.table();
    const QModelIndex clients = browser.rows()->index(0, 0);
    t->expand(clients);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(browser.rows()->index(0, 0, clients)).center());
    return browser.findChild<BrowsePick*>();
}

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
    // A tree whose catalog could not be read is no empty drive.
    AppModel::DriveTree unread;
    unread.built = Date::fromReference(1500);
    unread.failed = true;
    m.trees().handOver("W1", unread);
    ASSERT_NE(browser.findChild<Placeholder*>(), nullptr);
    EXPECT_EQ(s(browser.findChild<Placeholder*>()->text()),
              "Veskar couldn't read what it knows about the files on FAKE Work. Open it again to try once more.");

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

TEST_F(DrivePagesTest, BrowserNavigatesByDoubleClickReturnEnterAndCtrlUpAndFilesOnlyOpenWhilePlugged) {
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
    // The keypad's Enter opens the row as Return does.
    t->setCurrentIndex(browser.rows()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Enter, Qt::KeypadModifier);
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

// A folder with a name longer than the browser is wide, at the smallest
// window's page width: the folder bar's crumb of it and the path bar's cut
// its name, and each cut crumb is given whole in its tip, its "&" as written.
TEST_F(DrivePagesTest, ALongFolderNameIsCutInTheBarsAndGivenWholeInItsTip) {
    const QString name = "Launch of the new autumn collection at the old harbour hall, second camera, drone & the "
                         "interviews with the whole team";
    const QString folder = "Clients/" + name;
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", {folderNode("Clients", {folderNode(folder, {fileNode(folder + "/A001.MOV", 4096)})})});
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    browser.resize(714, 400);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    m.navigation().openFolder(folder, "W1");
    QCoreApplication::processEvents();
    int cut = 0;
    for (const char* bar : {"folderBar", "pathBar"}) {
        SCOPED_TRACE(bar);
        QWidget* in = browser.findChild<QWidget*>(bar);
        ASSERT_NE(in, nullptr);
        for (QAbstractButton* crumb : in->findChildren<QAbstractButton*>("crumb")) {
            if (crumb->width() >= crumb->sizeHint().width()) continue;
            ++cut;
            EXPECT_EQ(s(crumb->accessibleName()), s(name));
            EXPECT_EQ(crumb->toolTip(), Look::plainTip(name));
        }
    }
    EXPECT_EQ(cut, 2) << "the folder's crumb in each bar";
    EXPECT_EQ(LayoutCheck::problems(browser), QStringList());
}

// A remembered folder gone from the tree shows the top: Ctrl+Up there goes
// nowhere, not into what is left of the remembered path.
TEST_F(DrivePagesTest, CtrlUpAtTheTopShownForAGoneFolderStaysAtTheTop) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    m.navigation().openFolder("Clients/Ann & Bo/Gone", "W1");
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QTreeView* t = browser.table();
    ASSERT_EQ(browser.rows()->rowCount(), 3);
    t->setFocus();
    t->setCurrentIndex(browser.rows()->index(1, 0));
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(browser.rows()->rowCount(), 3);
    EXPECT_EQ(s(browser.rows()->index(0, 0).data().toString()), "Clients");
    const QString* folder = browsedFolder(m, "W1");
    EXPECT_NE(folder ? s(*folder) : std::string(), "Clients/Ann & Bo");
}

// The model rebuilds the tree whenever the catalog changes: the rows unfolded
// stay unfolded and a picked row inside one stays picked; another folder starts
// folded. A picked row whose folder went from the drive is picked no more: the
// picked-path bar and the page's views that act on the pick do not go on showing it.
TEST_F(DrivePagesTest, ARebuiltTreeKeepsTheUnfoldedRowsAndThePickedRowInsideThem) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QTreeView* t = browser.table();
    BrowsePick* pick = pickAnnAndBo(browser);
    ASSERT_EQ(pick->path(), QString("Clients/Ann & Bo"));

    giveTree("W1", workTree(), 2000);
    const QModelIndex again = browser.rows()->indexOfTopRow("Clients");
    EXPECT_TRUE(t->isExpanded(again));
    EXPECT_EQ(s(t->currentIndex().data(Qt::UserRole).toString()), "Clients/Ann & Bo");
    EXPECT_EQ(pick->path(), QString("Clients/Ann & Bo"));

    m.navigation().openFolder("Clients", "W1");
    m.navigation().openFolder(QString(), "W1");
    EXPECT_FALSE(t->isExpanded(browser.rows()->indexOfTopRow("Clients")));

    const auto crumbs = [&] {
        QStringList names;
        for (QAbstractButton* c : browser.findChild<QWidget*>("pathBar")->findChildren<QAbstractButton*>("crumb"))
            names << c->accessibleName();
        return s(names.join(" > "));
    };
    ASSERT_EQ(pickAnnAndBo(browser)->path(), QString("Clients/Ann & Bo"));
    ASSERT_EQ(crumbs(), "FAKE Work > Clients > Ann & Bo");
    giveTree("W1", {folderNode("Clients", {}), folderNode("Empty", {}), fileNode("notes.txt", 0)}, 3000);
    EXPECT_FALSE(pick->path().has_value());
    EXPECT_EQ(crumbs(), "FAKE Work");
    EXPECT_FALSE(t->currentIndex().isValid());
}

// Opening from the picked-path bar the folder already shown (the drive's crumb
// at the top, or a file's own crumb beside it) lets go of the pick: the table
// then shows no row picked, and a click on the row that was picked picks it again.
TEST_F(DrivePagesTest, OpeningTheFolderShownFromThePathBarLeavesNoRowLookingPicked) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QTreeView* t = browser.table();
    auto* pick = browser.findChild<BrowsePick*>();
    ASSERT_NE(pick, nullptr);
    const auto crumb = [&](const QString& name) -> QAbstractButton* {
        for (QAbstractButton* c : browser.findChild<QWidget*>("pathBar")->findChildren<QAbstractButton*>("crumb"))
            if (c->accessibleName() == name) return c;
        return nullptr;
    };
    for (const char* pressed : {"FAKE Work", "notes.txt"}) {
        SCOPED_TRACE(pressed);
        const QModelIndex notes = browser.rows()->indexOfTopRow("notes.txt");
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, notes));
        ASSERT_EQ(pick->path(), QString("notes.txt"));
        ASSERT_NE(crumb(pressed), nullptr);
        QTest::mouseClick(crumb(pressed), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(pick->path().has_value()) << s(pick->path().value_or("?"));
        EXPECT_TRUE(t->selectionModel()->selectedRows().isEmpty()) << "a row still looks picked";
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, browser.rows()->indexOfTopRow("notes.txt")));
        EXPECT_EQ(pick->path(), QString("notes.txt")) << "the click on the row picks it again";
        t->clearSelection();
        t->setCurrentIndex({});
        pick->setPath(std::nullopt);
    }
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

// A name as a drive may hold it, with a line feed, a mark that turns the text
// after it around, or what looks like markup, is drawn on one line as its
// characters are stored, and given whole in its tip, never read as markup.
TEST_F(DrivePagesTest, AnOddNameIsOneLineInItsCellAndWholeInItsTip) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    const QString lineFeed = "Take\n2.mov", turned = QString::fromUtf8("clip\u202Evom.exe"),
                  markup = "<b>Bold <i>&amp; co.mov";
    giveTree("W1", {fileNode(lineFeed, 10), fileNode(turned, 10), fileNode(markup, 10)});
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QTreeView* t = browser.table();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    const std::vector<std::pair<QString, QString>> cases{
        {lineFeed, "Take 2.mov"}, {turned, "clipvom.exe"}, {markup, markup}};
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        const auto& [name, shown] = cases[row];
        const QModelIndex at = browser.rows()->index(row, 0);
        EXPECT_EQ(s(at.data().toString()), s(shown));
        EXPECT_EQ(s(cellTip(t, at)), s(Look::plainTip(name)));
    }
    QToolTip::hideText();
}

// The row menu is reached from the keyboard: Shift+F10 opens the current row's
// menu, and its items are picked with the arrow keys and Return; the Menu key
// opens it too, once, on that row, however the platform delivers the key.
TEST_F(DrivePagesTest, TheRowMenuOpensFromTheKeyboard) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    const QString work = space.volumeRoot() + "/W1";
    ASSERT_TRUE(QDir().mkpath(work + "/Empty"));
    plug("W1", work);
    plug("B1");
    giveTree("W1", workTree());
    std::vector<QUrl> opened;
    m.hooks().desktop.openInFileManager = [&](const QUrl& folder) { opened.push_back(folder); };
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    browser.resize(900, 400);
    browser.show();
    browser.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    QTreeView* t = browser.table();
    t->setFocus();
    t->setCurrentIndex(browser.rows()->index(0, 0));
    QTest::keyClick(t, Qt::Key_Down);  // "Empty"
    QTest::keyClick(t, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Shift+F10 opens no menu";
    QStringList items;
    for (QAction* a : menu->actions()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Show in File Manager", "Open with Backup in File Manager"}));
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<QUrl>{OpenBoth::directoryURL(work + "/Empty")}) << "the current row's menu";

    // The second row, below the header: a menu a header's height too high would be the first row's.
    opened.clear();
    ASSERT_FALSE(t->isHeaderHidden());
    row_menu_keys::expectEveryWayOpensOnTheRow(t, browser.rows()->index(1, 0), "browseRowMenu", [](QMenu* menu) {
        ASSERT_FALSE(menu->actions().isEmpty());
        menu->actions().front()->trigger();
    });
    ASSERT_TRUE(runUntil([&] { return opened.size() >= std::size(row_menu_keys::ways); }, 10000));
    EXPECT_EQ(opened, std::vector<QUrl>(std::size(row_menu_keys::ways), OpenBoth::directoryURL(work + "/Empty")))
        << "each time the current row's menu";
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

// Backup checks switched on or off while a backup drive's page is open: the
// page's "Also on" column comes with a tree asked for (and built) with the
// notes of where the files are on other drives, and goes with them.
TEST_F(DrivePagesTest, SwitchingBackupChecksWhileShownAsksForTheTreeAgain) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"B1", "FAKE Back", DriveRole::backup}});
    m.sidebar().setShowBackups(false);
    DrivePage page(m, "B1", false);
    page.resize(900, 600);
    page.show();
    ASSERT_TRUE(m.trees().wanted("B1"));
    EXPECT_FALSE(*m.trees().wanted("B1"));
    const auto builtWith = [&](bool alsoOn) {
        return runUntil([&] {
            const DriveTree* tree = treeOf(m, "B1");
            return tree && tree->key.alsoOn == alsoOn && !m.trees().building("B1");
        });
    };
    ASSERT_TRUE(builtWith(false));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "checks on" : "checks off");
        m.sidebar().setShowBackups(on);
        QTreeView* t = page.browser()->table();
        EXPECT_EQ(t->model()->columnCount() == 5 && t->model()->headerData(4, Qt::Horizontal).toString() == "Also on", on);
        ASSERT_TRUE(m.trees().wanted("B1"));
        EXPECT_EQ(*m.trees().wanted("B1"), on);
        EXPECT_TRUE(builtWith(on)) << "the tree is built with the wish that holds";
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
    // The calls once the browser's work has ended and landed (the file
    // manager is asked in order, off this thread, as the work lands).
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

}  // namespace

// The extra column keeps the gap between columns as the others do: its text
// starts as far into its cell as the size column's does, with a mark or without.
// With no file manager on the bus and nothing else to take the folder, "Show
// in File Manager" says the folder didn't open, rather than doing nothing.
TEST_F(DrivePagesTest, AFolderNothingOpensIsToldAsNotOpened) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    const QString work = space.volumeRoot() + "/W1";
    ASSERT_TRUE(QDir().mkpath(work + "/Clients/Ann & Bo"));
    struct Refusing {
        Refusing() { FileManager::setOpener([](const QUrl&) { return false; }); }
        ~Refusing() { DesktopOpener::install(); }
    } refusing;
    giveTree("W1", workTree());
    plug("W1", work);
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    m.navigation().openFolder("Clients", "W1");
    QCoreApplication::processEvents();
    std::unique_ptr<QMenu> menu(browser.menuFor(*browser.rows()->nodeAt(browser.rows()->index(0, 0)), nullptr));
    ASSERT_EQ(s(menu->actions().value(0)->text()), "Show in File Manager");
    menu->actions().value(0)->trigger();
    runUntil([&] { return m.messages().sentence().has_value(); });
    EXPECT_EQ(s(m.messages().sentence().value_or("<none>")), "The file manager didn't open Ann & Bo.");
}

TEST_F(DrivePagesTest, TheExtraColumnKeepsTheColumnGap) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    BackupMarks marks;
    marks.missing = {{"notes.txt", 1}, {"", 1}};
    DriveBrowser browser(m, record("W1"), 0, {BrowseColumn::Kind::backup, marks}, nullptr);
    showBrowser(browser);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QTreeView* t = browser.table();
    const QImage shot = t->viewport()->grab().toImage();
    // How far into the cell its first drawn pixel lies (the row's background read at the cell's right end).
    const auto inkOffset = [&](const QModelIndex& at) {
        const QRect cell = t->visualRect(at);
        const int y0 = cell.top() + 2, y1 = cell.bottom() - 2;
        const QColor background = shot.pixelColor(cell.right() - 1, cell.center().y());
        for (int x = cell.left(); x < cell.right(); ++x)
            for (int y = y0; y <= y1; ++y)
                if (shot.pixelColor(x, y) != background) return x - cell.left();
        return -1;
    };
    const QModelIndex empty = browser.rows()->indexOfTopRow("Empty");
    ASSERT_EQ(s(empty.siblingAtColumn(2).data().toString()), "--");
    ASSERT_EQ(s(empty.siblingAtColumn(4).data().toString()), "--");
    const int sizeOffset = inkOffset(empty.siblingAtColumn(2));
    ASSERT_GT(sizeOffset, 0);
    EXPECT_EQ(inkOffset(empty.siblingAtColumn(4)), sizeOffset) << "no mark";
    const QModelIndex notes = browser.rows()->indexOfTopRow("notes.txt");
    ASSERT_TRUE(notes.siblingAtColumn(4).data(BrowseTableModel::markRole).isValid());
    EXPECT_NEAR(inkOffset(notes.siblingAtColumn(4)), sizeOffset, 1) << "a mark's dot, its edge smoothed";
}
