// The working drive page's back-up button over real volumes, the model's real
// catalog, backup check and runner: what it says for each pick and state, the
// sheet it raises, and the one preview it prepares once its inputs settle.
#include "Application.h"
#include "BackupRunnerProbe.h"
#include "BackupScene.h"

#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPick.h"
#include "VeskarUI/Backups/BackUpButton.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Blocks.h"
#include "VeskarUI/MainWindow/Sidebar.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarCore/Copy/BackupTo.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using namespace BackupScene;

class BackUpButtons : public BackupDrives {
protected:
    void SetUp() override {
        ensureApplication();
        BackupDrives::SetUp();
        if (IsSkipped()) return;
        Catalog c(space.catalogPath());
        c.setSetting("backups.checks", QString("on"));
    }
    void TearDown() override {
        BackUpButton::warmUpSeconds = 1.0;
        BackupDrives::TearDown();
    }
    // The model with the working drive's tree built, as its page has it.
    AppModel& ready() {
        AppModel& m = checked();
        m.trees().want(workId, false);
        EXPECT_TRUE(runUntil([&] { return treeOf(m, workId); }, 30000));
        return m;
    }
};

// Label, folder and enabling over the pick and the state of the drives.
TEST_F(BackUpButtons, FaceFollowsThePickAndTheDrives) {
    AppModel& m = ready();
    const QString client = "2025/Client work";
    const struct {
        const char* name;
        std::optional<QString> pick;
        QString folder;
        QString label;
    } picks[] = {
        {"nothing picked", std::nullopt, "", "Back up to FAKE-VAULT\u2026"},
        {"a file deep in a project", wedding + "/Video/A001.MOV", wedding, "Back up \u201c31.05.25 Wedding\u201d to FAKE-VAULT\u2026"},
        {"a folder that is no project", client + "/Acme", client + "/Acme", "Back up \u201cAcme\u201d to FAKE-VAULT\u2026"},
        {"a file outside every project", client + "/notes.txt", client, "Back up \u201cClient work\u201d to FAKE-VAULT\u2026"},
        {"a file at the top", "notes.txt", "", "Back up to FAKE-VAULT\u2026"},
    };
    for (const auto& t : picks) {
        SCOPED_TRACE(t.name);
        const BackUpButton::Face f = BackUpButton::face(m, workId, t.pick);
        EXPECT_TRUE(f.shown);
        EXPECT_EQ(f.folder, t.folder);
        EXPECT_EQ(f.label, t.label);
        EXPECT_TRUE(f.enabled);
        EXPECT_EQ(f.target, vaultId);
        EXPECT_FALSE(f.preview) << "no place is stored for the backup drive yet";
    }

    // Without the tree a picked folder counts as a file: its project, else its parent.
    const AppModel::DriveTree tree = *treeOf(m, workId);
    m.trees().handOver(workId, std::nullopt);
    EXPECT_EQ(BackUpButton::face(m, workId, client + "/Acme").folder, client);
    EXPECT_EQ(BackUpButton::face(m, workId, wedding + "/Video").folder, wedding);
    m.trees().handOver(workId, tree);

    // With a place stored, the preview asks for the missing projects.
    placeInside("Backups");
    const BackUpButton::Face all = BackUpButton::face(m, workId, std::nullopt);
    ASSERT_TRUE(all.preview);
    EXPECT_EQ(all.preview->folders.size(), static_cast<qsizetype>(BackupPick::toBackUp(m, workId, "", m.drive(vaultId)).size()));
    EXPECT_TRUE(all.preview->folders.contains(wedding));
    EXPECT_EQ(all.preview->projects.size(), static_cast<qsizetype>((*check2Of(m, workId)).projects.size()));

    // A backup running to the drive: the same label, disabled, no preview.
    BackupRunnerProbe::progress(m.backupRunner())[vaultId] = {};
    const BackUpButton::Face running = BackUpButton::face(m, workId, std::nullopt);
    EXPECT_EQ(running.label, all.label);
    EXPECT_FALSE(running.enabled);
    EXPECT_FALSE(running.preview);
    BackupRunnerProbe::progress(m.backupRunner()).clear();

    // Every missing file only waiting for confirmation, then nothing missing at all.
    Check2Result check = *check2Of(m, workId);
    for (Check2Result::Project& p : check.projects) {
        if (p.path == wedding) p.notConfirmed = p.notBackedUp;
    }
    StandInDrives::check2(m)[workId] = check;
    const BackUpButton::Face checking = BackUpButton::face(m, workId, wedding);
    EXPECT_EQ(checking.label, "Checking backups\u2026");
    EXPECT_FALSE(checking.enabled);
    for (Check2Result::Project& p : check.projects) {
        if (p.path == wedding) p.backedUpTo.push_back("FAKE-VAULT");
    }
    StandInDrives::check2(m)[workId] = check;
    const BackUpButton::Face on = BackUpButton::face(m, workId, wedding);
    EXPECT_EQ(on.label, "On FAKE-VAULT");
    EXPECT_FALSE(on.enabled);
    EXPECT_FALSE(on.preview);

    // No check result yet: nothing counts as missing, and nothing is said to be on the drive.
    const Check2Result kept = check;
    StandInDrives::check2(m).erase(workId);
    EXPECT_EQ(BackUpButton::face(m, workId, std::nullopt).label, "Checking backups\u2026");
    EXPECT_FALSE(BackUpButton::face(m, workId, std::nullopt).enabled);
    StandInDrives::check2(m)[workId] = kept;

    // Hidden with backup checks off, or with no backup drive plugged in.
    m.sidebar().setShowBackups(false);
    EXPECT_FALSE(BackUpButton::face(m, workId, std::nullopt).shown);
    m.sidebar().setShowBackups(true);
    const QString vaultMount = StandInDrives::mounts(m).at(vaultId);
    StandInDrives::mounts(m).erase(vaultId);
    EXPECT_FALSE(BackUpButton::face(m, workId, std::nullopt).shown);
    StandInDrives::mounts(m)[vaultId] = vaultMount;
    EXPECT_TRUE(BackUpButton::face(m, workId, std::nullopt).shown);
}

