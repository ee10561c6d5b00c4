/*
 * Saves pictures of the backup views, each group of states over a model of its own built in a
 * temporary space. A group first fills a catalogue and closes it, then opens the model over it,
 * and sets by hand what no real drive supplies: mounts, check results, and the runner's jobs and
 * progress. After such writes the model or the runner announces a change, and the widget is then
 * saved. Only the settings pictures use a real mounted volume, and they are left out where it
 * can't be had.
 */
#include "BackupViewShots.h"
#include "ShotModel.h"

#include "BackupRunnerProbe.h"
#include "CardFixture.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarUI/Backups/BackUpButton.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Backups/BackupFolderSheet.h"
#include "VeskarUI/Backups/BackupSettings.h"
#include "VeskarUI/Backups/BackupSetupSheet.h"
#include "VeskarUI/Backups/CardBackupNote.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/MainWindow/Sidebar.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// A model over a catalogue filled by the caller. The space is declared before the model, so it is
// destroyed after it and the model never outlives the files it works on.
struct BackupViewModel {
    ModelSpace space;
    std::unique_ptr<AppModel> model;

    explicit BackupViewModel(const std::function<void(Catalog&)>& fill) {
        {
            // The inner block closes this catalogue before the model is built over the same space.
            Catalog c(space.catalogPath());
            fill(c);
        }
        model = shotModel(space);
    }
    AppModel& m() { return *model; }
};

// Catalogues a backup drive with its file counts, which stand for how far its fingerprinting has
// come: 2000 of 5000 is 40 percent, and 0 of 0 is a drive with nothing counted yet. The counts are
// set on the record after it is catalogued, so it has to be stored a second time.
DriveRecord backup(Catalog& c, const QString& id, const QString& name, int64_t total, int64_t hashed) {
    DriveRecord r = catalogueDrive(c, id, name, DriveRole::backup);
    r.filesTotal = total;
    r.filesHashed = hashed;
    c.upsertDrive(r);
    return r;
}

void setupSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    {
        // An empty catalogue gives the sheet no drive to list, which is its waiting state.
        BackupViewModel empty([](Catalog&) {});
        BackupSetupSheet sheet(empty.m(), nullptr);
        sheet.show();
        save(sheet, "backup-setup-waiting" + suffix);
    }
    BackupViewModel drives([](Catalog& c) {
        backup(c, "B1", "Vault HDD", 1000, 1000);
        backup(c, "B2", "Archive 4TB", 5000, 2000);
        backup(c, "B3", "Offsite SSD", 800, 320);
        backup(c, "B4", "New Drive", 0, 0);
    });
    AppModel& m = drives.m();
    // Of the four drives only B2 and B4 are mounted, so the sheet shows plugged-in and absent
    // drives together.
    StandInDrives::mounts(m)["B2"] = "/media/Archive 4TB";
    StandInDrives::mounts(m)["B4"] = "/media/New Drive";
    // 1.2 of 3 GB is 40 percent, the same share as the 2000 of 5000 files catalogued for this
    // drive.
    m.openDrive("B2").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{1'200'000'000, 3'000'000'000});
    StandInDrives::busy(m)["B4"] = "Reading New Drive";
    // Announced once, after the mounts and the busy note are both in place, and before the sheet
    // is built.
    m.standInChanged(AppModel::Field::mounts);
    BackupSetupSheet sheet(m, nullptr);
    sheet.show();
    save(sheet, "backup-setup-drives" + suffix);
}

// Makes a check result for one project, named by the last part of its path. The unconfirmed files
// are the first of the missing ones, so `unconfirmed` must not exceed `missing`, or the index runs
// past the list. With 2 and 2, A0.MOV and A1.MOV stand in both lists; with 3 and 0, three files
// are missing and none is unconfirmed.
Check2Result::Project project(const QString& path, int missing, int unconfirmed) {
    Check2Result::Project p;
    p.path = path;
    p.name = path.section(u'/', -1);
    for (int i = 0; i < missing; ++i) p.notBackedUp << path + QString("/Video/A%1.MOV").arg(i);
    for (int i = 0; i < unconfirmed; ++i) p.notConfirmed << p.notBackedUp[i];
    return p;
}

void drivePageBackupStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    BackupViewModel scene([](Catalog& c) {
        DriveRecord w = catalogueDrive(c, "W1", "Studio SSD", DriveRole::working);
        w.filesTotal = 1200;
        w.capacity = 2'000'000'000'000;
        c.upsertDrive(w);
        backup(c, "B1", "Vault HDD", 1000, 1000);
        backup(c, "B2", "Archive 4TB", 1000, 1000);
        c.setSetting("backups.checks", QString("on"));
    });
    AppModel& m = scene.m();
    StandInDrives::mounts(m)["W1"] = "/media/Studio SSD";
    StandInDrives::mounts(m)["B1"] = "/media/Vault HDD";
    m.standInChanged(AppModel::Field::mounts);
    // The model's own backup check of the empty catalogue first; the page's projects then stand in for it.
    finished(m.idle(), 30000);
    runUntil([&] { return !m.backupCheck().running(); }, 30000);
    Check2Result check;
    // The three projects differ in what the button has to say: files missing, files all still
    // unconfirmed, and a single file missing.
    check.projects = {project("2025/Clients/Acme & Co/31.05.25 Wedding", 3, 0),
                      project("2025/Clients/Acme & Co/01.06.25 Launch", 2, 2),
                      project("2025/Clients/Bo/02.06.25 Portrait", 1, 0)};
    // Checked against both backup drives, as the header says.
    check.backups = {{.name = "Vault HDD", .uuid = "B1", .pluggedIn = true, .filesTotal = 1000, .filesFingerprinted = 1000},
                     {.name = "Archive 4TB", .uuid = "B2", .filesTotal = 1000, .filesFingerprinted = 1000}};
    // Check results are kept by the working drive's id, the same id the page below is opened for.
    StandInDrives::check2(m)["W1"] = check;
    m.standInChanged(AppModel::Field::check2);
    DrivePage page(m, "W1", true);
    page.resize(1000, 420);
    page.show();
    save(page, "drive-backup-button-all" + suffix);
    // The picked file is not among those the check lists, which are A0.MOV to A2.MOV; what ties it
    // to the project is the folder it lies in.
    page.pick()->setPath(QString("2025/Clients/Acme & Co/31.05.25 Wedding/Video/A001.MOV"));
    save(page, "drive-backup-button-project" + suffix);
    page.pick()->setPath(QString("2025/Clients/Acme & Co/01.06.25 Launch/Video/A001.MOV"));
    save(page, "drive-backup-button-checking" + suffix);

    BackupRunner& r = m.backupRunner();
    BackupRunner::Job running;
    running.id = QUuid::createUuid();
    running.working = "W1";
    running.backup = "B1";
    running.label = "31.05.25 Wedding";
    // Copied from the running job, so it shares the working drive and B1, and needs its own id to
    // count as another job behind it. The third job goes to B2 instead, where it can wait for
    // folders while B1 is busy.
    BackupRunner::Job next = running;
    next.id = QUuid::createUuid();
    next.label = "02.06.25 Portrait";
    BackupRunner::Job waiting = running;
    waiting.id = QUuid::createUuid();
    waiting.backup = "B2";
    waiting.label = "Acme & Co";
    BackupRunnerProbe::jobs(r) = {running, next, waiting};
    BackupRunner::Progress p;
    p.label = running.label;
    p.file = 2;
    p.files = 3;
    p.bytesDone = 310'000'000;
    p.bytesTotal = 900'000'000;
    p.secondsLeft = 95;
    BackupRunnerProbe::progress(r)["B1"] = p;
    BackupRunnerProbe::needsFolders(r)[waiting.id] = {"2025", "2025/Clients"};
    // One announcement follows all three writes, so a view that redraws on it finds jobs, progress
    // and missing folders already agreeing.
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    save(page, "drive-backup-banners" + suffix);
    // The page is still open here, so the emptied runner is announced to it as well, and no
    // made-up job is left when the page and then the model are destroyed.
    BackupRunnerProbe::jobs(r).clear();
    BackupRunnerProbe::progress(r).clear();
    BackupRunnerProbe::needsFolders(r).clear();
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
}

void cardNoteStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    BackupViewModel scene([](Catalog&) {});
    using Case = BackupRunner::CardState::Case;
    QWidget host;
    host.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // These states are handed straight to the notes; the runner itself has no jobs. The second one
    // is running without file counts or a share, which is a job waiting its turn.
    const BackupRunner::CardState states[] = {
        {.kind = Case::running, .backup = "Vault HDD", .file = 2, .files = 5, .fraction = 0.42, .detail = "About 2 minutes left"},
        {.kind = Case::running, .backup = "Vault HDD", .detail = "Waiting its turn"},
        {.kind = Case::unplugged, .backup = "Vault HDD", .backupOpening = "Vault HDD"},
        {.kind = Case::needsFolders, .backup = "Vault HDD", .backupOpening = "Vault HDD", .folders = {"2025", "2025/Clients"}},
        {.kind = Case::done, .backups = {"Vault HDD", "Vault SSD"}},
    };
    for (const auto& s : states) {
        // The host owns the notes. It is declared after the scene, so the notes are gone before
        // the runner they were given.
        auto* note = new CardBackupNote(scene.m().backupRunner(), &host);
        note->present(s, "Studio SSD");
        column->addWidget(note);
    }
    // The height is asked for only now, when all the notes are in the column.
    host.resize(560, host.sizeHint().height());
    host.show();
    save(host, "card-backup-notes" + suffix);
}

void backupSettingsStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    ModelSpace space;
    MountedVolume vault(space.volumeRoot(), "Vault HDD");
    // Where the volume can't be mounted, the function ends without a picture.
    if (!vault.volume->ok()) return;
    for (const char* f : {"Backups/2024", "Backups/2025", "Archive"}) QDir().mkpath(vault.mountPoint() + "/" + f);
    write(vault.mountPoint() + "/Backups/2025/a.txt", "a");
    QString id;
    {
        Catalog c(space.catalogPath());
        // The id comes from the catalogued volume and isn't known beforehand, so it is kept
        // outside the block for the picker and the folder sheets below.
        id = catalogueVolume(c, vault.mountPoint(), DriveRole::backup).uuid;
        BackupTo::setOn(id, true, c);
        // The three drives cover three cases: a chosen folder, the same folders as the working
        // drive, and no place set at all.
        BackupTo::setPlace(id, BackupTo::Place::inside("Backups"), c);
        backup(c, "B2", "Archive 4TB", 5000, 5000);
        BackupTo::setPlace("B2", BackupTo::Place::sameFolders(), c);
        backup(c, "B3", "New Drive", 0, 0);
    }
    const std::unique_ptr<AppModel> model = shotModel(space);
    AppModel& m = *model;
    finished(m.idle(), 30000);
    QWidget host;
    host.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(20, 20, 20, 20);
    auto* page = new BackupSettings(m, &host);
    column->addWidget(page);
    host.resize(620, 420);
    host.show();
    save(host, "backup-settings" + suffix);
    QComboBox* picker = page->wherePicker(id);
    if (!picker) return;
    const int choose = picker->findData(QString("choose"));
    picker->setCurrentIndex(choose);
    // Qt sends `activated` only when a user picks an item, not when the index is set from code, so
    // it is sent by hand to open the folder sheet.
    emit picker->activated(choose);
    if (BackupFolderSheet* sheet = page->folderSheet()) {
        runUntil([&] { return !sheet->browser()->listing(); }, 20000);  // the drive's folders listed
        save(*sheet, "backup-settings-folder" + suffix);
        sheet->reject();
    }
    {
        // The folder stored for backups renamed on the drive since.
        BackupFolderSheet gone(m, id, "Backups/Gone", nullptr);
        gone.show();
        // The sheet lists the drive's folders in its own time; saved sooner, it could be caught
        // before it knows that the stored folder isn't there.
        runUntil([&] { return !gone.browser()->listing(); }, 20000);
        save(gone, "backup-settings-folder-gone" + suffix);
    }
    // A drive with a long name without spaces, not plugged in while its folders are browsed.
    BackupViewModel away([](Catalog& c) {
        backup(c, "B4", "VAULT_OF_THE_WHOLE_SUMMER_SEASON_OF_WEDDINGS_AND_LAUNCH_FILMS_2026", 5000, 5000);
    });
    BackupFolderSheet unplugged(away.m(), "B4", "Backups", nullptr);
    unplugged.show();
    // B4 was never mounted, so there is no listing to wait for before this picture.
    save(unplugged, "backup-settings-folder-unplugged-long-name" + suffix);
}

// The sidebar while a backup runs to one of two plugged-in backup drives: its
// row's spinner while the backup gets ready, before its total is known, then
// the ring filled by the share done.
void sidebarRingStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    BackupViewModel scene([](Catalog& c) {
        catalogueDrive(c, "W1", "Studio SSD", DriveRole::working);
        backup(c, "B1", "Vault HDD", 1000, 1000);
        backup(c, "B2", "Archive 4TB", 1000, 1000);
    });
    AppModel& m = scene.m();
    StandInDrives::mounts(m)["W1"] = "/media/Studio SSD";
    StandInDrives::mounts(m)["B1"] = "/media/Vault HDD";
    StandInDrives::mounts(m)["B2"] = "/media/Archive 4TB";
    m.standInChanged(AppModel::Field::mounts);
    // The working drive picked, so the ring is seen on a plain row.
    m.setSelection(QString("W1"));
    BackupRunner& r = m.backupRunner();
    // Looking the key up is enough: it adds a default entry for B1, and that marks the drive as
    // running.
    BackupRunnerProbe::running(r)["B1"];
    // The byte and file counts are left at their defaults, since the total isn't known while the
    // backup gets ready.
    BackupRunnerProbe::progress(r)["B1"] = {.label = "31.05.25 Wedding", .waiting = BackupRunner::gettingReady};
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    Sidebar sidebar(m);
    sidebar.resize(240, 300);
    sidebar.show();
    save(sidebar, "sidebar-backup-ring-getting-ready" + suffix);
    // 380 MB of 1 GB fills 38 percent of the ring. The sidebar already exists by now, so this
    // change reaches it through the announcement.
    BackupRunnerProbe::progress(r)["B1"] = {.label = "31.05.25 Wedding", .file = 2, .files = 5,
                                            .bytesDone = 380'000'000, .bytesTotal = 1'000'000'000,
                                            .secondsLeft = 95};
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    save(sidebar, "sidebar-backup-ring" + suffix);
    BackupRunnerProbe::running(r).clear();
    BackupRunnerProbe::progress(r).clear();
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
}

}  // namespace

// Each group builds and drops its own model, so their order doesn't matter and none sees another's
// leftovers.
void backupViewStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    setupSheetStates(suffix, save);
    drivePageBackupStates(suffix, save);
    cardNoteStates(suffix, save);
    backupSettingsStates(suffix, save);
    sidebarRingStates(suffix, save);
}
