/*
 * Holds the one request the back-up sheet is shown for and passes on what comes of it: the place
 * to the kept backup choices, the job to the backup runner.
 */
#include "VeskarModel/Backups/BackupAsks.h"

#include "VeskarModel/AppModel.h"
#include "VeskarModel/Backups/BackupPreview.h"

#include <algorithm>

BackupAsks& BackupAsks::of(AppModel& model) {
    if (auto* found = model.findChild<BackupAsks*>(QString(), Qt::FindDirectChildrenOnly)) return *found;
    return *new BackupAsks(model);
}

BackupAsks::BackupAsks(AppModel& model) : QObject(&model), model_(model), preview_(new BackupPreview(model, this)) {}

void BackupAsks::setBackupAsk(std::optional<BackupAsk> value) {
    ask_ = std::move(value);
    emit changed();
}

void BackupAsks::askBackUp(const QString& working, const QString& backup, const QString& folder) {
    // A drive whose choices were not read has no place either, so it is asked about too; whether
    // backups to it are on plays no part.
    const bool askWhere = !model_.backupChoicesKeeping().choices().place(backup).has_value();
    setBackupAsk(BackupAsk::make(working, backup, folder, askWhere));
}

void BackupAsks::useBackupPlace(const QString& backup, const BackupTo::Place& place) {
    model_.backupChoicesKeeping().setPlace(backup, place);
    model_.backupChoicesKeeping().setOn(backup, true);
}

bool BackupAsks::start(const BackupJob& job) {
    if (model_.asleep()) return false;
    BackupRunner& runner = model_.backupRunner();
    runner.start(job, true);
    // The queue is searched for the job's id, as that shows whether the runner took it.
    return std::any_of(runner.jobs().begin(), runner.jobs().end(), [&](const BackupJob& j) { return j.id == job.id; });
}