// Two nameless backup drives, each mounted once at a folder named "NO NAME",
// are shown by that one name: the button and the row menu name the drive so,
// and the check's word on "NO NAME" counts for the drive backed up to only
// when the check read it and no other drive of that name.
TEST_F(BackUpButtons, NamelessBackupDrivesAreShownByTheirFolderAndToldApartByTheirIds) {
    AppModel& m = ready();
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid != vaultId) continue;
        d.name.clear();
        d.lastMount = "/media/someone/NO NAME";
    }
    ASSERT_EQ(m.drive(vaultId)->name, "");
    EXPECT_EQ(BackUpButton::face(m, workId, std::nullopt).label, "Back up to NO NAME\u2026");
    EXPECT_EQ(BackUpButton::face(m, workId, wedding).label, "Back up \u201c31.05.25 Wedding\u201d to NO NAME\u2026");
    DrivePage page(m, workId, true);
    const BrowseNode* node = BrowseNodes::node(treeOf(m, workId)->nodes, "2025");
    ASSERT_NE(node, nullptr);
    std::unique_ptr<QMenu> menu(page.browser()->menuFor(*node, nullptr));
    QAction* item = menu->findChild<QAction*>("backUp");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Back up \u201c2025\u201d to NO NAME\u2026");

    // Every project on the other nameless drive, the only one the check read.
    Check2Result check = *check2Of(m, workId);
    check.backups = {{.name = "NO NAME", .uuid = "OTHER-NO-NAME-UUID"}};
    for (Check2Result::Project& p : check.projects) {
        p.status = Status::green;
        p.newFiles = p.changedFiles = p.unconfirmed = 0;
        p.why.reset();
        p.notBackedUp.clear();
        p.notConfirmed.clear();
        p.backedUpTo = p.partlyOn = QStringList{"NO NAME"};
    }
    const struct {
        const char* name;
        std::vector<Check2Result::Backup> read;
        QString label;
    } cases[] = {
        {"only the other read", check.backups, "Checking backups\u2026"},
        {"both read", {check.backups[0], {.name = "NO NAME", .uuid = vaultId}}, "Backed up"},
        {"only this one read", {{.name = "NO NAME", .uuid = vaultId}}, "On NO NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        check.backups = c.read;
        StandInDrives::check2(m)[workId] = check;
        const BackUpButton::Face f = BackUpButton::face(m, workId, std::nullopt);
        EXPECT_EQ(f.label, c.label);
        EXPECT_FALSE(f.enabled);
        EXPECT_EQ(BackupPick::allOn(m, workId, "", *m.drive(vaultId)), c.label == "On NO NAME");
    }
}

