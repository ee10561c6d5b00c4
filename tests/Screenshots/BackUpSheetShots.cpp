/*
 * Photographs the back-up sheet over two mounted volumes: asking where to copy, browsing folders,
 * working out a plan, showing it, and failing in two ways. All the sheets share one model, so the
 * order of the blocks matters: each sets the kept place or changes the catalogue for the sheet it
 * then opens. The waits run until a condition holds or a time limit passes, and the picture is
 * saved either way.
 */
#include "BackUpSheetShots.h"
#include "ShotModel.h"

#include "CardFixture.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPreview.h"
#include "VeskarUI/Backups/BackUpSheet.h"
#include "VeskarUI/Backups/BackupFolderBrowser.h"
#include "VeskarUI/Backups/RadioRow.h"
#include "VeskarUI/ShootSheets/SheetDialog.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString wedding = QStringLiteral("2025/Client work/Acme & Co/31.05.25 Wedding");
const QString launch = QStringLiteral("2025/Client work/Acme & Co/01.06.25 Launch");

// Writes a file and sets its modification time back an hour, so it doesn't look freshly written.
// QFile can set the time only while the file is open, hence the second opening.
void settled(const QString& path, const QByteArray& data) {
    write(path, data);
    QFile f(path);
    if (f.open(QIODevice::ReadWrite)) {
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    }
}

// Two real drives, catalogued, and a model that has checked them.
struct Drives {
    // Members are destroyed from the last to the first: the model goes before the volumes it looks
    // at, and the space that holds their mount folders goes last.
    ModelSpace space;
    std::unique_ptr<MountedVolume> work, vault;
    QString workId, vaultId;
    std::unique_ptr<AppModel> model;

    Drives() {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "Studio SSD", QString(), 32);
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "Vault HDD", QString(), 160);
        // Without both mounts the model stays null, which is what ok() reports, and no pictures
        // are made.
        if (!work->volume->ok() || !vault->volume->ok()) return;
        for (int i = 1; i <= 3; ++i) settled(work->mountPoint() + "/" + wedding + QString("/A00%1.MOV").arg(i), bytes(150000, i));
        settled(work->mountPoint() + "/" + launch + "/B001.MOV", bytes(120000, 9));
        // Same name as the launch file on the working drive but other contents: 100000 bytes
        // against 120000.
        settled(vault->mountPoint() + "/Backups/Acme & Co/01.06.25 Launch/B001.MOV", bytes(100000, 8));
        QDir().mkpath(vault->mountPoint() + "/Archive/2024");
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
        vaultId = catalogueVolume(c, vault->mountPoint(), DriveRole::backup).uuid;
        c.setMedium(vaultId, MediumType::hdd);
        model = shotModel(space);
        finished(model->idle(), 30000);
        // Waits for the working drive's check to have a result and for the checker to be at rest,
        // so that no check changes a sheet while it is being saved.
        runUntil([&] { return check2Of(*model, workId) && !model->backupCheck().running(); }, 30000);
    }
    bool ok() const { return model != nullptr; }
};

bool planned(BackUpSheet& s) {
    // The sheet keeps two previews, and the question it is asking decides which one counts. A
    // preview alone isn't enough, as a newer one may still be in the works. Gives false after 30
    // seconds.
    return runUntil([&] { return (s.askingWhere() ? s.wherePreview() : s.preview()) && !s.workingOut(); }, 30000);
}

}  // namespace

void backUpSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    Drives d;
    if (!d.ok()) return;
    AppModel& m = *d.model;
    {
        SheetDialog where(new BackUpSheet(m, BackupAsk::make(d.workId, d.vaultId, {}, true)), "Back up", nullptr);
        where.show();
        auto& s = *static_cast<BackUpSheet*>(where.content());
        planned(s);
        save(where, "backup-sheet-where" + suffix);
        s.findChild<RadioRow*>("insideFolder")->click();
        // The browser's listing of the drive's folders landed.
        runUntil([&] {
            const auto* browser = s.findChild<BackupFolderBrowser*>();
            return browser && browser->isVisible() && !browser->listing();
        }, 20000);
        save(where, "backup-sheet-browser" + suffix);
    }
    // Keeps a place for the vault, so the next sheet can go straight to its plan instead of asking
    // where.
    m.backupChoicesKeeping().setPlace(d.vaultId, BackupTo::Place::inside("Backups"));
    {
        // A change in the working drive's catalogue: nothing kept, so the plan is worked out.
        m.catalog().setHash(d.workId, m.catalog().files(d.workId).front().path, "0123456789abcdef0123456789abcdef", m.now());
        SheetDialog plan(new BackUpSheet(m, BackupAsk::make(d.workId, d.vaultId, {}, false)), "Back up", nullptr);
        plan.show();
        auto& s = *static_cast<BackUpSheet*>(plan.content());
        // Saved before any wait, while the plan is still being worked out; planned() would run
        // past this state.
        save(plan, "backup-sheet-working-out" + suffix);
        planned(s);
        save(plan, "backup-sheet-plan" + suffix);
    }
    // No folder of this name was made on the vault, so the plan meets a place that isn't there.
    m.backupChoicesKeeping().setPlace(d.vaultId, BackupTo::Place::inside("Gone"));
    {
        SheetDialog problem(new BackUpSheet(m, BackupAsk::make(d.workId, d.vaultId, {}, false)), "Back up", nullptr);
        problem.show();
        planned(*static_cast<BackUpSheet*>(problem.content()));
        save(problem, "backup-sheet-problem" + suffix);
    }
    {
        // The catalogue fails while the plan is worked out.
        BackupAsks::of(m).preview().setPlanner(
            [](const BackupPreview::Ask&, Catalog&, Date, const auto&, const WorkContext&) -> BackupTo::Plan {
                // This planner stays set on the shared model, so a block that needs a real plan
                // has to come before this one.
                throw Catalog::CatalogError(QStringLiteral("disk I/O error"));
            });
        // A hash other than the one set earlier, so the catalogue changes again and the failing
        // planner is really asked.
        m.catalog().setHash(d.workId, m.catalog().files(d.workId).front().path, "fedcba9876543210fedcba9876543210", m.now());
        SheetDialog failed(new BackUpSheet(m, BackupAsk::make(d.workId, d.vaultId, {}, false)), "Back up", nullptr);
        failed.show();
        auto& s = *static_cast<BackUpSheet*>(failed.content());
        // planned() would also wait for a preview, which a planner that throws never returns, so
        // only the end of the work is awaited.
        runUntil([&] { return !s.workingOut(); }, 30000);
        save(failed, "backup-sheet-plan-failed" + suffix);
    }
}
