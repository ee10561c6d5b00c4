/*
 * Compares the catalog records of a working drive or a card with those of the backup drives.
 * toSettle takes equal size as a cheap sign that two files may be the same, and returns the ones
 * whose fingerprint is still needed to decide. cardOnBackup asks for more: equal fingerprint and
 * size, and on a mounted drive also a file that still looks as catalogued.
 */
#include "VeskarCore/Checks/Check2.h"

#include "VeskarCore/Checks/CopyOnDisk.h"
#include "VeskarCore/Checks/Mounts.h"

// Backup copies the backup check cannot confirm yet, and whether a card's
// files have a confirmed copy on a backup drive.
namespace Check2 {

Settle toSettle(Catalog& catalog, const QString& working) {
    std::vector<FileRecord> workingFiles = catalog.files(working);
    std::erase_if(workingFiles, [](const FileRecord& f) { return !f.counts; });
    QSet<int64_t> workingSizes;
    for (const FileRecord& f : workingFiles) workingSizes.insert(f.size);

    Settle settle;
    QSet<int64_t> matchedSizes;
    for (const DriveRecord& drive : catalog.drives()) {
        if (drive.role != DriveRole::backup) continue;
        for (const FileRecord& f : catalog.files(drive.uuid)) {
            if (!f.counts || !workingSizes.contains(f.size)) continue;
            // Noted before the fingerprint test: a 500-byte backup file that already has its
            // fingerprint still puts a 500-byte working file without one into settle.working.
            matchedSizes.insert(f.size);
            if (!f.hash) settle.backups[drive.uuid].insert(f.path);
        }
    }
    for (const FileRecord& f : workingFiles) {
        if (!f.hash && matchedSizes.contains(f.size)) settle.working.insert(f.path);
    }
    return settle;
}

bool cardOnBackup(const QString& card, const QStringList& paths, Catalog& catalog, const QStringList& backups,
                  const std::optional<std::map<QString, QString>>& mounts) {
    // Without this, an empty path list would skip the loop below and come out as backed up.
    if (backups.isEmpty() || paths.isEmpty()) return false;

    std::map<QString, QString> mountOf;
    if (mounts) {
        mountOf = *mounts;
    } else {
        for (const QString& uuid : backups) {
            if (auto drive = catalog.drive(uuid)) {
                if (auto mount = Mounts::currentMount(*drive)) mountOf[uuid] = *mount;
            }
        }
    }

    QHash<QString, FileRecord> cardFiles;
    for (FileRecord& f : catalog.files(card)) {
        if (!cardFiles.contains(f.path)) cardFiles.insert(f.path, std::move(f));
    }

    for (const QString& path : paths) {
        const auto it = cardFiles.constFind(path);
        if (it == cardFiles.constEnd() || !it->hash) return false;
        const FileRecord& original = *it;
        bool confirmed = false;
        // One confirmed copy is enough, and each path may find its copy on a different drive.
        for (const QString& uuid : backups) {
            const auto mount = mountOf.find(uuid);
            for (const FileRecord& candidate : catalog.filesWithHash(uuid, *original.hash)) {
                if (candidate.size != original.size) continue;
                // A drive without a known mount is judged by its catalog record alone; on a
                // mounted one the file on disk must match that record too.
                if (mount != mountOf.end() && !CopyOnDisk::asCatalogued(mount->second, candidate)) continue;
                confirmed = true;
                break;
            }
            if (confirmed) break;
        }
        if (!confirmed) return false;
    }
    return true;
}

}  // namespace Check2
