/*
 * Holds the flag for showing the progress window and turns one job's counters into the texts of
 * its row. The flag is set by a user's start or a reopening and cleared on idle or close. The row
 * is built from its arguments alone, so nothing carries over from one call to the next.
 */
#include "VeskarCore/Copy/BackupProgress.h"

#include "Common/StatusWords.h"

#include <algorithm>

void BackupProgressWindow::started(bool byUser) {
    // Any other start leaves the flag as it was, so a window already open stays open.
    if (byUser) shown = true;
}

void BackupProgressWindow::reopened() { shown = true; }
void BackupProgressWindow::idle() { shown = false; }
void BackupProgressWindow::closed() { shown = false; }

BackupProgressRow BackupProgressRow::make(const QString& backup, const QString& label, int64_t file, int64_t files,
                                          int64_t bytesDone, int64_t bytesTotal, std::optional<double> secondsLeft,
                                          const std::optional<QString>& waiting, bool paused, int64_t waitingAfter) {
    BackupProgressRow row;
    row.title = QStringLiteral("Backing up to ") + backup;

    row.detail = label;
    if (files >= 1) {
        row.detail += Summary::dot + Summary::number(std::min(file, files)) + QStringLiteral(" of ") +
                      Summary::counted(files, QStringLiteral("file"));
    }

    QString byteText;
    if (bytesTotal >= 1) {
        byteText = Summary::bytes(std::min(bytesDone, bytesTotal)) + QStringLiteral(" of ") + Summary::bytes(bytesTotal);
    }

    // The order sets the priority: a reason for waiting hides the paused text, and a pause hides
    // the time left.
    if (waiting) {
        row.amount = Summary::upperFirst(*waiting);
    } else if (paused) {
        row.amount = byteText.isEmpty() ? QStringLiteral("Paused") : byteText + Summary::emDash + QStringLiteral("Paused");
    } else if (!secondsLeft) {
        row.amount = byteText;
    } else {
        const QString timeLeft = Summary::left(*secondsLeft);
        row.amount = byteText.isEmpty() ? timeLeft : byteText + Summary::emDash + timeLeft;
    }

    if (bytesTotal >= 1) {
        // 300 of 400 bytes gives 0.75. The test above keeps a zero total from being divided by and
        // leaves the fraction absent.
        row.fraction = std::clamp(static_cast<double>(bytesDone) / static_cast<double>(bytesTotal), 0.0, 1.0);
    }
    if (waitingAfter >= 1) row.more = Summary::number(waitingAfter) + QStringLiteral(" more waiting");
    return row;
}
