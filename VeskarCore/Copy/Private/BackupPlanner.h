#pragma once
#include "VeskarCore/Catalog/Records.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class Catalog;
class DriveScanner;
class WorkContext;

namespace BackupTo {

// One planning call: the drives, what was read of the backup drive's catalog,
// the votes for where each project lives.
class BackupPlanner {
public:
    // The reads of files look at the plan's stop between chunks.
    BackupPlanner(Catalog& catalog, DriveScanner* scanner, const QString& working, const QString& backup,
                  const WorkContext& work)
        : catalog_(catalog), scanner_(scanner), working_(working), backup_(backup), work_(work) {}

    QString workingMount;
    QString backupMount;
    QStringList projects;  // longest first

    std::optional<QString> projectOf(const QString& path) const;

    // The backup drive's records of that size, read once per size (and again
    // after fingerprinting changed them).
    const std::vector<FileRecord>& sameSize(int64_t size);
    std::vector<FileRecord> withHash(const QString& hash, int64_t size);
    std::optional<QString> fingerprint(const FileRecord& rec, const QString& mount);

    // Fingerprints the backup drive's same-size files that have none (each at
    // most once per call); gives those that turn out to hold the fingerprint.
    std::vector<FileRecord> fingerprintBackups(const QString& hash, int64_t size);
    bool sameSizeWithoutFingerprint(int64_t size);

    // A copy of a working file on the backup drive: a vote for the folder that
    // holds the project there, when that folder has the project's name. None
    // when another project of that name holds the same bytes at the same place
    // within it: the copy may as well be that project's.
    void vote(const QString& workingPath, const FileRecord& copy);
    int voteTotal(const QString& project) const;

    // Backup copies of this working file that are still what was catalogued.
    std::vector<FileRecord> untouchedCopies(const QString& hash, int64_t size);

    // The plan reads bytes (a preview does not).
    bool readsBytes() const { return scanner_ != nullptr; }
    // Reads the catalog's row for the backup path into `row` (none: the
    // catalog has none); false, logged, when it cannot be read.
    bool backupRow(const QString& path, std::optional<FileRecord>& row);

    const WorkContext* work() const { return &work_; }

    std::map<QString, std::map<QString, int>> votes;

private:
    Catalog& catalog_;
    DriveScanner* scanner_;
    QString working_;
    QString backup_;
    const WorkContext& work_;
    std::unordered_map<int64_t, std::vector<FileRecord>> sameSize_;

    bool alsoCopyOfAnother(const QString& project, const QString& rest, const FileRecord& copy);
    QSet<QString> tried_;
};

}  // namespace BackupTo
