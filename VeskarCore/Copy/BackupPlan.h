#pragma once
#include "Common/Date.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Catalog;
class DriveScanner;

namespace BackupTo {

// Where a backup plan has got to.
struct Progress {
    enum class Step { checking, placing };
    Step step = Step::checking;
    int done = 0;
    int total = 0;

    Progress() = default;
    Progress(Step step, int done, int total) : step(step), done(done), total(total) {}
    bool operator==(const Progress&) const = default;
};

// What backing the working drive's files up to one backup drive will do, and
// why every file that is left is left.
struct Plan {
    // The verified copy: the working drive is its source ("card"), the backup
    // drive its target ("working").
    VerifiedCopy::Plan copy;
    Place place;
    // Files whose name is already taken in their destination folder while no
    // identical copy was found; each carries the taken name.
    std::vector<VerifiedCopy::Item> changed;
    // Distinct paths that already have an identical, untouched copy there.
    int already = 0;
    // Paths that could not be judged: same-size files whose fingerprints are unknown.
    QStringList unsure;
    // Paths whose file no longer matches its record, or changed moments ago.
    QStringList notNow;
    // Paths at the top of the working drive, or whose destination folder is no backup folder.
    QStringList atTop;
    // Paths the working drive's catalog has no row for (or whose row could not
    // be read): nothing is known of them, so they are neither judged nor copied.
    QStringList unknown;
    // The folders of `missing` above the client level (year and fixed folders).
    QStringList missingAbove;
    // Every folder the copies need that the backup drive lacks, parents first.
    QStringList missing;
    // Project path on the working drive → the folder holding it on the backup drive.
    std::map<QString, QString> followed;

    bool canBackUp() const { return !copy.items.empty() && copy.problems.empty(); }
    bool operator==(const Plan&) const = default;
};

// A file that changed this recently is left for the next backup.
inline constexpr double settleSeconds = 3.0;

// The name a kept-both copy gets when its name is taken: "clip (5 Mar 2025).mov".
QString datedName(const QString& name, Date now);

// Plans the backup of the given working-drive paths to one backup drive.
// `place` absent: the backup drive's stored place, else the same folders.
// Without a scanner nothing is fingerprinted. `projects` are the working-drive
// folders whose files are followed to where they already sit on the backup
// drive. Trouble with the drives becomes a problem sentence or a list entry;
// a row of a given path that cannot be read throws the catalog's error (an
// unreadable catalogue is not a list of files unknown to it), as do the
// working drive's folder layout and, when `place` is absent, the stored place.
// `work`: progress counts the paths judged, naming each; a stop request ends
// the judging at the next path and throws WorkContext::Stopped (fingerprints
// stored so far stay). `expected`: paths whose bytes must be those of a known
// fingerprint (a card's files): a path there is judged by that fingerprint
// rather than its catalogued one, and its copy carries it, so that the copy
// fails the file when it reads otherwise.
Plan plan(const QString& working, const QString& backup, const QStringList& paths, Catalog& catalog, bool keepBoth,
          const std::optional<Place>& place, DriveScanner* scanner, Date now, const QStringList& projects,
          const std::function<void(const Progress&)>& progress = {}, const WorkContext& work = {},
          const std::map<QString, QString>& expected = {});

}  // namespace BackupTo