// On the page: the button follows the browser's pick, a click or Return raises
// the back-up sheet for the folder it names, and the preview is asked for once
// the pick has settled, never while a backup runs.
TEST_F(BackUpButtons, OnThePageItRaisesTheSheetAndWarmsThePreviewOnce) {
    placeInside("Backups");
    AppModel& m = ready();
    BackUpButton::warmUpSeconds = 3600;  // the test runs the warm-up out itself
    DrivePage page(m, workId, true);
    page.resize(900, 600);
    page.show();
    BackUpButton* button = page.backUp();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->button()->text(), "Back up to FAKE-VAULT\u2026");

    QTimer* warm = button->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(warm, nullptr);

    // Picks in quick succession: one preview, for the last.
    const int before = button->previewsAsked();
    page.pick()->setPath(launch + "/Video/B001.MOV");
    ASSERT_TRUE(drained());
    EXPECT_TRUE(warm->isActive()) << "the first pick waits for the warm-up";
    page.pick()->setPath(wedding + "/Video/A002.MOV");
    EXPECT_EQ(button->button()->text(), "Back up \u201c31.05.25 Wedding\u201d to FAKE-VAULT\u2026");
    EXPECT_EQ(button->previewsAsked(), before);
    ASSERT_TRUE(runOut(*warm));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(warm->isActive());
    EXPECT_EQ(button->previewsAsked(), before + 1);
    ASSERT_TRUE(button->shown().preview);
    const QString key = BackupAsks::of(m).preview().keyFor(*button->shown().preview);
    ASSERT_TRUE(runUntil([&] { return BackupAsks::of(m).preview().ready(key).has_value(); }, 30000))
        << "the plan is kept for the sheet";

    // A backup running to the drive: disabled, and no preview for a new pick.
    BackupRunnerProbe::progress(m.backupRunner())[vaultId] = {};
    BackupRunnerProbe::announce(m.backupRunner(), BackupRunner::Field::progress);
    EXPECT_FALSE(button->button()->isEnabled());
    page.pick()->setPath(portrait + "/Video/P002.MOV");
    ASSERT_TRUE(runOut(*warm) && drained());
    EXPECT_EQ(button->previewsAsked(), before + 1);
    BackupRunnerProbe::progress(m.backupRunner()).clear();
    BackupRunnerProbe::announce(m.backupRunner(), BackupRunner::Field::progress);
    EXPECT_TRUE(button->button()->isEnabled());

    // The click raises the sheet for the folder the button names.
    QTest::mouseClick(button->button(), Qt::LeftButton);
    ASSERT_TRUE(BackupAsks::of(m).backupAsk());
    EXPECT_EQ(BackupAsks::of(m).backupAsk()->folder, portrait);
    EXPECT_EQ(BackupAsks::of(m).backupAsk()->backup, vaultId);
    EXPECT_FALSE(BackupAsks::of(m).backupAsk()->askWhere);
    BackupAsks::of(m).setBackupAsk(std::nullopt);

    // Return on the page (away from the browser's table) is the button.
    page.pick()->setPath(std::nullopt);
    QTest::keyClick(&page, Qt::Key_Return);
    ASSERT_TRUE(BackupAsks::of(m).backupAsk());
    EXPECT_EQ(BackupAsks::of(m).backupAsk()->folder, "");
    BackupAsks::of(m).setBackupAsk(std::nullopt);

    // With the focus on another button (reached with Tab), Return presses that
    // button and raises no sheet.
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* show = page.findChild<QAbstractButton*>("showInFileManager");
    ASSERT_NE(show, nullptr);
    button->button()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != show; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), show);
    QSignalSpy pressed(show, &QAbstractButton::clicked);
    QTest::keyClick(show, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(BackupAsks::of(m).backupAsk());
    // Back on the back-up button, Return is that button again.
    button->button()->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(button->button(), Qt::Key_Return);
    EXPECT_TRUE(BackupAsks::of(m).backupAsk());
    EXPECT_EQ(pressed.count(), 1);
    BackupAsks::of(m).setBackupAsk(std::nullopt);

    // On a folder's row of the browser, the keypad's Enter opens the folder,
    // as Return does, and raises no sheet.
    QTreeView* table = page.browser()->table();
    ASSERT_TRUE(runUntil([&] { return page.browser()->rows()->rowCount() > 0; }));
    QModelIndex folder;
    for (int r = 0; r < page.browser()->rows()->rowCount() && !folder.isValid(); ++r) {
        const QModelIndex at = page.browser()->rows()->index(r, 0);
        if (page.browser()->rows()->nodeAt(at)->item.isFolder) folder = at;
    }
    ASSERT_TRUE(folder.isValid());
    const QString path = page.browser()->rows()->nodeAt(folder)->item.path;
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(folder);
    QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(BackupAsks::of(m).backupAsk());
    ASSERT_NE(browsedFolder(m, workId), nullptr);
    EXPECT_EQ(*browsedFolder(m, workId), path);
}

