/*
 * Poses the backup runner through its test probe and saves the progress window in each pose, then
 * saves the result alert in three forms. One scene, one runner and one view last through the whole
 * function, so a pose starts from whatever the one before left in the runner. Each write through
 * the probe is followed by an announcement of the field it touched, and the picture is taken after
 * that. The alerts do without the runner: they are built from plain strings, or from the summaries
 * BackupTo makes of a plan and a report.
 */
#include "BackupProgressShots.h"
#include "MainScene.h"

#include "BackupRunnerProbe.h"
#include "VeskarUI/Backups/BackupProgressView.h"
#include "VeskarCore/Copy/BackupSummary.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarUI/Backups/BackupResultAlert.h"

#include <QUuid>

void backupStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    MainScene scene(MainScene::everyKind());
    BackupRunner& r = scene.m().backupRunner();
    using F = BackupRunner::Field;
    BackupProgressView view(r);
    view.show();
    save(view, "backup-progress-empty" + suffix);

    const BackupJob card{.id = QUuid::createUuid(), .working = "W1", .backup = "B1", .label = "A001 Sony"};
    const BackupJob project{.id = QUuid::createUuid(), .working = "W1", .backup = "B2",
                            .folders = {"2025/Client work/Acme/31.05.25 Wedding"}, .label = "31.05.25 Wedding"};
    BackupRunnerProbe::jobs(r) = {card, card, project};
    // Progress is kept by backup drive, not by job, so this entry goes with the card jobs bound
    // for B1, and the project bound for B2 has none. 18.4 of 61 GB is about 30 percent, and 1260
    // seconds are 21 minutes.
    BackupRunnerProbe::progress(r)["B1"] = {.label = "A001 Sony", .file = 14, .files = 212, .bytesDone = 18'400'000'000,
                                            .bytesTotal = 61'000'000'000, .secondsLeft = 1260};
    BackupRunnerProbe::announce(r, F::jobs);
    BackupRunnerProbe::announce(r, F::progress);
    save(view, "backup-progress-running" + suffix);
    r.togglePause();
    save(view, "backup-progress-paused" + suffix);
    // The second toggle undoes the first, so the large backup below is pictured running.
    r.togglePause();
    // Close to a terabyte, hours to go and jobs behind it: the amount line wraps.
    BackupRunnerProbe::jobs(r) = {card, card, card, project};
    // The time left is 46,800 + 2,820 = 49,620 seconds, or 13 hours 47 minutes.
    BackupRunnerProbe::progress(r)["B1"] = {.label = "A001 Sony", .file = 14, .files = 212,
                                            .bytesDone = 184'374'000'000, .bytesTotal = 961'454'000'000,
                                            .secondsLeft = 13 * 3600 + 47 * 60};
    BackupRunnerProbe::announce(r, F::jobs);
    BackupRunnerProbe::announce(r, F::progress);
    save(view, "backup-progress-running-large" + suffix);
    // The smaller backup is put back, or the folder picture below would still show the large one.
    BackupRunnerProbe::jobs(r) = {card, card, project};
    BackupRunnerProbe::progress(r)["B1"] = {.label = "A001 Sony", .file = 14, .files = 212, .bytesDone = 18'400'000'000,
                                            .bytesTotal = 61'000'000'000, .secondsLeft = 1260};
    BackupRunnerProbe::announce(r, F::jobs);
    BackupRunnerProbe::announce(r, F::progress);

    // Missing folders are kept by job id, unlike progress. The project goes to B2, so the backup
    // running to B1 stays in the picture beside it.
    BackupRunnerProbe::needsFolders(r)[project.id] = {"2025", "2025/Client work"};
    BackupRunnerProbe::announce(r, F::needsFolders);
    save(view, "backup-progress-waiting-for-folders" + suffix);

    // A project and a folder named without a space break inside the row.
    const BackupJob unbroken{.id = QUuid::createUuid(), .working = "W1", .backup = "B2",
                             .label = "20250531_SmithJones_Wedding_Highlights_Final_Delivery_Masters"};
    BackupRunnerProbe::jobs(r) = {card, unbroken};
    // The whole map is replaced, which also drops the entry of the project that has just left the
    // job list.
    BackupRunnerProbe::needsFolders(r) = {{unbroken.id, {"2025", "2025/Client_Work_Archive_of_the_Whole_Summer_Season"}}};
    BackupRunnerProbe::announce(r, F::jobs);
    BackupRunnerProbe::announce(r, F::needsFolders);
    save(view, "backup-progress-waiting-long-names" + suffix);

    BackupResultAlert alert(QStringList{"Backing 31.05.25 Wedding to Backup One didn't start.",
                             "Not enough space on Backup One: these files need 61 GB plus 100 MB to spare, and it has "
                             "12 GB free. Nothing was backed up."});
    alert.show();
    save(alert, "backup-result-alert" + suffix);

    // A project's backup that found none of its files, named at length.
    BackupTo::Plan none;
    // This also settles which kind of source the plan holds; the std::get further down throws if
    // it is another kind.
    none.copy.source = VerifiedCopy::BackupSource{.working = {.name = "Working drive of the whole summer season"}};
    none.copy.target.name = "Backup One of the studio's long-term archive";
    BackupResultAlert foundNone(
        BackupTo::summaryFindingNone("20250531_SmithJones_Wedding_Highlights_Final_Delivery_Masters", none));
    foundNone.show();
    save(foundNone, "backup-result-found-none" + suffix);

    // Files changed on either drive after the backup read them, named at length.
    VerifiedCopy::Report changed;
    // Adds one failed file to the report, with its reason. The reasons are worded here by hand,
    // with the drive names taken from the same plan that the summary is given.
    const auto failed = [&](const QString& name, const QString& why) {
        VerifiedCopy::Item item{.source = "2025/Client work/Acme/31.05.25 Wedding/Footage/" + name, .name = name};
        changed.outcomes.push_back({item, VerifiedCopy::Result::failed(why)});
    };
    failed("A001_C0001_SmithJones_Ceremony_Wide.MOV",
           "The copy of A001_C0001_SmithJones_Ceremony_Wide.MOV changed on " + none.copy.target.name +
               " after it was checked.");
    failed("A002.MOV", "2025/Client work/Acme/31.05.25 Wedding/Footage/A002.MOV changed on " +
                           std::get<VerifiedCopy::BackupSource>(none.copy.source).working.name +
                           " while it was being backed up.");
    BackupResultAlert changedAlert(BackupTo::summary(changed, none));
    changedAlert.show();
    save(changedAlert, "backup-result-changed-since-read" + suffix);
}
