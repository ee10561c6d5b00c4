#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Folder reading as the folder-layout code uses it, on top of ReadOnlyFile: a
// folder that cannot be read has no entries, and kinds are taken without
// following symbolic links.
namespace FolderListing {

// The names of a folder's entries (unsorted); none when it cannot be read.
std::optional<QStringList> list(const QString& folder);
// The path itself is a folder (not a link to one).
bool isFolder(const QString& path);

}  // namespace FolderListing
