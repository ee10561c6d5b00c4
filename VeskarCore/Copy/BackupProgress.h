#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// Whether the window listing the running backups should be on screen.
struct BackupProgressWindow {
    bool shown = false;

    // A backup the user started opens the window; one that started by itself does not.
    void started(bool byUser);
    void reopened();
    void idle();
    void closed();

    bool operator==(const BackupProgressWindow&) const = default;
};

// The texts of one backup drive's row in the backup progress window.
struct BackupProgressRow {
    QString title;                // "Backing up to <drive>"
    QString detail;               // the job's label and "· 3 of 12 files"
    QString amount;               // bytes done, time left, paused or why it waits
    std::optional<double> fraction;  // 0 to 1; absent without a byte total
    std::optional<QString> more;  // "2 more waiting"

    // `file` is the number of the file being copied out of `files`; `waiting` says why
    // the job waits (shown instead of the amount); `waitingAfter` counts the jobs
    // queued behind this one for the same drive.
    static BackupProgressRow make(const QString& backup, const QString& label, int64_t file, int64_t files,
                                  int64_t bytesDone, int64_t bytesTotal, std::optional<double> secondsLeft,
                                  const std::optional<QString>& waiting, bool paused, int64_t waitingAfter);

    bool operator==(const BackupProgressRow&) const = default;
};