// The browser's row menu offers the backup the button would for that row.
TEST_F(BackUpButtons, RowMenuOffersTheSameBackup) {
    AppModel& m = ready();
    DrivePage page(m, workId, true);
    const std::vector<BrowseNode>& nodes = treeOf(m, workId)->nodes;
    const struct {
        QString path;
        QString text;
        bool enabled;
    } rows[] = {
        {wedding + "/Video/A001.MOV", "Back up “31.05.25 Wedding” to FAKE-VAULT…", true},
        {"2025", "Back up “2025” to FAKE-VAULT…", true},
    };
    for (const auto& t : rows) {
        SCOPED_TRACE(t.path.toStdString());
        const BrowseNode* node = BrowseNodes::node(nodes, t.path);
        ASSERT_NE(node, nullptr);
        std::unique_ptr<QMenu> menu(page.browser()->menuFor(*node, nullptr));
        QAction* item = menu->findChild<QAction*>("backUp");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), t.text);
        EXPECT_EQ(item->isEnabled(), t.enabled);
        item->trigger();
        ASSERT_TRUE(BackupAsks::of(m).backupAsk());
        EXPECT_EQ(BackupAsks::of(m).backupAsk()->folder, BackUpButton::face(m, workId, t.path).folder);
        BackupAsks::of(m).setBackupAsk(std::nullopt);
    }
    // With backup checks off the item is not there.
    m.sidebar().setShowBackups(false);
    std::unique_ptr<QMenu> menu(page.browser()->menuFor(*BrowseNodes::node(nodes, "2025"), nullptr));
    EXPECT_EQ(menu->findChild<QAction*>("backUp"), nullptr);
}

