#pragma once
#include "Common/Json.h"
#include "VeskarCore/Copy/CopyError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// What a verified copy will do and what it did. Plain values: nothing in them
// refers to an open file or a mounted drive.
namespace VerifiedCopy {

// Free space every copy leaves on the destination on top of its files
// (decimal: 100 MB).
inline constexpr int64_t spare = 100000000;

// One file to copy.
struct Item {
    QString source;                 // relative to the plan's source mount
    QString name;                   // the name the copy gets
    int64_t size = 0;
    std::optional<QString> hash;    // the source's fingerprint, when known
    int64_t mtimeNs = 0;
    QString folder;                 // relative to the plan's target mount
    std::optional<uint64_t> fileID; // source inode (Computer-folder plans)
    std::optional<QString> xmlFor;  // a camera XML companion: its clip's source

    QString destination() const { return folder + u'/' + name; }
    bool operator==(const Item&) const = default;
};

struct ItemHash {
    size_t operator()(const Item&) const noexcept;
};

// A drive as a plan names it: what the user calls it, its volume uuid, and
// where it was mounted when the plan was made. `opening` is its name where it
// opens a sentence when that differs (a nameless card's "The card"); empty:
// the name itself.
struct Drive {
    QString name;
    QString uuid;
    QString mount;
    QString opening;
    QString opens() const { return opening.isEmpty() ? name : opening; }
    bool operator==(const Drive&) const = default;
};

// Where a plan's files come from. Every item's `source` is relative to the
// source's mount (Plan::sourceMount).

// A camera card, copied to the working drive.
struct CardSource {
    Drive card;
    bool operator==(const CardSource&) const = default;
};

// A folder on this computer (Downloads, Documents or Desktop), copied into a
// project's Assets folder.
struct FolderSource {
    QString name;    // the folder's own name
    QString folder;  // its standardized full path
    bool operator==(const FolderSource&) const = default;
};

// The working drive, backed up to a backup drive.
struct BackupSource {
    Drive working;
    QString base;       // the folder on the backup drive the copies go inside; empty: the working drive's own folders
    QStringList roots;  // the folders the backup follows on the backup drive, sorted
    bool operator==(const BackupSource&) const = default;
};

using Source = std::variant<CardSource, FolderSource, BackupSource>;

// One thing that stands in the way of a planned copy: its kind, its details and
// the sentence the user reads.
struct PlanProblem {
    enum class Kind {
        sourceNotThere,       // the card or the working drive is not plugged in as the plan needs
        folderNotAllowed,     // copies come only from Downloads, Documents or Desktop
        targetNotThere,       // the target is not plugged in as a drive that may take this copy
        notAssetsFolder,      // the destination is not a project's Assets folder
        backupFolderGone,     // the folder chosen for backups is not there any more
        notDirectlyInFolder,  // a picked file is not directly in the folder
        stillDownloading,     // a picked file is an unfinished download
        notAPlainFile,        // a picked file is not a regular file, or is gone
        stillBeingWritten,    // a picked file changed moments ago
        notEnoughSpace,       // the files and the spare do not fit on the target
    };
    // Absent only in a plan read from its stored form, which keeps the sentence alone.
    std::optional<Kind> kind;
    Details details;
    QString sentence;
    bool operator==(const PlanProblem&) const = default;
};

// The whole copy, planned before anything is written.
struct Plan {
    Source source;
    Drive target;  // the working drive, or the backup drive of a backup
    std::vector<Item> items;
    std::vector<Item> clashes;
    // Destinations of clashes whose file there looks like a copy cut short: of
    // another size, and never fingerprinted as it is. Not kept in the stored form.
    QStringList unfinished;
    int64_t bytes = 0;
    int64_t free = 0;
    std::vector<PlanProblem> problems;

    // The sentences of the problems, in order.
    QStringList problemTexts() const;
    // The source as user texts name it: the card, the folder's own name, the working drive.
    QString sourceName() const;
    // The same where it opens a sentence.
    QString sourceOpens() const;
    // The source volume's uuid; empty for a folder on this computer.
    QString sourceUUID() const;
    // What every item's `source` is relative to: a mount point, or the folder's path.
    QString sourceMount() const;
    // The source as one kind, or null when it is another.
    template <class S>
    const S* from() const {
        return std::get_if<S>(&source);
    }

