#pragma once
#include "Common/Date.h"
#include "Common/Tasks.h"
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2Result.h"

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <optional>

class BackupCheckHost;
class DriveList;
class KnownDrives;

// The backup check: whether each working drive's projects are on the backup
// drives. One runs at a time, off the GUI thread at utility priority; asks
// while one runs collapse into one more; its results and marks are kept with
// each working drive (KnownDrive::check2, backupMarks) and announced only
// when they changed. The model owns one (backupCheck()); it reaches the rest
// only through BackupCheckHost.
class BackupCheck final : public QObject {
    Q_OBJECT

public:
    BackupCheck(BackupCheckHost& host, KnownDrives& known, const DriveList& drives, QObject* parent = nullptr);
    BackupCheck(const BackupCheck&) = delete;
    BackupCheck& operator=(const BackupCheck&) = delete;

    // Asks for a check now; while one runs, for one more after it. With no
    // backup drive the results go instead.
    void request();
    // The same once the drives have been read again off the GUI thread: a
    // check running now is followed by one with the drives of then, and the
    // wait for them counts as the check running.
    void requestAfterRefresh();
    // The same, asked by the progress of background work: only when no check
    // runs and the last ended longer ago than max(30 s, 10 × its duration).
    void requestIfDue();

    // The check running (or the refresh it waits for), and whether one more is asked for after it.
    const std::optional<Tasks::Task>& running() const { return running_; }
    bool again() const { return again_; }
    // When the last check ended, by the model's clock.
    Date lastEnded() const { return lastAt_; }
    // The working drives with a result kept, and with marks kept, in id order.
    QStringList checked() const;
    QStringList marked() const;

    // Seams for tests: work that stands as the check running (none: no check
    // runs), and the last check's end and duration as the throttle reads them.
    void standInRunning(std::optional<Tasks::Task> running) { running_ = std::move(running); }
    void standInLastRun(Date endedAt, double took) {
        lastAt_ = endedAt;
        took_ = took;
    }
    // A drive's result or marks as if a check had kept them (none: they go); announces nothing.
    void standInResult(const QString& drive, std::optional<Check2Result> result);
    void standInMarks(const QString& drive, std::optional<BackupMarks> marks);

private:
    void start(const QStringList& working);
    // Holds the wait for the drives to be read again as the running check.
    void holdForRefresh();
    // A refresh asked for by requestAfterRefresh landed.
    void refreshLanded();

    BackupCheckHost& host_;
    KnownDrives& known_;
    const DriveList& drives_;
    std::optional<Tasks::Task> running_;
    bool again_ = false;
    Date lastAt_ = Date::fromReference(-63113904000.0);
    double took_ = 0;
    int64_t cleared_ = 0;  // raised each time the results go for want of a backup drive
    int refreshesAwaited_ = 0;  // refreshes asked for by requestAfterRefresh still to land
    Tasks::Promise refreshHold_;  // the wait for them, while it stands as the running check
};
