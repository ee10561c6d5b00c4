#pragma once
#include "Common/Json.h"

#include <QString>
#include <QUuid>
#include <map>
#include <optional>
#include <vector>

// One queued backup: files of a working drive to copy to one backup drive.
// Kept in the catalog with the rest of the queue, so it outlives the program.
struct BackupJob {
    QUuid id;
    QString working;                // the working drive's uuid, copied from
    QString backup;                 // the backup drive's uuid, copied to
    std::vector<QString> folders;   // folders whose counted files are all backed up
    std::vector<QString> paths;     // single files ("folder/name")
    QString label;                  // what is backed up, as the progress texts name it
    std::optional<QString> card;    // the card whose copy queued the job
    bool keepBoth = false;          // a same-named file of other content: keep both
    bool aboveOK = false;           // missing folders above the projects may be made
    // For a card's job: true when its paths hold a checked copy of every file
    // of the card (those its copy made and those already on the working drive
    // from an earlier copy). Absent in jobs saved before it was kept: not
    // known, taken as false.
    std::optional<bool> wholeCard;
    // For a card's job: each path's fingerprint as read from the card (by its
    // copy, or by the check that found the path's copy there). The backup
    // copies a path only when it still reads so, and judges its copies on the
    // backup drive by it. Absent in jobs saved before it was kept: the card is
    // then not counted as backed up.
    std::optional<std::map<QString, QString>> fingerprints;

    Json toJson() const;
    static BackupJob fromJson(const Json& j);

    // The queue as the catalog keeps it: its text (none: no queue saved), or
    // that the setting could not be read.
    struct Saved {
        std::optional<QString> text;
        bool unread = false;
    };

    // The queue as saved: a JSON array in queue order; none for an empty queue.
    static std::optional<QString> saveText(const std::vector<BackupJob>& queue);
    // The saved queue; a text that does not read as a queue is logged and gives
    // an empty one.
    static std::vector<BackupJob> fromSaved(const std::optional<QString>& text);

    bool operator==(const BackupJob&) const = default;
};
