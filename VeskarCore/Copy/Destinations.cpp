/*
 * Decides by path whether a folder may take part in a copy. On a drive, the path is split into
 * parts and its leading ones are checked against the drive's FolderTemplate; on this computer, it
 * must match an allowed list.
 */
#include "VeskarCore/Copy/Destinations.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "Platform/Folders.h"
#include "Platform/HomeFolders.h"

namespace VerifiedCopy {

namespace {

// Empty parts come from a leading, doubled or trailing slash, so "a//b" is refused, as is an empty
// path.
bool validPart(const QString& part) { return !part.isEmpty() && part != u"." && part != u".." && !part.startsWith(u'.'); }

bool allValid(const QStringList& parts) { return std::all_of(parts.begin(), parts.end(), validPart); }

}  // namespace

bool liesOnDrive(const QString& path) {
    // isOnDrive already counts every volume root as a drive.
    return Platform::isOnDrive(path, ComputerFolders::home());
}

bool canCopy(const QString& folder, const QString& drive, Catalog& catalog) {
    const QStringList parts = folder.split(u'/');
    if (!allValid(parts)) return false;
    const FolderTemplate layout = FolderTemplate::forDrive(drive, catalog);
    const qsizetype levels = static_cast<qsizetype>(layout.levels.size());
    if (parts.size() <= levels) return false;
    // Only the levels and the project are compared with the layout: with two levels, "a/b/c/d" is
    // judged by "a/b/c", and what lies deeper is free.
    return layout.describes(parts.mid(0, levels + 1).join(u'/'));
}

bool isAssetsFolder(const QString& folder, const QString& drive, Catalog& catalog) {
    const FolderTemplate layout = FolderTemplate::forDrive(drive, catalog);
    const QString assets = layout.downloadsFolder();
    if (folder.isEmpty()) return false;
    const QStringList parts = folder.split(u'/');
    if (parts.last().compare(assets, Qt::CaseInsensitive) != 0) return false;
    if (!allValid(parts)) return false;
    // The folder must sit directly in the project: with two levels that means exactly four parts,
    // and a deeper folder of the same name does not count.
    if (parts.size() != static_cast<qsizetype>(layout.levels.size()) + 2) return false;
    return layout.describes(parts.mid(0, parts.size() - 1).join(u'/'));
}

bool isAllowedComputerFolder(const QString& folder, const QStringList& allowed) {
    const QString path = ReadOnlyFile::standardizedPath(folder);
    // The size test turns away an empty path and the root "/".
    if (path.size() <= 1 || liesOnDrive(path)) return false;
    const auto facts = ReadOnlyFile::info(path);
    if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory) return false;
    for (const QString& a : allowed)
        if (ReadOnlyFile::standardizedPath(a) == path) return true;
    return false;
}

}  // namespace VerifiedCopy
