#pragma once
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/BackupAsk.h"
#include "VeskarModel/Backups/BackupJob.h"

#include <QObject>
#include <memory>
#include <optional>

class AppModel;
class BackupPreview;

// The model's part of backing projects up from the back-up sheet: the request
// the sheet is shown for (published: `changed` follows every assignment),
// where backups go on a backup drive, and the preview of what a backup would
// copy. One per model, made on first use as the model's child, on its thread.
class BackupAsks final : public QObject {
    Q_OBJECT
public:
    // The model's one.
    static BackupAsks& of(AppModel& model);

    const std::optional<BackupAsk>& backupAsk() const { return ask_; }
    // Setting nothing closes the sheet.
    void setBackupAsk(std::optional<BackupAsk> value);
    // Asks to back up the projects under the folder ("" for all) of the working
    // drive to the backup drive; the sheet first asks where when no place is stored.
    void askBackUp(const QString& working, const QString& backup, const QString& folder);
    // Stores where backups go on the drive and switches backups to it on; every
    // view that shows these settings reads them again.
    void useBackupPlace(const QString& backup, const BackupTo::Place& place);
    // Hands the job to the model's backup runner, as started by the user;
    // whether the runner queued it (it takes none while checks are off).
    bool start(const BackupJob& job);
    BackupPreview& preview() { return *preview_; }

signals:
    void changed();

private:
    explicit BackupAsks(AppModel& model);

    AppModel& model_;
    std::optional<BackupAsk> ask_;
    BackupPreview* preview_;
};