// A folder's name is the user's: in the row menu "Ann & Bo" keeps its "&"
// and gives the item no Alt key, and a tab in it starts no key column that
// would carry the end of the name away from the rest.
TEST_F(BackUpButtons, RowMenuNamesAFolderAsItIsWritten) {
    const QString folder = "2025/Client work/Ann & Bo\tCuts";
    writeSettled(work->mountPoint() + "/" + folder + "/notes.txt", bytes(1000, 40));
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    AppModel& m = ready();
    DrivePage page(m, workId, true);
    const BrowseNode* node = BrowseNodes::node(treeOf(m, workId)->nodes, folder);
    ASSERT_NE(node, nullptr);
    std::unique_ptr<QMenu> menu(page.browser()->menuFor(*node, nullptr));
    QAction* item = menu->findChild<QAction*>("backUp");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->iconText(), "Back up \u201cAnn & Bo Cuts\u201d to FAKE-VAULT\u2026") << "as Qt reads the item";
    EXPECT_FALSE(item->text().contains(u'\t')) << "the menu would show the name's end in the key column";
    EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty());
}

// A new backup drive with nothing on it: read once, it is a backup drive like
// any other, the button offers every project to it, and after that first
// backup it says the projects are on it.
class EmptyBackupDrive : public ModelFixture {
protected:
    void SetUp() override {
        ensureApplication();
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 32);
        // Room for the copies and the 100 MB a backup leaves free.
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-EMPTY", QString(), 160);
        if (!work->volume->ok()) GTEST_SKIP() << work->volume->skipReason().toStdString();
        if (!vault->volume->ok()) GTEST_SKIP() << vault->volume->skipReason().toStdString();
        for (int i = 1; i <= 2; ++i)
            writeSettled(work->mountPoint() + "/" + wedding + QString("/Video/A00%1.MOV").arg(i), bytes(150000 + i, i));
        Catalog c(space.catalogPath());
        c.setSetting("backups.checks", QString("on"));
        workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
        vaultId = catalogueVolume(c, vault->mountPoint(), DriveRole::backup).uuid;
        BackupTo::setPlace(vaultId, BackupTo::Place::sameFolders(), c);
        BackupTo::setOn(vaultId, true, c);
    }
    std::unique_ptr<MountedVolume> work, vault;
    QString workId, vaultId;
};

TEST_F(EmptyBackupDrive, TakesItsFirstBackupAndIsThenSaidToHoldIt) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(runUntil([&] {
        const Check2Result* c = check2Of(m, workId);
        return c && c->ready() && !m.backupCheck().running();
    }, 30000)) << "the empty drive counts as read";
    EXPECT_TRUE((*check2Of(m, workId)).unread.isEmpty());
    EXPECT_FALSE(driveRowFacts(m, *m.drive(vaultId)).notReadYet);

    const BackUpButton::Face before = BackUpButton::face(m, workId, std::nullopt);
    EXPECT_EQ(before.label, "Back up to FAKE-EMPTY\u2026");
    EXPECT_TRUE(before.enabled);
    ASSERT_TRUE(before.preview);
    ASSERT_FALSE(before.preview->folders.isEmpty());

    BackupRunner& r = m.backupRunner();
    const QUuid id = QUuid::createUuid();
    const QStringList folders = before.preview->folders;
    r.start(BackupRunner::Job{.id = id, .working = workId, .backup = vaultId,
                              .folders = std::vector<QString>(folders.begin(), folders.end()), .label = "31.05.25 Wedding"},
            true);
    ASSERT_TRUE(runUntil([&] {
        if (r.needsFolders().contains(id)) r.makeFolders(id);
        return r.jobs().empty() && !r.isRunning(vaultId);
    }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join('\n').toStdString();
    for (int i = 1; i <= 2; ++i) {
        const QString f = "/" + wedding + QString("/Video/A00%1.MOV").arg(i);
        QFile copy(vault->mountPoint() + f), original(work->mountPoint() + f);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly)) << f.toStdString();
        EXPECT_EQ(copy.readAll(), original.readAll()) << f.toStdString();
    }
    m.backupCheck().request();
    ASSERT_TRUE(runUntil([&] { return BackUpButton::face(m, workId, std::nullopt).label == "On FAKE-EMPTY"; }, 30000));
    EXPECT_FALSE(BackUpButton::face(m, workId, std::nullopt).enabled);
}

}  // namespace
