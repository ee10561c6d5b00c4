/*
 * Answers the questions a backup plan asks about the backup drive: which files there have a given
 * size or fingerprint, and which folder there holds a project. Rows come from the catalog and are
 * cached by size; files without a fingerprint can be read to get one, after which that size is
 * read anew. Copies that were found are passed to the voting, which counts, per project, the
 * backup folders whose layout matches. The cache, the set of tried paths and the votes last as
 * long as the object.
 */
#include "VeskarCore/Copy/Private/BackupPlanner.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "Common/Text.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/CopyOnDisk.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Media/MediaRules.h"

#include <algorithm>

namespace BackupTo {

// The added slash keeps "Jobs/Film 2/a.mov" out of project "Jobs/Film". With the longest paths
// first, a project nested in another wins over the outer one.
std::optional<QString> BackupPlanner::projectOf(const QString& path) const {
    for (const QString& p : projects)
        if (path.startsWith(p + u'/')) return p;
    return std::nullopt;
}

// The reference stays valid while other sizes are added, but ends when fingerprintBackups drops
// this size.
const std::vector<FileRecord>& BackupPlanner::sameSize(int64_t size) {
    auto it = sameSize_.find(size);
    // A read that fails is the catalog's failure, thrown to the plan's caller:
    // taken as no file of that size there, a file already backed up would be
    // copied again beside its copy, or left as changed since the last backup.
    if (it == sameSize_.end()) it = sameSize_.emplace(size, catalog_.files(backup_, size)).first;
    return it->second;
}

std::vector<FileRecord> BackupPlanner::withHash(const QString& hash, int64_t size) {
    // As for the same-size rows: a failed read is thrown, never taken for no copy there.
    std::vector<FileRecord> out;
    for (FileRecord& r : catalog_.filesWithHash(backup_, hash))
        if (r.size == size) out.push_back(std::move(r));
    return out;
}

std::optional<QString> BackupPlanner::fingerprint(const FileRecord& rec, const QString& mount) {
    // Without a scanner no bytes are read, so the fingerprint stays unknown.
    if (!scanner_) return std::nullopt;
    try {
        return scanner_->fingerprint(rec, mount, &work_);
    } catch (const WorkContext::Stopped&) {
        // A stop must end the planning; passed over like a read error, it would let the plan go on
        // with the next file.
        throw;
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("fingerprinting", rec.path, e);
        return std::nullopt;
    }
}

std::vector<FileRecord> BackupPlanner::fingerprintBackups(const QString& hash, int64_t size) {
    std::vector<FileRecord> found;
    std::vector<FileRecord> todo;
    // Paths are marked before reading, so a file that can't be read is not tried again for the
    // next working file of its size. The rows are copied because the cached ones are dropped
    // below.
    for (const FileRecord& r : sameSize(size))
        if (!r.hash && !tried_.contains(r.path)) todo.push_back(r);
    if (todo.empty()) return found;
    for (FileRecord& r : todo) {
        tried_.insert(r.path);
        const auto h = fingerprint(r, backupMount);
        if (h && *h == hash) {
            r.hash = h;
            found.push_back(r);
        }
    }
    // The cached rows were read before the fingerprinting; the next sameSize call fetches them
    // again.
    sameSize_.erase(size);
    return found;
}

// Still true after fingerprintBackups when a file there could not be fingerprinted, so "no match
// found" is then not proof that no copy exists.
bool BackupPlanner::sameSizeWithoutFingerprint(int64_t size) {
    const auto& rows = sameSize(size);
    return std::any_of(rows.begin(), rows.end(), [](const FileRecord& r) { return !r.hash; });
}

void BackupPlanner::vote(const QString& workingPath, const FileRecord& copy) {
    const auto project = projectOf(workingPath);
    if (!project) return;
    // Working "Jobs/Film/Day1/a.mov" in project "Jobs/Film" leaves "/Day1/a.mov". A copy at
    // "Old/Film/Day1/a.mov" ends with that, so the folder is "Old/Film", and its last part matches
    // the project's: one vote. A copy at "Old/Film/a.mov" gives none.
    const QString rest = workingPath.mid(project->size());
    const QString& backupPath = copy.path;
    if (!backupPath.endsWith(rest) || backupPath.size() <= rest.size()) return;
    const QString folder = backupPath.left(backupPath.size() - rest.size());
    if (!Text::sameIgnoringCase(MediaRules::lastComponent(folder), MediaRules::lastComponent(*project))) return;
    if (alsoCopyOfAnother(*project, rest, copy)) return;
    ++votes[*project][folder];
}

bool BackupPlanner::alsoCopyOfAnother(const QString& project, const QString& rest, const FileRecord& copy) {
    const QString name = MediaRules::lastComponent(project);
    for (const QString& other : projects) {
        if (other == project || !Text::sameIgnoringCase(MediaRules::lastComponent(other), name)) continue;
        std::optional<FileRecord> there;
        try {
            there = catalog_.file(working_, other + rest);
        } catch (const std::exception& e) {
            // Unknown: the copy may be that project's.
            VerifiedCopy::passedOver("reading the row of", other + rest, e);
            return true;
        }
        // Without a fingerprint the file may hold the same bytes.
        if (there && there->size == copy.size && (!there->hash || there->hash == copy.hash)) return true;
    }
    return false;
}

int BackupPlanner::voteTotal(const QString& project) const {
    // Looked up with find, since indexing would add an empty entry for a project without votes.
    const auto it = votes.find(project);
    if (it == votes.end()) return 0;
    int n = 0;
    for (const auto& [folder, count] : it->second) n += count;
    return n;
}

std::vector<FileRecord> BackupPlanner::untouchedCopies(const QString& hash, int64_t size) {
    std::vector<FileRecord> out;
    // A catalog row alone doesn't show that the copy is still there as recorded, so the file on
    // the drive is checked too.
    for (FileRecord& r : withHash(hash, size))
        if (CopyOnDisk::asCatalogued(backupMount, r)) out.push_back(std::move(r));
    return out;
}

// True with an empty row means the catalog has no such file; false means it is unknown, and the
// caller must not take that for absent.
bool BackupPlanner::backupRow(const QString& path, std::optional<FileRecord>& row) {
    try {
        row = catalog_.file(backup_, path);
        return true;
    } catch (const std::exception& e) {
        VerifiedCopy::passedOver("reading the row of", path, e);
        return false;
    }
}

}  // namespace BackupTo
