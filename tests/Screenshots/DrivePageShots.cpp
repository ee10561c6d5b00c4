/*
 * Walks one main view through the states of its drive pages, saving a picture after the changes
 * that make up each state. Scene, model and view are shared by all the pictures, so a step starts
 * from whatever the step before it left behind. Data is written straight into the model through
 * StandInDrives, and a standInChanged call then names the field that was touched. W1, the working
 * drive, comes first and B1, the backup, last. Blocks that would mark later pictures put the model
 * back themselves, so moving or dropping a step can change the pictures after it.
 */
#include "DrivePageShots.h"
#include "MainScene.h"
#include "ShotChecks.h"
#include "ShotTrees.h"

#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QMenu>
#include <memory>

void drivePageStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    // C3, C4 and C5 start with false and get their mounts further down, where the picture with
    // many cards needs all five at once.
    MainScene scene({{"W1", "Studio SSD", DriveRole::working, true},
                 {"B1", "Backup One", DriveRole::backup, true, 1200},
                 {"C1", "A001 Sony", DriveRole::card, true},
                 {"C2", "B002 Canon", DriveRole::card, true},
                 {"C3", "C003 Sony", DriveRole::card, false},
                 {"C4", "D004 Canon", DriveRole::card, false},
                 {"C5", "E005 Sony", DriveRole::card, false}});
    AppModel& m = scene.m();
    // The records are changed in place through the reference, which is why the drives field is
    // announced once after the loop.
    for (DriveRecord& d : StandInDrives::records(m)) {
        d.capacity = 2'000'000'000'000;
        d.free = 740'000'000'000;
        d.filesTotal = 1200;
        // The backup drive stands at 500 of 1200 files hashed, about 42 percent, while the other
        // drives have hashed all 1200.
        d.filesHashed = d.role == DriveRole::backup ? 500 : 1200;
    }
    m.standInChanged(AppModel::Field::drives);
    setCheck(m, "C1", cameras("C1", {"Sony FX3"}));
    setCheck(m, "C2", coloured("C2", Status::green));
    m.setSelection(QString("W1"));
    MainView view(m);
    view.resize(1000, 700);
    view.show();
    save(view, "drive-working-loading" + suffix);
    // Its first reading: the tree built so far is empty, and that is still loading.
    StandInDrives::busy(m)["W1"] = "Reading Studio SSD…";
    giveTree(m, "W1", {});
    save(view, "drive-working-loading-first-read" + suffix);
    // The busy text goes before the full tree arrives, so the plugged-in picture isn't taken with
    // a reading still under way.
    StandInDrives::busy(m).erase("W1");
    m.standInChanged(AppModel::Field::busy);
    giveTree(m, "W1", studioTree());
    save(view, "drive-working-plugged" + suffix);
    m.navigation().openFolder("Clients/Ann & Bo/2024-05-01 Wedding", "W1");
    save(view, "drive-browser-folder" + suffix);
    m.navigation().openFolder("Assets", "W1");
    save(view, "drive-browser-empty-folder" + suffix);
    m.navigation().openFolder("", "W1");
    // Backup checks on, with a result: the "Backup" column's marks.
    {
        Check2Result::Backup back;
        back.name = "Backup One";
        back.uuid = "B1";
        // Both counts are 1200, so in this result the backup is fully fingerprinted, although the
        // drive record above stops at 500.
        back.filesTotal = back.filesFingerprinted = 1200;
        Check2Result::Project red;
        red.path = red.name = "Clients/Ann & Bo";
        red.status = Status::red;
        // The same file is counted in the marks below; the result and the marks are separate data
        // and have to be kept in step by hand.
        red.notBackedUp = {"Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV"};
        Check2Result result;
        result.working = "Studio SSD";
        result.workingUUID = "W1";
        result.checkedAt = m.now();
        result.backups = {back};
        result.projects = {red};
        StandInDrives::check2(m)["W1"] = result;
        BackupMarks marks;
        // Counts are rolled up by hand: the one missing file gives 1 in its own entry and 1 again
        // in the folders above it, such as "Clients/Ann & Bo" and "Clients". A second missing file
        // there would have to raise those too.
        marks.missing = {{"Clients/Ann & Bo/2024-05-01 Wedding/A002.MOV", 1},
                         {"Clients/Ann & Bo/2024-05-01 Wedding", 1},
                         {"Clients/Ann & Bo", 1},
                         {"Clients", 1},
                         {"", 1}};
        marks.waiting = {{"Music/theme.wav", 1}, {"Music", 1}};
        // The folder name holds a literal "<b>", so a label that took it for rich text would show
        // up in the picture.
        marks.on = {{"Clients/Northwind <b>Co", {"Backup One"}}};
        StandInDrives::backupMarks(m)["W1"] = marks;
        m.sidebar().setShowBackups(true);
        m.standInChanged(AppModel::Field::check2);
        m.standInChanged(AppModel::Field::backupMarks);
        save(view, "drive-working-backup-marks" + suffix);
        m.navigation().openFolder("Clients", "W1");
        save(view, "drive-browser-backup-marks-folder" + suffix);
        // A folder's row menu: the back-up item names the folder as it is written.
        for (DrivePage* page : view.findChildren<DrivePage*>()) {
            // The tree stays in a named vector because the lookup hands back a pointer, which is
            // still used when the menu is built.
            const std::vector<BrowseNode> nodes = studioTree();
            const BrowseNode* node = BrowseNodes::node(nodes, "Clients/Ann & Bo");
            // findChildren returns hidden pages too, so those are passed over and the menu comes
            // from a page that is on show.
            if (!page->isVisible() || !node) continue;
            // The unique_ptr owns the menu and deletes it at the end of the turn. It isn't popped
            // up, so adjustSize has to fit it to its items before it is saved.
            std::unique_ptr<QMenu> menu(page->browser()->menuFor(*node, nullptr));
            menu->adjustSize();
            save(*menu, "drive-browser-row-menu" + suffix);
        }
        m.navigation().openFolder("", "W1");
        // Takes the result, the marks and the setting back out and announces both fields, so the
        // pictures below show the drive without backup marks.
        StandInDrives::check2(m).erase("W1");
        StandInDrives::backupMarks(m).erase("W1");
        m.sidebar().setShowBackups(false);
        m.standInChanged(AppModel::Field::check2);
        m.standInChanged(AppModel::Field::backupMarks);
    }
    for (const char* id : {"C3", "C4", "C5"}) StandInDrives::mounts(m)[id] = QString("/media/") + id;
    StandInDrives::busy(m)["W1"] = "Reading files…";
    m.standInChanged(AppModel::Field::mounts);
    save(view, "drive-working-many-cards-busy" + suffix);
    for (const char* id : {"C1", "C2", "C3", "C4", "C5", "W1"}) StandInDrives::mounts(m).erase(id);
    m.standInChanged(AppModel::Field::mounts);
    save(view, "drive-working-unplugged" + suffix);
    // Plugged in beside a clone of it: listed as plugged in, its page says why nothing goes to it.
    StandInDrives::mounts(m)["W1"] = "/media/Studio SSD";
    StandInDrives::twins(m).insert("W1");
    m.standInChanged(AppModel::Field::mounts);
    save(view, "drive-working-beside-its-clone" + suffix);
    StandInDrives::twins(m).clear();
    StandInDrives::mounts(m).erase("W1");
    m.standInChanged(AppModel::Field::mounts);

    m.setSelection(QString("B1"));
    giveTree(m, "B1", {});
    save(view, "drive-backup-plugged-empty" + suffix);
    StandInDrives::mounts(m).erase("B1");
    m.standInChanged(AppModel::Field::mounts);
    // The tree is given after the mount is gone, so this picture has an unplugged backup whose
    // files are still known.
    giveTree(m, "B1", studioTree());
    m.sidebar().setShowBackups(true);
    save(view, "drive-backup-unplugged" + suffix);
}
