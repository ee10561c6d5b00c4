/*
 * Turns counts, paths and a worked-out plan into finished sentences, keeping no state, so the
 * functions can be called in any order. The folder texts share one way of splitting a path, and
 * figures() sorts a plan's files by project before figureText() words one project's share.
 */
#include "VeskarModel/Backups/BackupSheetWords.h"

#include "Common/StatusWords.h"
#include "Common/Text.h"

#include <cmath>
#include <algorithm>

namespace BackupSheetWords {

// Divides by a rate in bytes per second and rounds to the nearest minute: 93.6 GB on a hard drive
// is 780 seconds, so "About 13 min: it's a hard drive".
std::optional<QString> backupTimeText(int64_t bytes, bool hardDrive) {
    if (bytes < 1) return std::nullopt;
    const double rate = hardDrive ? 120'000'000.0 : 350'000'000.0;
    int64_t minutes = std::llround(static_cast<double>(bytes) / rate / 60.0);
    // Under half a minute rounds to 0; 1 GB on a hard drive, about 8 seconds, reads "About 1 min".
    if (minutes < 1) minutes = 1;
    // The unit is picked after rounding, so 59.6 minutes becomes 60 and reads "About 1 h 0 min",
    // not "About 60 min".
    QString text = minutes < 60 ? QStringLiteral("About ") + Summary::number(minutes) + QStringLiteral(" min")
                                : QStringLiteral("About ") + Summary::number(minutes / 60) + QStringLiteral(" h ") +
                                      Summary::number(minutes % 60) + QStringLiteral(" min");
    if (hardDrive) text += QStringLiteral(": it's a hard drive");
    return text;
}

// Empty pieces are dropped, so a leading, doubled or trailing slash adds no stray separator:
// "/Film//2025/" gives two pieces.
QString pathWords(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts).join(Summary::chevron); }

// Tests the worded path, not the raw one, so a path of slashes alone also gives "" and not a lone
// separator.
QString exampleLine(const QString& path) {
    const QString words = pathWords(path);
    return words.isEmpty() ? QString() : words + Summary::chevron + Summary::ellipsis;
}

// A path of one piece gives "". The check comes first because removeLast() must not be called on
// an empty list.
QString parentLine(const QString& path) {
    QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) pieces.removeLast();
    return pieces.join(Summary::chevron);
}

// Names one folder only, the longest by characters and the first on a tie. With "Film" and
// "Film/2025" missing it names the second, which shows its parent too.
QString missingHeadline(const QString& backupName, const QStringList& missing) {
    const QString* longest = nullptr;
    for (const QString& m : missing) {
        if (!longest || Text::characterCount(m) > Text::characterCount(*longest)) longest = &m;
    }
    return backupName + QStringLiteral(" doesn't have ") + (longest ? pathWords(*longest) : QString()) +
           QStringLiteral(" yet.");
}

QString missingDetail(const QString& backupName, qsizetype count) {
    const QString what = count == 1 ? QStringLiteral("this folder")
                                    : QStringLiteral("these ") + Summary::number(count) + QStringLiteral(" folders");
    return QStringLiteral("Veskar makes ") + what + QStringLiteral(" on ") + backupName +
           QStringLiteral(", then each project's own folders inside as it backs up. Nothing already on ") + backupName +
           QStringLiteral(" is touched.");
}

QString newYearNote(const QString& backupName) {
    return QStringLiteral("In a new year, Veskar asks again before it makes that year's folder on ") + backupName +
           QStringLiteral(".");
}

// The count decides both the noun with its verb and the opening of the second sentence, so they
// agree: "1 more project is" goes with "It shows", 2 with "They show".
QString stillCheckingNote(qsizetype count, const QString& backupName) {
    const bool one = count == 1;
    return Summary::number(count) + QStringLiteral(" more project") +
           (one ? QStringLiteral(" is") : QStringLiteral("s are")) + QStringLiteral(" still being checked against ") +
           backupName + QStringLiteral(". ") + (one ? QStringLiteral("It shows") : QStringLiteral("They show")) +
           QStringLiteral(" here once Veskar knows what isn't on it.");
}

