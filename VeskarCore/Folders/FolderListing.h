#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Reading folders for the folder-layout code: names of a folder's entries and the
// kind of one entry without following a symbolic link. Only reads; never writes.
namespace FolderListing {

enum class Kind { file, directory, symlink, other };

// The names of all entries of a folder (unsorted, without "." and ".."), decoded
// as UTF-8 with invalid bytes repaired; none when the folder cannot be read.
std::optional<QStringList> list(const QString& folder);
// The entry's own kind (a final symbolic link is not followed); none when lstat fails.
std::optional<Kind> kind(const QString& path);
bool isFolder(const QString& path);
// Modification time in nanoseconds since 1970; none when lstat fails.
std::optional<int64_t> mtimeNs(const QString& path);

}  // namespace FolderListing