    bool canCopy() const { return problems.empty() && !items.empty(); }
    // Distinct destination folders of the items, in code-point order.
    QStringList folders() const;
    int xmlCount() const;
    int fileCount() const;
    bool operator==(const Plan&) const = default;
};

// What a running copy reports.
struct Progress {
    int file = 0;  // 1-based
    int files = 0;
    QString name;
    int64_t bytesDone = 0;
    int64_t bytesTotal = 0;
};

// What happened to one item.
struct Result {
    enum class Case { copied, skipped, failed, notStarted };
    Case kind = Case::notStarted;
    QString text;  // for skipped and failed
    // A failed item's error: its kind, details and leftover (`text` is its
    // reason). Absent in the other cases, and in a result read from its stored
    // form, which keeps the text alone.
    std::optional<CopyError> error;

    static Result copied() { return {Case::copied, {}, {}}; }
    static Result skipped(const QString& why) { return {Case::skipped, why, {}}; }
    static Result failed(const QString& why) { return {Case::failed, why, {}}; }
    static Result failed(const CopyError& error) { return {Case::failed, error.reason, error}; }
    static Result notStarted() { return {Case::notStarted, {}, {}}; }
    // The same case and, for skipped and failed, the same text.
    bool operator==(const Result& o) const {
        if (kind != o.kind) return false;
        return (kind == Case::skipped || kind == Case::failed) ? text == o.text : true;
    }
};

// How a copy's bytes were read back before it got its name, from the
// strongest to the weakest.
enum class ReadBackWay {
    fromDevice,       // with O_DIRECT: the file's pages in memory were bypassed
    afterDropping,    // the drive refuses O_DIRECT: each range was dropped from memory, and seen gone, before it was read
    maybeFromMemory,  // some pages could not be dropped (or that could not be checked): part of what was compared may
                      // have come from memory rather than the drive
};

struct Outcome {
    Item item;
    Result result;
    // The modification time the copy really keeps on the target, read back from
    // it after it was set (some file systems keep whole seconds only); absent
    // unless the item was copied.
    std::optional<int64_t> writtenMtimeNs;
    // How the copy was read back; absent unless the item was copied, and in an
    // outcome read from its stored form.
    std::optional<ReadBackWay> readBack;
    // The change time the copy had once it got its name: a copy changed since
    // (even with its size and times put back) is not the one read back. Absent
    // unless the item was copied, and in an outcome read from its stored form.
    std::optional<int64_t> writtenCtimeNs;
    bool operator==(const Outcome&) const = default;
};

// Something the user should know about a run that went on: its kind, its
// details and its sentence.
struct Notice {
    enum class Kind {
        readBackFromMemory,  // a copied file may have been compared with memory rather than read back from the drive
    };
    Kind kind = Kind::readBackFromMemory;
    Details details;  // path: the copy; drive: the target; the reason in `sentence`
    QString sentence;
    bool operator==(const Notice&) const = default;
};

// The end of a run.
struct Report {
    std::vector<Outcome> outcomes;
    std::optional<QString> stopped;  // the sentence that says why the run stopped
    QStringList leftovers;
    // Why the run stopped: the refusal, the failure that ended it, or `stopped`
    // when the user stopped it; its sentence is `stopped`. Absent when the run
    // went through, and in a report read from its stored form.
    std::optional<CopyError> stopCause;
    // What the user should know although nothing failed; not kept in the stored form.
    std::vector<Notice> notices;

    std::vector<Outcome> copied() const;
    int64_t copiedBytes() const;
    std::vector<Outcome> unfinished() const;
    // The first eight unfinished items for a summary line: "a.mov — <reason>; b.mov.",
    // each reason without its own full stop, "; …" at the end when there are more.
    QString unfinishedList() const;
    bool complete() const { return !stopped && unfinished().empty(); }
    bool operator==(const Report&) const = default;
};

void to_json(Json&, const Item&);
void from_json(const Json&, Item&);
void to_json(Json&, const Plan&);
void from_json(const Json&, Plan&);
void to_json(Json&, const Result&);
void from_json(const Json&, Result&);
void to_json(Json&, const Outcome&);
void from_json(const Json&, Outcome&);
void to_json(Json&, const Report&);
void from_json(const Json&, Report&);

}  // namespace VerifiedCopy
