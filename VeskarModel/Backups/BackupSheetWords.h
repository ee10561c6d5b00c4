#pragma once
#include "VeskarCore/Copy/BackupPlan.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

// What the back-up sheet says, worked out from its values alone.
namespace BackupSheetWords {

// The time a backup of that many bytes takes: "About 13 min", "About 1 h 0 min",
// with ": it's a hard drive" for a hard drive; none for no bytes.
std::optional<QString> backupTimeText(int64_t bytes, bool hardDrive);

// A folder path as the user reads it: its pieces joined by " › ".
QString pathWords(const QString& path);
// The example under the first choice: the path's pieces and " › …"; "" for an empty path.
QString exampleLine(const QString& path);
// The line under a project's name: its path without the last piece.
QString parentLine(const QString& path);

// The missing-folders box.
QString missingHeadline(const QString& backupName, const QStringList& missing);
QString missingDetail(const QString& backupName, qsizetype count);
QString newYearNote(const QString& backupName);

// The plan page's notes.
QString stillCheckingNote(qsizetype count, const QString& backupName);
QString unsureNote(qsizetype count, const QString& backupName);
QString changedHeading(qsizetype count);

// What a backup would copy of one project.
struct Figures {
    int64_t files = 0;
    int64_t bytes = 0;
    int64_t changed = 0;
    bool operator==(const Figures&) const = default;
};
// The figures of each offered project (by path): a file belongs to the offered
// project with the longest path that holds it (the first on a tie).
std::map<QString, Figures> figures(const BackupTo::Plan& plan, const QStringList& offered);
// "3 files · 1.2 MB", or "2 changed · 1.2 MB" when every file is a changed one.
QString figureText(const Figures& figures);

// The back-up button's title.
QString backUpTitle(bool checking, qsizetype ticked);
// In place of a plan that could not be worked out: what failed, then the
// error's own text (ModelFailure::detail).
QString previewFailed(const QString& backupName, const QString& detail);
// The status lines.
QString workingOutLine(const std::optional<BackupTo::Progress>& progress, const QString& backupName);
QString countLine(int done, int total);
QString amountLine(const VerifiedCopy::Plan& copy, const QString& backupName);

}  // namespace BackupSheetWords
