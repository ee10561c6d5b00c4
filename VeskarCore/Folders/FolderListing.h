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
// How many leading parts of a path below `top` are reached walking down from
// `top` through real folders only: the walk stops at a link, a file, a missing
// entry or a part that is not a plain name ("", ".", "..", one holding a "/"),
// since a folder reached past any of them does not lie below `top`. None when
// `top` itself is not a real folder.
std::optional<qsizetype> reachedDepth(const QString& top, const QStringList& parts);

}  // namespace FolderListing