QString unsureNote(qsizetype count, const QString& backupName) {
    const bool one = count == 1;
    return Summary::number(count) + QStringLiteral(" more file") + (one ? QString() : QStringLiteral("s")) +
           QStringLiteral(" may already be on ") + backupName + QStringLiteral(". Veskar checks ") +
           (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" first and backs up any that aren't.");
}

QString changedHeading(qsizetype count) {
    return QStringLiteral("Changed since the last backup (") + Summary::number(count) + QStringLiteral(")");
}

namespace {
// The offered project a source path belongs to, or none.
const QString* owner(const QString& source, const QStringList& offered) {
    // Points into the caller's list, so the result is good only while that list lives unchanged.
    const QString* best = nullptr;
    for (const QString& project : offered) {
        // The added slash makes the match end at a folder: project "/a/Film" takes "/a/Film/x.mov"
        // but not "/a/Film 2/x.mov".
        if (!source.startsWith(project + u'/')) continue;
        if (!best || project.size() > best->size()) best = &project;
    }
    return best;
}
}  // namespace

// Files under no offered project are left out, and a project with no files in the plan gets no
// entry, so callers must not expect a key for each offered path.
std::map<QString, Figures> figures(const BackupTo::Plan& plan, const QStringList& offered) {
    std::map<QString, Figures> out;
    for (const VerifiedCopy::Item& item : plan.copy.items) {
        if (const QString* p = owner(item.source, offered)) {
            Figures& f = out[*p];
            ++f.files;
            f.bytes += item.size;
        }
    }
    // Changed items raise only their own count, since files and bytes come from the copy list
    // alone. figureText() compares the two counts.
    for (const VerifiedCopy::Item& item : plan.changed) {
        if (const QString* p = owner(item.source, offered)) ++out[*p].changed;
    }
    return out;
}

// With 2 files and 2 changed it says "2 changed"; with 3 files and 2 changed it says "3 files".
// The test for more than 0 keeps an empty project from reading "0 changed".
QString figureText(const Figures& f) {
    if (f.changed > 0 && f.changed == f.files) {
        return Summary::number(f.changed) + QStringLiteral(" changed") + Summary::dot + Summary::bytes(f.bytes);
    }
    return Summary::counted(f.files, QStringLiteral("file")) + Summary::dot + Summary::bytes(f.bytes);
}

QString backUpTitle(bool checking, qsizetype ticked) {
    if (checking) return QStringLiteral("Checking") + Summary::ellipsis;
    if (ticked == 1) return QStringLiteral("Back up 1 project");
    return QStringLiteral("Back up ") + Summary::number(ticked) + QStringLiteral(" projects");
}

QString previewFailed(const QString& backupName, const QString& detail) {
    return QStringLiteral("Veskar couldn't work out what to back up to ") + backupName + QStringLiteral(". ") +
           (detail.isEmpty() ? QStringLiteral("Unknown error") : detail);
}

// No progress yet and every step other than placing share the checking line.
QString workingOutLine(const std::optional<BackupTo::Progress>& progress, const QString& backupName) {
    if (progress && progress->step == BackupTo::Progress::Step::placing) {
        return QStringLiteral("Working out where each file goes on ") + backupName + Summary::ellipsis;
    }
    return QStringLiteral("Checking ") + backupName + QStringLiteral(" for what's already there") + Summary::ellipsis;
}

// The count is capped at the total: 6 done of 5 reads "5 of 5 files".
QString countLine(int done, int total) {
    return Summary::number(std::min(done, total)) + QStringLiteral(" of ") + Summary::counted(total, QStringLiteral("file"));
}

QString amountLine(const VerifiedCopy::Plan& copy, const QString& backupName) {
    return Summary::bytes(copy.bytes) + Summary::dot +
           Summary::counted(static_cast<int64_t>(copy.items.size()), QStringLiteral("file")) + Summary::dot +
           Summary::bytes(copy.free) + QStringLiteral(" free on ") + backupName;
}

}  // namespace BackupSheetWords
